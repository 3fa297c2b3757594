#pragma once

#include "app/Control.h"

#include <QPixmap>
#include <QWidget>

namespace vantorel::qt {

// The windowless controls and the containers: images, picture boxes, frames, labels, shapes and
// lines, drawn from a copy of the record so painting never needs the model.
class PaintedControl : public QWidget {
  public:
    PaintedControl(Kind kind, QWidget* parent);

    QPixmap pixmap;
    QColor back{255, 255, 255};
    QColor fore{0, 0, 0};
    bool transparent = false;
    QString text;  // line breaks as "\n"
    Qt::Alignment align = Qt::AlignLeft;
    QPoint from, to;  // Line, in this widget's coordinates

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    void paintLabel(QPainter& p);

    Kind kind_;
};

}  // namespace vantorel::qt
