// The widget of each kind of control, and how a control's record reaches it.

#include "platform/qt/BitmapStore.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/FormView.h"
#include "platform/qt/FormViewState.h"
#include "platform/qt/PaintedControl.h"
#include "platform/qt/WebViews.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace vantorel::qt {

namespace {

QColor qcolor(const Rgb& c) {
    return QColor(c.r, c.g, c.b);
}

// CSS form of a colour for style sheets: {255,0,0} gives "rgb(255,0,0)".
QString cssColor(const Rgb& c) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.r).arg(c.g).arg(c.b);
}

// The control's alignment code: 1 right, 2 centred, anything else (0 included) left.
Qt::Alignment horizontal(int alignment) {
    switch (alignment) {
        case 1:
            return Qt::AlignRight;
        case 2:
            return Qt::AlignHCenter;
        default:
            return Qt::AlignLeft;
    }
}

// Kinds whose widget shows text; only these are given the control's font.
bool hasText(Kind k) {
    return k == Kind::Label || k == Kind::TextBox || k == Kind::CheckBox || k == Kind::RichText;
}

}  // namespace

// Maps the widget to its control's serial so FormView's event filter can find the control; mouse
// tracking makes moves arrive without a pressed button.
void FormView::watch(QWidget* w, int serial) {
    serialOf_[w] = serial;
    w->installEventFilter(this);
    w->setMouseTracking(true);
}

// Builds the widget for a control's kind as a child of the canvas; sync may later move it under
// its container's widget. The input callbacks capture the serial, not the Control, and look the
// control up again through liveControl or call, so a control gone in the meantime is skipped.
void FormView::createWidget(Item& it) {
    QWidget* w = nullptr;
    const int serial = it.serial;
    switch (it.kind) {
        case Kind::TextBox: {
            auto* e = new QLineEdit(canvas_);
            e->setFrame(false);
            // Every change the user makes, including those the box makes without saying it was
            // edited (undo from its context menu); the program's own changes come from sync.
            connect(e, &QLineEdit::textChanged, this, [this, serial](const QString& text) {
                // Changes made while sync runs come from setText in applyControl and must not come
                // back as user edits.
                if (syncDepth_ > 0) return;
                Control* c = liveControl(serial);
                // Equal text means the model already holds it, so nothing is reported.
                if (!c || c->text() == text) return;
                call(serial, [&](Form& f, Control& control) { f.userEdited(control, text); });
            });
            w = e;
            break;
        }
        case Kind::CheckBox: {
            auto* b = new QCheckBox(canvas_);
            // clicked fires on the user's action, not on setCheckState, so the model's own changes
            // do not come back here.
            connect(b, &QCheckBox::clicked, this, [this, serial](bool checked) {
                call(serial, [&](Form& f, Control& c) { f.userToggled(c, checked ? 1 : 0); });
            });
            w = b;
            break;
        }
        case Kind::ScrollBar: {
            auto* s = new QScrollBar(Qt::Vertical, canvas_);
            // Steps of one, so an arrow or page click moves the value by exactly one.
            s->setSingleStep(1);
            s->setPageStep(1);
            connect(s, &QScrollBar::valueChanged, this, [this, serial](int v) {
                // Value changes while sync applies the model are not the user's.
                if (syncDepth_ > 0) return;
                call(serial, [&](Form& f, Control& c) { f.userToggled(c, v); });
            });
            w = s;
            break;
        }
        case Kind::RichText: {
            auto* t = new QPlainTextEdit(canvas_);
            t->setReadOnly(true);
            t->setFrameShape(QFrame::NoFrame);
            t->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            // The viewport, not the editor, receives the mouse events, so it is mapped and
            // filtered too.
            watch(t->viewport(), serial);
            w = t;
            break;
        }
        case Kind::WebBrowser: {
            // A stand-in until the window has been painted once; see createWebViews().
            w = new QWidget(canvas_);
            prepareWindowForWebViews(this);
            // An empty layout without margins; createWebViews adds the page to it so the page
            // fills the control.
            auto* layout = new QVBoxLayout(w);
            layout->setContentsMargins(0, 0, 0, 0);
            break;
        }
        default:
            w = new PaintedControl(it.kind, canvas_);
            break;
    }
    w->setObjectName(it.control->key());
    // A control the model does not handle must not pass the mouse on to its container.
    w->setAttribute(Qt::WA_NoMousePropagation);
    watch(w, serial);
    it.widget = w;
    // Resets what applyControl believes the widget shows, so its comparisons start over.
    it.applied = std::make_unique<Applied>();
}

