#pragma once

#include <QObject>

class QTimer;

namespace vantorel::qt {

// The text caret stops blinking after a while without input and starts again with the next key
// or click, as GTK desktops do: on a desktop that draws through software rendering every blink
// costs a repaint of the window, which would be most of what an idle program spends.
class CaretBlink : public QObject {
    Q_OBJECT
  public:
    static constexpr int kBlinkForMs = 10000;

    explicit CaretBlink(QObject* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void blink(bool on);

    QTimer* idle_;
    int flashTime_;
    bool blinking_ = true;
};

}  // namespace vantorel::qt
