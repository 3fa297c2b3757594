#pragma once

// What a FormView last pushed into its widgets, so sync() touches only what changed. Shared by the
// view's source files only.

#include "platform/qt/FormView.h"

#include <QList>
#include <QPoint>
#include <QRect>

namespace vantorel::qt {

struct FormView::Applied {
    bool fresh = true;
    QRect geometry;
    bool visible = false, enabled = true;
    int picture = 0;
    QString designPicture;
    Rgb back, fore;
    bool transparent = false;
    QString text;
    FontSpec font;
    QChar password;
    int alignment = 0;
    int min = 0, max = 0, value = 0;
    QPoint from, to;
    bool captured = false;
};

struct FormView::WindowState {
    bool fresh = true;
    QRect model;           // the model's window, in desktop pixels
    QRect native;          // the part of it the native window shows
    QList<QPoint> moving;  // positions asked of the desktop and not yet reported back
    bool visible = false;
    bool minimised = false;
    bool topmost = false;
    RoundRegion region;
    QPoint regionOffset;
    quint64 activation = 0;
};

// Twips to whole pixels, halves to the even neighbour.
inline int px(double twips) {
    return roundHalfEven(twips / kTwipsPerPixel);
}

}  // namespace vantorel::qt