// Detaches a control's widget. It forgets the serial so late events map to no control, lets go of
// a mouse grab, and hides the widget at once.
void FormView::dropWidget(Item& it) {
    if (!it.widget) return;
    QWidget* w = it.widget;
    // Erases every entry of this serial, including watched children such as a text view's
    // viewport.
    for (auto i = serialOf_.begin(); i != serialOf_.end();)
        if (i->second == it.serial)
            i = serialOf_.erase(i);
        else
            ++i;
    // A widget still grabbing the mouse would keep receiving all mouse input until it is deleted.
    if (QWidget::mouseGrabber() == w) w->releaseMouse();
    w->hide();
    // Later: the widget may be delivering the very event whose handler removed it.
    w->deleteLater();
    it.widget = nullptr;
}

// Pushes a control's record onto its widget. Each property is compared with the Applied record of
// what was last set, so unchanged ones cost nothing; while the record is fresh, everything is set.
// Visibility comes last, so a widget appears with its geometry and content already in place.
void FormView::applyControl(Item& it) {
    QWidget* w = it.widget;
    if (!w) return;
    const Control& c = *it.control;
    Applied& a = *it.applied;
    const bool all = a.fresh;

    QRect g;
    if (it.kind == Kind::Line) {
        // A line's widget is the bounding box of its two ends, and the ends are kept relative to
        // its top left. Ends (50,10) and (20,40) give a box from (20,10) to (50,40), with from
        // (30,0) and to (0,30).
        const QPoint p1(px(c.x1), px(c.y1)), p2(px(c.x2), px(c.y2));
        g = QRect(QPoint(std::min(p1.x(), p2.x()), std::min(p1.y(), p2.y())),
                  QPoint(std::max(p1.x(), p2.x()), std::max(p1.y(), p2.y())));
        auto* p = static_cast<PaintedControl*>(w);
        if (all || p1 - g.topLeft() != a.from || p2 - g.topLeft() != a.to) {
            a.from = p->from = p1 - g.topLeft();
            a.to = p->to = p2 - g.topLeft();
            p->update();
        }
    } else {
        // Negative sizes are clamped to zero.
        g = QRect(px(c.left), px(c.top), std::max(0, px(c.width)), std::max(0, px(c.height)));
    }
    if (all || g != a.geometry) {
        w->setGeometry(g);
        a.geometry = g;
    }
    if (all || c.enabled != a.enabled) {
        w->setEnabled(c.enabled);
        a.enabled = c.enabled;
    }
    // The font is recorded for every kind but set on the widget only for kinds with text; painted
    // kinds also repaint on a change below.
    const bool fontChanged = all || c.font() != a.font;
    if (fontChanged) {
        a.font = c.font();
        if (hasText(it.kind)) w->setFont(controlFont(c.font()));
    }
    const bool colorsChanged =
        all || c.backColor != a.back || c.foreColor != a.fore || c.transparent != a.transparent;
    // The colours are recorded unconditionally; colorsChanged already holds whether any of them
    // differed.
    a.back = c.backColor;
    a.fore = c.foreColor;
    a.transparent = c.transparent;

    switch (it.kind) {
        case Kind::TextBox: {
            auto* e = static_cast<QLineEdit*>(w);
            // The style sheet carries both colours and the password character, so a change in
            // either rebuilds it.
            if (colorsChanged || c.passwordChar != a.password) {
                a.password = c.passwordChar;
                QString css = QStringLiteral(
                                  "QLineEdit{border:none;padding:0;margin:0;"
                                  "background:%1;color:%2;")
                                  .arg(cssColor(c.backColor), cssColor(c.foreColor));
                // A null passwordChar means plain text. Otherwise its code point goes into the
                // style sheet, so '*' is written as 42.
                if (!c.passwordChar.isNull())
                    css += QStringLiteral("lineedit-password-character:%1;")
                               .arg(c.passwordChar.unicode());
                e->setStyleSheet(css + QLatin1Char('}'));
                e->setEchoMode(c.passwordChar.isNull() ? QLineEdit::Normal : QLineEdit::Password);
            }
            if (all || c.alignment != a.alignment) {
                a.alignment = c.alignment;
                e->setAlignment(horizontal(c.alignment) | Qt::AlignVCenter);
            }
            // Against the widget itself, not the last value: the model may have refused an edit.
            if (e->text() != c.text()) e->setText(c.text());
            break;
        }
        case Kind::CheckBox: {
            auto* b = static_cast<QCheckBox*>(w);
            if (colorsChanged)
                b->setStyleSheet(QStringLiteral("QCheckBox{background:%1;color:%2;}")
                                     .arg(cssColor(c.backColor), cssColor(c.foreColor)));
            // The assignment inside the call both records and applies the text.
            if (all || c.text() != a.text) b->setText(a.text = c.text());
            if (all || c.value() != a.value) {
                a.value = c.value();
                // Blocked, so setting the state from the model emits nothing back.
                const QSignalBlocker block(b);
                // Only value 2 enables the third, partial state; 0 is unchecked and any other
                // value checked.
                b->setTristate(c.value() == 2);
                b->setCheckState(c.value() == 0   ? Qt::Unchecked
                                 : c.value() == 2 ? Qt::PartiallyChecked
                                                  : Qt::Checked);
            }
            break;
        }
        case Kind::ScrollBar: {
            auto* s = static_cast<QScrollBar*>(w);
            if (all || c.min != a.min || c.max != a.max || c.value() != a.value) {
                a.min = c.min;
                a.max = c.max;
                a.value = c.value();
                const QSignalBlocker block(s);
                // A reversed range (Min > Max) counts downwards from the top.
                s->setInvertedAppearance(c.min > c.max);
                // The range always runs low to high: Min 10 and Max 0 give 0..10, shown inverted.
                s->setRange(std::min(c.min, c.max), std::max(c.min, c.max));
                s->setValue(c.value());
            }
            break;
        }
        case Kind::RichText: {
            auto* t = static_cast<QPlainTextEdit*>(w);
            if (colorsChanged)
                t->setStyleSheet(QStringLiteral("QPlainTextEdit{background:%1;color:%2;}")
                                     .arg(cssColor(c.backColor), cssColor(c.foreColor)));
            if (all || c.text() != a.text) t->setPlainText(a.text = c.text());
            break;
        }
        // The web page lives in a child that createWebViews adds; only geometry, enabled state,
        // font bookkeeping and visibility apply to this widget.
        case Kind::WebBrowser:
            break;
        default: {
            auto* p = static_cast<PaintedControl*>(w);
            // A painted control repaints once, after all the changes below.
            bool dirty = colorsChanged || fontChanged;
            if (colorsChanged) {
                p->back = qcolor(c.backColor);
                p->fore = qcolor(c.foreColor);
                p->transparent = c.transparent;
            }
            if ((it.kind == Kind::Image || it.kind == Kind::PictureBox) &&
                (all || c.picture() != a.picture || c.designPicture != a.designPicture)) {
                a.picture = c.picture();
                a.designPicture = c.designPicture;
                // A design picture given by name wins over a numbered picture; with neither, the
                // pixmap is empty.
                p->pixmap = !c.designPicture.isEmpty() ? loadDesignPicture(c.designPicture)
                            : c.picture() != 0         ? loadBitmap(c.picture())
                                                       : QPixmap();
                dirty = true;
            }
            if (it.kind == Kind::Label &&
                (all || c.text() != a.text || c.alignment != a.alignment)) {
                a.text = c.text();
                a.alignment = c.alignment;
                // Line breaks are normalised the same way text widths are measured.
                p->text = labelText(c.text());
                p->align = horizontal(c.alignment);
                dirty = true;
            }
            if (dirty) p->update();
            break;
        }
    }

    if (all || c.visible != a.visible) {
        w->setVisible(c.visible);
        a.visible = c.visible;
    }
    // Cleared so later calls push only differences.
    a.fresh = false;
}

}  // namespace vantorel::qt
