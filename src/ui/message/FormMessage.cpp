/*
 * Builds the message popup's controls once and lays them out on each resize: three stacked skin
 * images, the title label, the close button and a white frame holding the browser control. The web
 * view comes from the factory and is owned here; the browser control only points at it. A click on
 * the close button runs the callback passed in, and moving the mouse over the button swaps its
 * picture.
 */
#include "ui/message/FormMessage.h"

#include "ui/chrome/Skin.h"

namespace vantorel {

FormMessage::FormMessage(WebViewFactory& webViews, std::function<void()> onClose)
    : Form(QStringLiteral("FormMessage")),
      web_(webViews.create(QStringLiteral("WebSet"))),
      onClose_(std::move(onClose)) {
    FormTop_ = &add(QStringLiteral("FormTop"), Kind::Image);
    FormCenent_ = &add(QStringLiteral("FormCenent"), Kind::Image);
    FormBottom_ = &add(QStringLiteral("FormBottom"), Kind::Image);
    NewsBt_ = &add(QStringLiteral("NewsBt"), Kind::Label);
    NewsBt_->transparent = true;
    NewsBt_->foreColor = kWhite;
    NewsBt_->top = 120;
    NewsBt_->width = 3000;
    NewsBt_->height = 180;
    NewsBt_->setText(QStringLiteral("信息标题"));
    Bot_Close_ = &add(QStringLiteral("Bot_Close"), Kind::PictureBox);
    Bot_Close_->setPicture(110);
    Bot_Close_->setAutoSize(true);
    WebSetBox_ = &add(QStringLiteral("WebSetBox"), Kind::Frame);
    WebSetBox_->backColor = kWhite;
    WebSet_ = &add(QStringLiteral("WebSet"), Kind::WebBrowser, WebSetBox_);
    WebSet_->web = web_.get();
}

FormMessage::~FormMessage() = default;

void FormMessage::Form_Load() {
    topmost = true;
}

void FormMessage::Form_Resize() {
    const double W = width(), H = height();
    region = roundRegionFor(W, H, 9, 9);
    auto rect = [](Control* c, double l, double t, double w, double h) -> Control& {
        c->top = t;
        c->height = h;
        c->left = l;
        c->width = w;
        return *c;
    };
    // The three images tile the height exactly: 390 + (H - 450) + 60 = H. At the 3900 × 2700 size
    // the popup is given, the middle runs from 390 to 2640 and the bottom from 2640 to 2700.
    rect(FormTop_, 0, 0, W, 390).setPicture(1011);
    rect(FormCenent_, 0, 390, W, H - 450).setPicture(102);
    rect(FormBottom_, 0, H - 60, W, 60).setPicture(103);
    NewsBt_->left = 225;
    Bot_Close_->top = 30;
    Bot_Close_->left = W - Bot_Close_->height - 150;  // measured from the button's height
    Bot_Close_->setPicture(110);
    rect(WebSetBox_, 150, 480, 3600, 2025);
    // The browser is 30 larger than its frame on every side (3600 + 60 by 2025 + 60), so its own
    // edges lie outside the frame.
    rect(WebSet_, -30, -30, 3660, 2085);
}

void FormMessage::click(Control& c) {
    if (&c == Bot_Close_) onClose_();
}

void FormMessage::mouseMove(Control& c, int, int, double x, double y) {
    if (&c != Bot_Close_) return;
    // x and y are relative to the button, so "over" means inside 0..width and 0..height. The
    // picture and the capture change together.
    const bool over = x >= 0 && x <= c.width && y >= 0 && y <= c.height;
    c.setPicture(over ? 111 : 110);
    c.mouseCaptured = over;
}

}  // namespace vantorel
