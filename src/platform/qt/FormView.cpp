#include "platform/qt/FormView.h"

#include "platform/qt/Desktop.h"
#include "platform/qt/FormViewState.h"
#include "platform/qt/WebPageModule.h"
#include "platform/qt/WebViews.h"
#include "ui/chrome/RoundRegion.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QLayout>
#include <QTimer>

#include <algorithm>

namespace vantorel::qt {

FormView::FormView(Form& form, FormViewHooks hooks)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      form_(&form),
      instanceId_(form.instanceId()),
      hooks_(std::move(hooks)),
      focusSerial_(form.focusRequestSerial),
      canvas_(new QWidget(this)),
      window_(std::make_unique<WindowState>()) {
    setObjectName(form.name());
    setMouseTracking(true);
    canvas_->setObjectName(QStringLiteral("canvas"));
    canvas_->setMouseTracking(true);
    settle_ = new QTimer(this);
    settle_->setSingleShot(true);
    settle_->setInterval(kSettleMs);
    connect(settle_, &QTimer::timeout, this, &FormView::settled);
    window_->activation = form.activationRequest;
    sync();
}

FormView::~FormView() {
    // Children get focus-out events while they go; nothing may reach the model then.
    detach();
    serialOf_.clear();
}

void FormView::detach() {
    form_ = nullptr;
    if (QWidget* grabber = QWidget::mouseGrabber(); grabber && isAncestorOf(grabber))
        grabber->releaseMouse();
}

QWidget* FormView::widgetFor(int serial) const {
    for (const Item& it : items_)
        if (it.serial == serial) return it.widget;
    return nullptr;
}

FormView::Item* FormView::itemBySerial(int serial) {
    for (Item& it : items_)
        if (it.serial == serial) return &it;
    return nullptr;
}

Control* FormView::liveControl(int serial) {
    if (!form_ || (hooks_.isLive && !hooks_.isLive(instanceId_))) return nullptr;
    if (form_->structureRevision() == structureRevision_) {
        Item* it = itemBySerial(serial);
        return it ? it->control : nullptr;
    }
    for (Control* c : form_->controls())
        if (c->serial == serial) return c;
    return nullptr;
}

bool FormView::call(int serial, const std::function<void(Form&, Control&)>& fn) {
    Control* c = liveControl(serial);
    if (!c) return false;
    QPointer<FormView> self(this);
    fn(*form_, *c);
    if (self && hooks_.afterEvent) {
        auto after = hooks_.afterEvent;  // the hook may end this view's life
        after();
    }
    return self && liveControl(serial) != nullptr;
}

// ---- sync ------------------------------------------------------------------------------------

void FormView::sync() {
    if (!form_) return;
    ++syncDepth_;
    if (form_->structureRevision() != structureRevision_) rebuild();

    bool restackNeeded = false;
    for (Item& it : items_) {
        Control& c = *it.control;
        if (it.kind == Kind::WebBrowser && c.web != it.webSeen) {
            it.webSeen = c.web;
            DeferredWebView* d = hooks_.visibleView && c.web ? hooks_.visibleView(c.web) : nullptr;
            if (d != it.deferred || !it.widget) {
                dropWidget(it);
                it.deferred = d;
                if (d) createWidget(it);
                restackNeeded = true;
            }
        }
        if (!it.widget) continue;
        QWidget* want = canvas_;
        if (c.container)
            for (const Item& o : items_)
                if (o.control == c.container && o.widget) {
                    want = o.widget;
                    break;
                }
        if (it.widget->parentWidget() != want) {
            it.widget->setParent(want);
            it.applied = std::make_unique<Applied>();
            restackNeeded = true;
        }
    }
    if (restackNeeded) restack();
    for (Item& it : items_) applyControl(it);
    applyWindow();
    applyFocusAndCapture();
    if (shownOnce_) scheduleWebViews();
    --syncDepth_;
}

void FormView::rebuild() {
    std::vector<Item> old = std::move(items_);
    items_.clear();
    items_.reserve(form_->controls().size());
    for (Control* c : form_->controls()) {
        auto found = std::find_if(old.begin(), old.end(),
                                  [&](const Item& o) { return o.serial == c->serial; });
        if (found != old.end() && found->kind == c->kind) {
            items_.push_back(std::move(*found));
            old.erase(found);
            items_.back().control = c;
            continue;
        }
        Item it;
        it.serial = c->serial;
        it.control = c;
        it.kind = c->kind;
        it.applied = std::make_unique<Applied>();
        items_.push_back(std::move(it));
        if (c->kind != Kind::WebBrowser) createWidget(items_.back());
    }
    for (Item& gone : old) dropWidget(gone);
    structureRevision_ = form_->structureRevision();
    restack();
}

void FormView::restack() {
    for (Item& it : items_)
        if (it.widget) it.widget->raise();
}

void FormView::applyWindow() {
    Form& f = *form_;
    WindowState& s = *window_;
    const bool flagsChanged = s.fresh || f.topmost != s.topmost;
    if (flagsChanged) {
        s.topmost = f.topmost;
        Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
        if (f.topmost) flags |= Qt::WindowStaysOnTopHint;
        if (windowFlags() != flags) setWindowFlags(flags);  // hides a shown window
    }

    const QRect model(modelOrigin() + QPoint(px(f.left), px(f.top)),
                      QSize(std::max(1, px(f.width())), std::max(1, px(f.height()))));
    if (s.fresh || model != s.model) {
        s.model = model;
        QRect desktop;
        for (const QScreen* screen : QGuiApplication::screens()) desktop |= screen->geometry();
        QRect native = model.intersected(desktop);
        // Nothing of it on a screen: a slide passes through that for a tick before it leaves its
        // strip. The native window stays where it was meanwhile (and one that never stood
        // anywhere goes where the model says).
        if (native.isEmpty()) native = s.native.isEmpty() ? model : s.native;
        canvas_->setGeometry(QRect(model.topLeft() - native.topLeft(), model.size()));
        if (s.fresh || native != s.native) {
            s.native = native;
            if (native.topLeft() != pos()) s.moving.append(native.topLeft());
            setGeometry(native);
            if (settle_->isActive()) settle_->start();  // still moving: judge later
        }
    }
    if (s.fresh || f.region != s.region || canvas_->pos() != s.regionOffset) {
        s.region = f.region;
        s.regionOffset = canvas_->pos();
        applyRegion(s.regionOffset);
    }

    const bool shown = f.visible, iconic = !f.visible && f.minimised;
    if (flagsChanged || s.fresh || f.visible != s.visible || f.minimised != s.minimised ||
        isVisible() != (shown || iconic) || isMinimized() != iconic) {
        s.visible = f.visible;
        s.minimised = f.minimised;
        if (shown) {
            if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
            show();
        } else if (iconic) {
            showMinimized();
        } else {
            hide();
        }
    }
    if (f.activationRequest != s.activation) {
        s.activation = f.activationRequest;
        if (f.visible) {
            raise();
            activateWindow();
        }
    }
    s.fresh = false;
}

// The rounded corners, where the canvas puts them in the native window.
void FormView::applyRegion(const QPoint& offset) {
    const RoundRegion& region = window_->region;
    if (region == RoundRegion{}) {
        clearMask();
        return;
    }
    // Rows with equal spans merge into one rectangle: a handful instead of hundreds.
    QRegion mask;
    QRect band;
    for (const QRect& row : roundRectSpans(region)) {
        if (band.isValid() && row.left() == band.left() && row.width() == band.width() &&
            row.top() == band.bottom() + 1) {
            band.setBottom(row.bottom());
            continue;
        }
        if (band.isValid()) mask += band;
        band = row;
    }
    if (band.isValid()) mask += band;
    setMask(mask.translated(offset));
}

void FormView::applyFocusAndCapture() {
    Form& f = *form_;
    for (Item& it : items_) {
        if (!it.widget) continue;
        Applied& a = *it.applied;
        const bool want = it.control->mouseCaptured;
        if (want == a.captured) continue;
        a.captured = want;
        if (want && it.widget->isVisible())
            it.widget->grabMouse();
        else if (!want && QWidget::mouseGrabber() == it.widget)
            it.widget->releaseMouse();
    }
    if (f.focusRequestSerial != focusSerial_) {
        focusSerial_ = f.focusRequestSerial;
        for (Item& it : items_)
            if (it.control == f.focusRequest && it.widget) {
                it.widget->setFocus(Qt::OtherFocusReason);
                break;
            }
    }
}

// ---- web views -------------------------------------------------------------------------------

void FormView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        scheduleWebViews();
    }
}

