// Qt events that reach the model: mouse, keys, wheel and focus of the control widgets.

#include "app/Input.h"
#include "platform/qt/FormView.h"
#include "platform/qt/FormViewState.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace vantorel::qt {

namespace {

// Widgets that do their own part of a mouse event (caret, tick, drag) after the model's.
bool isNative(Kind k) {
    return k == Kind::TextBox || k == Kind::CheckBox || k == Kind::ScrollBar ||
           k == Kind::RichText || k == Kind::WebBrowser;
}

}  // namespace

bool FormView::eventFilter(QObject* watched, QEvent* event) {
    const auto found = serialOf_.find(watched);
    if (found == serialOf_.end() || !form_) return QWidget::eventFilter(watched, event);
    const int serial = found->second;
    auto* w = static_cast<QWidget*>(watched);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return handleMouse(serial, w, event);
        case QEvent::KeyPress:
            return handleKey(serial, w, event);
        case QEvent::Wheel: {
            // The window decides where a notch goes; the embedded pages keep theirs. A turn
            // without a vertical step (sideways, a touchpad's start or end) is no notch.
            const QPoint angle = static_cast<QWheelEvent*>(event)->angleDelta();
            if (angle.y() == 0) return true;
            const Item* it = itemBySerial(serial);
            bool scrolls = false;
            if (it && it->kind == Kind::RichText && it->widget)
                scrolls = static_cast<QPlainTextEdit*>(it->widget.data())
                              ->verticalScrollBar()
                              ->maximum() > 0;
            bool taken = true;
            call(serial, [&](Form& f, Control& c) { taken = f.wheelOver(c, angle.y(), scrolls); });
            return taken;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            const Item* it = itemBySerial(serial);
            if (it && it->widget == w)
                handleFocus(serial, event->type() == QEvent::FocusIn,
                            static_cast<QFocusEvent*>(event)->reason());
            return false;
        }
        default:
            return false;
    }
}

QPoint FormView::modelPoint(const QPointF& global, const QWidget* widget) const {
    const QPoint at(static_cast<int>(std::floor(global.x())),
                    static_cast<int>(std::floor(global.y())));
    return at - window_->model.topLeft() - widget->mapTo(canvas_, QPoint());
}

bool FormView::handleMouse(int serial, QWidget* w, QEvent* event) {
    const Item* it = itemBySerial(serial);
    if (!it || !it->widget) return false;
    const Kind kind = it->kind;
    QWidget* main = it->widget;
    // A text box's mouse events arrive on its viewport; the box itself only sees them again
    // when the viewport passed them on.
    if (kind == Kind::RichText && w == main) return false;

    auto* me = static_cast<QMouseEvent*>(event);
    QPoint local(static_cast<int>(std::floor(me->position().x())),
                 static_cast<int>(std::floor(me->position().y())));
    if (w != main) local = w->mapTo(main, local);
    const bool inside = main->rect().contains(local);
    // Measured from where the model has the window, which is where the next step of a drag
    // starts from, even while the desktop is still moving the real one.
    const QPoint pos = modelPoint(me->globalPosition(), main);
    const double x = pos.x() * double(kTwipsPerPixel);
    const double y = pos.y() * double(kTwipsPerPixel);
    const int shift = shiftCode(me->modifiers());

    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const int b = buttonCode(me->button());
            if (b) call(serial, [&](Form& f, Control& c) { f.mouseDown(c, b, shift, x, y); });
            break;
        }
        case QEvent::MouseButtonDblClick: {
            const int b = buttonCode(me->button());
            if (b == kLeftButton) {
                // Down, up, click, double click, up: the second press is the double click.
                suppressClickSerial_ = serial;
                call(serial, [&](Form& f, Control& c) { f.dblClick(c); });
            } else if (b) {
                call(serial, [&](Form& f, Control& c) { f.mouseDown(c, b, shift, x, y); });
            }
            break;
        }
        case QEvent::MouseMove: {
            const int bs = buttonsCode(me->buttons());
            call(serial, [&](Form& f, Control& c) { f.mouseMove(c, bs, shift, x, y); });
            break;
        }
        case QEvent::MouseButtonRelease: {
            const int b = buttonCode(me->button());
            if (!b) break;
            const bool afterDouble = suppressClickSerial_ == serial;
            if (b == kLeftButton) suppressClickSerial_ = 0;
            const bool alive =
                call(serial, [&](Form& f, Control& c) { f.mouseUp(c, b, shift, x, y); });
            const bool clickable = kind != Kind::CheckBox && kind != Kind::ScrollBar;
            if (alive && b == kLeftButton && inside && clickable && !afterDouble)
                call(serial, [&](Form& f, Control& c) { f.click(c); });
            break;
        }
        default:
            break;
    }
    if (isNative(kind)) return false;
    event->accept();
    return true;
}

bool FormView::handleKey(int serial, QWidget* w, QEvent* event) {
    const Item* it = itemBySerial(serial);
    if (!it || it->kind != Kind::TextBox || it->widget != w) return false;
    QPointer<QLineEdit> edit = static_cast<QLineEdit*>(w);
    auto* ke = static_cast<QKeyEvent*>(event);

    if (const int code = keyCode(ke->key())) {
        if (!call(serial, [&](Form& f, Control& c) { f.keyDown(c, code); })) {
            event->accept();
            return true;  // the control or its window went away: the key has nowhere to go
        }
    }
    const QString typed = typedText(ke->key(), ke->modifiers(), ke->text());
    if (typed.isEmpty()) return false;

    QString kept;
    bool gone = false;
    for (QChar ch : typed) {
        bool swallowed = false;
        if (!call(serial, [&](Form& f, Control& c) { swallowed = f.keyPress(c, ch); })) {
            gone = true;
            break;
        }
        if (!swallowed) kept += ch;
    }
    if (gone || !edit) {
        event->accept();
        return true;
    }
    if (kept == typed) return false;  // QLineEdit inserts it and reports the edit
    event->accept();
    if (kept.isEmpty()) return true;
    // Part of a multi-character input was refused: insert the rest ourselves.
    edit->insert(kept);
    const QString text = edit->text();
    call(serial, [&](Form& f, Control& c) { f.userEdited(c, text); });
    return true;
}

// The model hears of focus moving between its controls, not of the window being activated or
// left for another program, nor of a menu popping up: leaving the window keeps the control the
// model knows as focused, and coming back to that same control changes nothing. Coming back to
// another one (a click into an inactive window) is a move from the one before.
void FormView::handleFocus(int serial, bool in, Qt::FocusReason reason) {
    if (reason == Qt::PopupFocusReason) return;
    if (syncDepth_ > 0) {
        // Focus moved because sync() showed, hid or focused a widget; the model hears about it
        // once sync() is over and its pointers are no longer in use.
        QTimer::singleShot(0, this,
                           [this, serial, in, reason] { handleFocus(serial, in, reason); });
        return;
    }
    const bool activation = reason == Qt::ActiveWindowFocusReason;
    if (!in) {
        if (activation || serial != modelFocus_) return;
        modelFocus_ = 0;
        call(serial, [](Form& f, Control& c) { f.lostFocus(c); });
        return;
    }
    if (serial == modelFocus_) return;
    if (const int before = modelFocus_) {
        modelFocus_ = 0;
        call(before, [](Form& f, Control& c) { f.lostFocus(c); });
    }
    modelFocus_ = serial;
    call(serial, [](Form& f, Control& c) { f.gotFocus(c); });
}

}  // namespace vantorel::qt
