/*
 * Stops the text caret blinking after kBlinkForMs without input and restarts it on the next key
 * press, mouse press or focus-in. The constructor arms a single-shot idle timer and filters every
 * application event; those events turn blinking on and restart the timer, whose timeout turns it
 * off.
 */
#include "platform/qt/CaretBlink.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace vantorel::qt {

CaretBlink::CaretBlink(QObject* parent)
    : QObject(parent), idle_(new QTimer(this)), flashTime_(QApplication::cursorFlashTime()) {
    idle_->setSingleShot(true);
    idle_->setInterval(kBlinkForMs);
    connect(idle_, &QTimer::timeout, this, [this] { blink(false); });
    idle_->start();
    qApp->installEventFilter(this);
}

bool CaretBlink::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::FocusIn:
            blink(true);
            idle_->start();
            break;
        default:
            break;
    }
    return false;
}

void CaretBlink::blink(bool on) {
    // Repeated calls with the same state change nothing, so the flash time is set only on a real
    // switch; the restored value is the one read at construction.
    if (on == blinking_) return;
    blinking_ = on;
    // A flash time of 0 shows the caret steadily.
    QApplication::setCursorFlashTime(on ? flashTime_ : 0);
}

}  // namespace vantorel::qt