void FormView::scheduleWebViews() {
    if (webViewsScheduled_ || WebPageModule::pagesMissing()) return;
    const bool needed = std::any_of(items_.begin(), items_.end(), [](const Item& it) {
        return it.deferred && it.widget && it.widget->findChild<QWidget*>(kWebPageName) == nullptr;
    });
    if (!needed) return;
    webViewsScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        webViewsScheduled_ = false;
        createWebViews();
    });
}

void FormView::createWebViews() {
    if (!form_ || (hooks_.isLive && !hooks_.isLive(instanceId_))) return;
    if (form_->structureRevision() != structureRevision_) return;  // the next sync comes back
    for (Item& it : items_) {
        if (!it.deferred || !it.widget || it.control->web != it.webSeen) continue;
        if (it.widget->findChild<QWidget*>(kWebPageName)) continue;
        QWidget* view = WebPageModule::createPage(it.widget);
        if (!view) return;  // said once; the pages stay empty
        it.widget->layout()->addWidget(view);
        view->show();
        it.deferred->attach(view);
    }
}

// ---- what the desktop did --------------------------------------------------------------------

void FormView::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    WindowState& s = *window_;
    // An answer to one of our own moves: it and the ones asked before it are settled.
    if (const qsizetype ours = s.moving.indexOf(pos()); ours >= 0) {
        s.moving.remove(0, ours + 1);
        return;
    }
    // Anything else may be the window manager still working through our requests: judge once
    // the window has been still for a moment.
    if (form_ && !s.fresh) settle_->start();
}

void FormView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (form_ && !window_->fresh && size() != window_->native.size()) settle_->start();
}

// The window stands still: where the desktop has it is where it is. A move or resize the program
// did not ask for was made by the window manager or by the user through it, and the model
// follows by as much as the window moved (a strip of a window at an edge cannot tell its size).
void FormView::settled() {
    WindowState& s = *window_;
    s.moving.clear();
    if (!form_ || !isVisible() || isMinimized()) return;
    const QPoint moved = pos() - s.native.topLeft();
    const bool resized = size() != s.native.size() && s.native == s.model;
    if (moved.isNull() && !resized) return;
    QPointer<FormView> self(this);
    if (!moved.isNull()) {
        const double left = form_->left + moved.x() * double(kTwipsPerPixel);
        const double top = form_->top + moved.y() * double(kTwipsPerPixel);
        s.native.moveTopLeft(pos());
        s.model.translate(moved);
        form_->placedByDesktop(left, top);
    }
    if (self && form_ && resized) {
        s.native.setSize(size());
        s.model.setSize(size());
        form_->resizedByDesktop(width() * double(kTwipsPerPixel),
                                height() * double(kTwipsPerPixel));
    }
    if (self && hooks_.afterEvent) hooks_.afterEvent();
}

void FormView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !form_ || syncDepth_ > 0) return;
    const bool iconic = isMinimized();
    // Minimised by the desktop (its task bar, "show desktop"), or brought back by it.
    if (iconic == (!form_->visible && form_->minimised)) return;
    if (!iconic && !form_->minimised) return;
    QPointer<FormView> self(this);
    form_->minimisedByDesktop(iconic);
    if (self && hooks_.afterEvent) hooks_.afterEvent();
}

void FormView::closeEvent(QCloseEvent* event) {
    // Windows come and go by the model's decision only.
    event->ignore();
}

}  // namespace vantorel::qt
