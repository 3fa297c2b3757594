/*
 * Integration tests that drive a Qt Shell over Form models laid out in twips, at 15 twips per
 * pixel, so a 3600 x 8550 form becomes a 240 x 570 window. Each test changes the model, calls
 * syncAll so the Shell creates or updates one FormView per live form, and then either inspects the
 * widgets or sends Qt events through the window and compares the event log the form keeps. The
 * Shell learns which forms are alive only from the callback it is constructed with. Dropping a
 * form pointer and syncing again is how a test makes a view detach. Deleted widgets are checked
 * only after DeferredDelete events are flushed.
 */
#include "platform/qt/FormView.h"
#include "platform/qt/QtTimerDriver.h"
#include "platform/qt/Shell.h"
#include "platform/qt/BitmapStore.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/WebViews.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWebEngineView>

#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace vantorel;
using vantorel::qt::FormView;
using vantorel::qt::Shell;

namespace {

// A window with one or two controls of each kind, logging every event it gets.
class TestForm : public Form {
  public:
    explicit TestForm(const TextMetrics* metrics = nullptr)
        : Form(QStringLiteral("TestForm"), metrics) {
        // 3600 x 8550 twips is 240 x 570 pixels, the window size the first test expects.
        setWidth(3600);
        setHeight(8550);
        visible = true;

        // The frame sits on the window and is the parent of the label below, so the label's twips
        // are relative to the frame. That is why the label's widget geometry starts at (8, 8)
        // inside the frame.
        frame = &add("Frame1", Kind::Frame);
        place(*frame, 150, 150, 3000, 1500);
        frame->backColor = {200, 0, 0};
        // Half pixels: 7.5 -> 8 and 8.5 -> 8 (to the even neighbour), 80.5 -> 80.
        label = &add("Label1", Kind::Label, frame);
        place(*label, 112.5, 127.5, 1207.5, 300);
        label->setText(QStringLiteral("标签"));
        label->transparent = true;

        pic = &add("Picture1", Kind::PictureBox);
        // 1500 twips is 100 pixels, larger than the 79 x 82 bitmap, so the blue back colour shows
        // beyond it at (90, 90).
        place(*pic, 0, 1800, 1500, 1500);
        pic->backColor = {0, 0, 255};
        pic->setPicture(120);  // 79 x 82
        image = &add("Image1", Kind::Image);
        // 300 twips is 20 pixels, twice the 10 x 10 picture.
        place(*image, 1500, 1800, 300, 300);
        image->setPicture(123);  // 10 x 10, drawn at twice its size

        text = &add("Text1", Kind::TextBox);
        place(*text, 150, 3450, 2400, 300);
        password = &add("Text2", Kind::TextBox);
        place(*password, 150, 3900, 2400, 300);
        // A password character turns the line edit's echo mode to Password, as the typing test
        // checks.
        password->passwordChar = QLatin1Char('*');
        check = &add("Check1", Kind::CheckBox);
        place(*check, 150, 4350, 2400, 300);
        scroll = &add("VScroll1", Kind::ScrollBar);
        place(*scroll, 3300, 150, 255, 3000);
        // With a maximum of 10, one single-step add moves the value from 0 to 1.
        scroll->max = 10;
        // A line is given by its end points, not by place(). Its widget is the bounding box
        // (20,380)-(100,400), because 300/15 = 20, 5700/15 = 380, 1500/15 = 100 and 6000/15 = 400;
        // y2 lies above y1.
        line = &add("Line1", Kind::Line);
        line->x1 = 300;
        line->y1 = 6000;
        line->x2 = 1500;
        line->y2 = 5700;
        shape = &add("Shape1", Kind::Shape);
        place(*shape, 150, 6300, 600, 600);

        // The timer starts disabled (the timer test first sees it not running). Its callback
        // switches it off on the third tick, so ticks stops at 3.
        ticker = &addTimer("Timer1", 10, false, [this] {
            if (++ticks == 3) ticker->setEnabled(false);
        });
    }

    // Sets raw twips on the model only; nothing reaches the widgets until the next syncAll. It is
    // static so the other tests and WebForm can use it on any form.
    static void place(Control& c, double l, double t, double w, double h) {
        c.left = l;
        c.top = t;
        c.width = w;
        c.height = h;
    }

    // Lets the tests add and remove controls after construction. The view must follow on the next
    // sync.
    Control& addControl(const QString& name, Kind kind) { return add(name, kind); }
    void removeControl(const QString& name) { remove(ctl(name)); }

    // Every handler appends one entry, so a test can compare the exact order in which the shell
    // called into the model.
    void click(Control& c) override { log.push_back("click " + c.name); }
    void dblClick(Control& c) override { log.push_back("dbl " + c.name); }
    // Records control, button, shift state and position in twips, then runs the optional onDown
    // hook. Tests use that hook to change the model in the middle of an event.
    void mouseDown(Control& c, int b, int s, double x, double y) override {
        log.push_back(
            QStringLiteral("down %1 %2 %3 %4 %5").arg(c.name).arg(b).arg(s).arg(x).arg(y));
        if (onDown) onDown(c);
    }
    void mouseUp(Control& c, int b, int, double, double) override {
        log.push_back(QStringLiteral("up %1 %2").arg(c.name).arg(b));
        if (onUp) onUp(c);
    }
    // Moves go to their own list so the frequent move events do not disturb the ordered
    // comparisons on log.
    void mouseMove(Control& c, int b, int, double x, double y) override {
        moves.push_back(QStringLiteral("move %1 %2 %3 %4").arg(c.name).arg(b).arg(x).arg(y));
    }
    void keyDown(Control& c, int code) override {
        log.push_back(QStringLiteral("keydown %1 %2").arg(c.name).arg(code));
    }
    // Returning true consumes the key. The typing test shows that an x never reaches the text and
    // logs no edit.
    bool keyPress(Control& c, QChar ch) override {
        log.push_back(QStringLiteral("keypress %1 %2").arg(c.name).arg(ch.unicode()));
        return ch == QLatin1Char('x');
    }
    // Passes on to Form so the model's own text takes the edit; the test reads it back through
    // form->text->text().
    void userEdited(Control& c, const QString& t) override {
        log.push_back(QStringLiteral("edited %1 %2").arg(c.name, t));
        Form::userEdited(c, t);
    }
    void gotFocus(Control& c) override { log.push_back("got " + c.name); }
    void lostFocus(Control& c) override { log.push_back("lost " + c.name); }
    // The wheel reaches the form with its delta only, not the control under the mouse.
    void mouseWheel(int delta) override { log.push_back(QStringLiteral("wheel %1").arg(delta)); }

    Control *frame, *label, *pic, *image, *text, *password, *check, *scroll, *line, *shape;
    Timer* ticker;
    int ticks = 0;
    QStringList log, moves;
    // Empty unless a test sets them; both handlers check before calling.
    std::function<void(Control&)> onDown, onUp;
};

// Event logs as one string each, so a mismatch prints readably.
std::string lines(const QStringList& l) {
    return l.join(QLatin1Char('\n')).toStdString();
}

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form = std::make_unique<TestForm>();
        // The Shell asks this callback which forms are alive. Setting second or moving form out of
        // the fixture is what adds or drops a view.
        shell = std::make_unique<Shell>([this] {
            std::vector<Form*> live;
            if (form) live.push_back(form.get());
            if (second) live.push_back(second.get());
            return live;
        });
        // The first sync creates the view for form.
        shell->syncAll();
        view = shell->view(*form);
        ASSERT_NE(view, nullptr);
        // Events sent through windowHandle need an exposed window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        // Showing the window focused its first text box; that is not what the tests look at.
        QCoreApplication::processEvents();
        // Clearing only after events are processed drops the focus entries from showing the
        // window.
        form->log.clear();
    }
    void TearDown() override {
        // The shell goes first, while the forms it points at still exist. The flush then deletes
        // the widgets it scheduled for deletion, before the next test starts.
        shell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget* w(const Control* c) const { return view->widgetFor(*c); }
    // Through the window, as the window system delivers it: Qt picks the child under the point.
    QPoint at(const Control* c, QPoint local) const { return w(c)->mapTo(view, local); }
    void click(const Control* c, QPoint local, Qt::MouseButton b = Qt::LeftButton,
               Qt::KeyboardModifiers m = {}) {
        // Sends the click to the window, not the widget, so Qt's hit testing decides which child
        // receives it.
        QTest::mouseClick(view->windowHandle(), b, m, at(c, local));
    }
    template <class T>
    T* as(const Control* c) const {
        return qobject_cast<T*>(view->widgetFor(*c));
    }

    std::unique_ptr<TestForm> form, second;
    std::unique_ptr<Shell> shell;
    // A QPointer, so tests can see when the view has been deleted.
    QPointer<FormView> view;
};

TEST_F(ShellTest, WindowAndControlsTakeTheModelsGeometryInPixels) {
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->size(), QSize(240, 570));
    EXPECT_TRUE(view->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(view->windowFlags() & Qt::WindowStaysOnTopHint);

    // 150, 150, 3000, 1500 twips divided by 15 gives 10, 10, 200, 100 pixels.
    EXPECT_EQ(w(form->frame)->geometry(), QRect(10, 10, 200, 100));
    EXPECT_EQ(w(form->label)->parentWidget(), w(form->frame));
    EXPECT_EQ(w(form->label)->geometry(), QRect(8, 8, 80, 20));
    EXPECT_EQ(w(form->line)->geometry(), QRect(QPoint(20, 380), QPoint(100, 400)));
    // 3300/15 = 220 and 255/15 = 17, with 3000/15 = 200 for the height.
    EXPECT_EQ(w(form->scroll)->geometry(), QRect(220, 10, 17, 200));

    // Stacking follows creation order: the image (later) is above the picture box (earlier).
    const QObjectList& kids = w(form->pic)->parentWidget()->children();
    EXPECT_LT(kids.indexOf(w(form->pic)), kids.indexOf(w(form->image)));

    // These edits touch only the model. The window keeps its flags and position until syncAll.
    form->topmost = true;
    form->left = 1500;
    form->label->left = 300;
    form->label->visible = false;
    shell->syncAll();
    EXPECT_TRUE(view->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(view->isVisible()) << "changing the flags must not leave the window hidden";
    // 1500 twips of form left is 100 pixels; the label's 300 twips is 20 pixels.
    EXPECT_EQ(view->pos().x(), 100);
    EXPECT_EQ(w(form->label)->x(), 20);
    EXPECT_FALSE(w(form->label)->isVisible());

    // The rounded region is set while the window is hidden, and the mask is still applied. The
    // checks sample corner and edge pixels.
    form->region = roundRegionFor(form->width(), form->height(), 9, 9);
    form->visible = false;
    shell->syncAll();
    EXPECT_FALSE(view->isVisible());
    const QRegion mask = view->mask();
    EXPECT_FALSE(mask.contains(QPoint(0, 0)));
    EXPECT_FALSE(mask.contains(QPoint(2, 0)));
    EXPECT_TRUE(mask.contains(QPoint(3, 0)));
    EXPECT_TRUE(mask.contains(QPoint(239, 300)));
    EXPECT_TRUE(mask.contains(QPoint(236, 569)));
    EXPECT_FALSE(mask.contains(QPoint(237, 569)));
    EXPECT_FALSE(mask.contains(QPoint(240, 300))) << "the right edge is not part of the region";
}

TEST_F(ShellTest, PicturesAreDrawnFromTheBitmaps) {
    // Both images are converted to RGB32 so their pixels compare equally whatever format the
    // bitmap loads in.
    const QImage bitmap = qt::loadBitmap(120).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(bitmap.isNull());
    const QImage shown = w(form->pic)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The picture box is 100 x 100 pixels. The sampled points lie inside the 79 x 82 bitmap, and
    // (90, 90) lies outside it.
    ASSERT_EQ(shown.size(), QSize(100, 100));
    for (QPoint p : {QPoint(0, 0), QPoint(40, 41), QPoint(78, 81)})
        EXPECT_EQ(shown.pixel(p), bitmap.pixel(p)) << p.x() << "," << p.y();
    EXPECT_EQ(QColor(shown.pixel(90, 90)), QColor(0, 0, 255)) << "back colour beyond the bitmap";

    const QImage small = qt::loadBitmap(123).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage stretched = w(form->image)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(stretched.size(), QSize(20, 20));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(stretched.pixel(2 * x + 1, 2 * y + 1), small.pixel(x, y)) << x << "," << y;

    // A new picture number is drawn on the next sync.
    form->pic->setPicture(127);
    shell->syncAll();
    const QImage next = w(form->pic)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage want = qt::loadBitmap(127).toImage().convertToFormat(QImage::Format_RGB32);
    // (20, 20) falls inside the new bitmap and (60, 60) is expected to lie beyond it, on the back
    // colour.
    EXPECT_EQ(next.pixel(20, 20), want.pixel(20, 20));
    EXPECT_EQ(QColor(next.pixel(60, 60)), QColor(0, 0, 255));
}

TEST_F(ShellTest, AutoSizedLabelsGrowToTheirTextAndOthersClip) {
    // The model measures through the same fonts the labels are drawn with, so the width it
    // holds is the width on the screen.
    qt::QtTextMetrics metrics;
    // The second form measures through real Qt metrics. The sync that follows gives it its own
    // view.
    second = std::make_unique<TestForm>(&metrics);
    shell->syncAll();
    FormView* secondView = shell->view(*second);
    Control& grows = second->addControl("Grows", Kind::Label);
    // 60 x 225 twips is 4 x 15 pixels; the text is much wider than 4 pixels.
    TestForm::place(grows, 0, 0, 60, 225);
    grows.setAutoSize(true);
    Control& clips = second->addControl("Clips", Kind::Label);
    TestForm::place(clips, 0, 300, 60, 225);
    for (Control* c : {&grows, &clips}) c->setText(QStringLiteral("RMB: 1234.56"));
    shell->syncAll();
    EXPECT_GT(secondView->widgetFor(grows)->width(), 40);
    // The view's pixel width times 15 equals the model's width in twips, so the auto-sized width
    // computed by the model is the one on screen.
    EXPECT_EQ(secondView->widgetFor(grows)->width() * 15, grows.width) << "model and screen agree";
    EXPECT_EQ(secondView->widgetFor(grows)->height(), 15);
    // Without auto size the label keeps its 4 pixel design width and clips the text.
    EXPECT_EQ(secondView->widgetFor(clips)->width(), 4);
    const QFontMetrics fm(secondView->widgetFor(grows)->font());
    EXPECT_GE(secondView->widgetFor(grows)->width(), fm.horizontalAdvance("RMB: 1234.56"));
    grows.setText(QString());
    shell->syncAll();
    // Empty text shrinks the label back to its design width, 60 twips or 4 pixels, and no further.
    EXPECT_EQ(secondView->widgetFor(grows)->width(), 4) << "never smaller than its design width";
}

TEST_F(ShellTest, ChineseCaptionsFillLabelsSizedForTheDesignFont) {
    // 12 px high at 9 pt, as the design sizes its captions; the stand-in CJK font's tall ascent
    // must not push the glyphs down and out of the box.
    Control& caption = form->addControl("Caption", Kind::Label);
    // 720 x 180 twips is a 48 x 12 pixel caption.
    TestForm::place(caption, 0, 0, 720, 180);
    caption.backColor = {0, 0, 0};
    caption.foreColor = {255, 255, 255};
    caption.setText(QStringLiteral("保存密码"));
    shell->syncAll();
    const QImage shown = view->widgetFor(caption)->grab().toImage();
    ASSERT_EQ(shown.height(), 12);
    // With white text on black, first and last hold the top and bottom rows that have bright
    // pixels. Rows 1 and 10 or beyond show the glyphs fill the 12 pixel box.
    int first = -1, last = -1;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (qGray(shown.pixel(x, y)) > 128) {
                if (first < 0) first = y;
                last = y;
            }
    EXPECT_LE(first, 1);
    EXPECT_GE(last, 10);
}

TEST_F(ShellTest, MouseReachesTheControlUnderItOnceWithTwipsAndButtons) {
    // (5, 6) pixels is (75, 90) twips. The left button logs as 1 and Shift as 1.
    click(form->label, QPoint(5, 6), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(lines(form->log),
              lines(QStringList({"down Label1 1 1 75 90", "up Label1 1", "click Label1"})));

    // Right button: no click; released outside: no click either.
    form->log.clear();
    // The right button logs as 2 and Control as 2; (1, 1) pixels is (15, 15) twips.
    click(form->label, QPoint(1, 1), Qt::RightButton, Qt::ControlModifier);
    QTest::mousePress(view->windowHandle(), Qt::LeftButton, {}, at(form->label, QPoint(1, 1)));
    // Local x of 100 pixels lies past the label's 80 pixel width, so the release lands outside it
    // and no click follows.
    QTest::mouseRelease(view->windowHandle(), Qt::LeftButton, {}, at(form->label, QPoint(100, 1)));
    EXPECT_EQ(lines(form->log), lines(QStringList({"down Label1 2 2 15 15", "up Label1 2",
                                                   "down Label1 1 0 15 15", "up Label1 1"})));

    // Moves without a button reach the model too, and a captured control gets them from outside.
    QTest::mouseMove(view->windowHandle(), at(form->label, QPoint(4, 2)));
    // value() on a negative index yields an empty string, so an empty move list fails the
    // comparison instead of crashing.
    EXPECT_EQ(form->moves.value(form->moves.size() - 1), "move Label1 0 60 30");
    form->label->mouseCaptured = true;
    shell->syncAll();
    EXPECT_EQ(QWidget::mouseGrabber(), w(form->label));
    QTest::mouseMove(view->windowHandle(), at(form->pic, QPoint(5, 10)));
    // The pic widget is at (0, 120) in the window and the label at (18, 18), so local (5, 10) on
    // pic is (-13, 112) from the label. Times 15 that gives -195 and 1680 twips.
    EXPECT_EQ(form->moves.value(form->moves.size() - 1), "move Label1 0 -195 1680");
    form->label->mouseCaptured = false;
    shell->syncAll();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    // A double click: down, up, click, double click, up.
    form->log.clear();
    QTest::mouseDClick(view->windowHandle(), Qt::LeftButton, {}, at(form->label, QPoint(2, 2)));
    EXPECT_EQ(lines(form->log),
              "down Label1 1 0 30 30\nup Label1 1\nclick Label1\ndbl Label1\nup Label1 1");

    // Lines and shapes let the mouse through to what lies beneath (here: the window).
    form->log.clear();
    // The shape passes the click to the window, and nothing is logged for it.
    click(form->shape, QPoint(3, 3));
    EXPECT_TRUE(form->log.isEmpty()) << form->log.join('\n').toStdString();

    // A tick box reports the user's change as its value, not as a click.
    form->log.clear();
    auto* check = as<QCheckBox>(form->check);
    // Clicks at the left end, at mid height, where the tick box indicator is drawn.
    click(form->check, QPoint(6, check->height() / 2));
    EXPECT_EQ(form->check->value(), 1);
    EXPECT_FALSE(form->log.contains("click Check1"));
    // A value set in the model reaches the widget only through the next sync.
    form->check->setValue(0);
    shell->syncAll();
    EXPECT_FALSE(check->isChecked());

    auto* scroll = as<QScrollBar>(form->scroll);
    // Acts as the user would. The model value follows the bar, from 0 to 1.
    scroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(form->scroll->value(), 1);
    form->scroll->setValue(7);
    shell->syncAll();
    EXPECT_EQ(scroll->value(), 7);
}

TEST_F(ShellTest, TypingGoesThroughKeyDownKeyPressAndUserEdited) {
    auto* edit = as<QLineEdit>(form->text);
    ASSERT_NE(edit, nullptr);
    // The focus request is carried out on the next sync.
    form->requestFocus(*form->text);
    shell->syncAll();
    EXPECT_EQ(view->focusWidget(), edit);

    form->log.clear();
    QTest::keyClick(edit, Qt::Key_A);
    QTest::keyClick(edit, Qt::Key_X);  // the model swallows x
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Up);
    QGuiApplication::clipboard()->setText(QStringLiteral("粘贴"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);  // pasting is an edit too
    // Codes from the log: A gives keydown 65 and keypress 97, then an edit; the swallowed x gives
    // no edit; Return gives a keydown and a keypress but no edit; Up gives only a keydown. Ctrl+V
    // gives keydowns for Control and V, a keypress with the control character, then the edit with
    // the pasted text.
    EXPECT_EQ(lines(form->log),
              lines(QStringList({"keydown Text1 65", "keypress Text1 97", "edited Text1 a",
                                 "keydown Text1 88", "keypress Text1 120", "keydown Text1 13",
                                 "keypress Text1 13", "keydown Text1 38", "keydown Text1 17",
                                 "keydown Text1 86", "keypress Text1 22", "edited Text1 a粘贴"})));
    EXPECT_EQ(edit->text(), QStringLiteral("a粘贴"));
    EXPECT_EQ(form->text->text(), QStringLiteral("a粘贴"));

    // The model's own text reaches the box; an unchanged text leaves the caret alone.
    edit->setCursorPosition(0);
    shell->syncAll();
    EXPECT_EQ(edit->cursorPosition(), 0);
    form->text->setText(QStringLiteral("账号"));
    shell->syncAll();
    EXPECT_EQ(edit->text(), QStringLiteral("账号"));

    auto* secret = as<QLineEdit>(form->password);
    form->password->setText(QStringLiteral("abc"));
    shell->syncAll();
    EXPECT_EQ(secret->echoMode(), QLineEdit::Password);
    EXPECT_EQ(secret->displayText(), QStringLiteral("***"));
}

// Focus that comes and goes with the window (another program activated, a menu) is no move
// between controls; a move to another control is, also when it arrives with the activation.
TEST_F(ShellTest, OnlyFocusThatMovesBetweenControlsReachesTheModel) {
    // Sends synthetic focus events straight to the widget, so the reason can be chosen freely.
    auto focus = [&](Control* c, QEvent::Type type, Qt::FocusReason reason) {
        QFocusEvent e(type, reason);
        QApplication::sendEvent(w(c), &e);
    };
    form->log.clear();  // showing the window focused Text1
    focus(form->password, QEvent::FocusIn, Qt::MouseFocusReason);
    focus(form->password, QEvent::FocusOut, Qt::ActiveWindowFocusReason);  // another program
    focus(form->password, QEvent::FocusIn, Qt::ActiveWindowFocusReason);   // and back
    focus(form->password, QEvent::FocusOut, Qt::PopupFocusReason);         // a menu
    focus(form->password, QEvent::FocusIn, Qt::PopupFocusReason);
    focus(form->password, QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    focus(form->text, QEvent::FocusIn, Qt::ActiveWindowFocusReason);  // came back elsewhere
    focus(form->text, QEvent::FocusOut, Qt::TabFocusReason);
    // Traced: the mouse focus-in on Text2 gives lost Text1 and got Text2. The window and popup
    // reasons that return to Text2 give nothing. The activation-reason focus-in on Text1 is a move
    // and gives lost Text2 and got Text1. The tab focus-out gives lost Text1.
    EXPECT_EQ(
        lines(form->log),
        lines(QStringList({"lost Text1", "got Text2", "lost Text2", "got Text1", "lost Text1"})));
}

TEST_F(ShellTest, WheelTurnsOverAnyControlReachTheWindowOncePerEvent) {
    for (const auto& [c, delta] :
         {std::pair{form->label, 120}, std::pair{form->scroll, -240}, std::pair{form->text, 0}}) {
        QWidget* target = w(c);
        // The delta goes into angleDelta's y component; the delta 0 case stands for a turn with no
        // vertical step.
        QWheelEvent e(QPointF(2, 2), target->mapToGlobal(QPointF(2, 2)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
    }
    // A turn without a vertical step (a touchpad starting or ending a scroll) is no notch.
    EXPECT_EQ(lines(form->log), lines(QStringList({"wheel 120", "wheel -240"})));
    EXPECT_EQ(as<QScrollBar>(form->scroll)->value(), form->scroll->value())
        << "the bar does not scroll by itself";
}

TEST_F(ShellTest, ControlsAddedAndRemovedFollowTheModel) {
    Control& extra = form->addControl("Label9", Kind::Label);
    TestForm::place(extra, 0, 0, 600, 300);
    extra.setText(QStringLiteral("new"));
    // The serial is kept because the Control reference is not used again after removal; the view
    // is looked up by serial.
    const int serial = extra.serial;
    shell->syncAll();
    QPointer<QWidget> made = view->widgetFor(serial);
    ASSERT_TRUE(made);
    // 600 x 300 twips is 40 x 20 pixels.
    EXPECT_EQ(made->geometry(), QRect(0, 0, 40, 20));
    const QObjectList& kids = made->parentWidget()->children();
    EXPECT_EQ(kids.indexOf(made), kids.size() - 1) << "newest on top";

    form->removeControl("Label9");
    shell->syncAll();
    EXPECT_EQ(view->widgetFor(serial), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The widget is scheduled for deletion, not deleted at once, so made turns null only after the
    // flush.
    EXPECT_FALSE(made);
}

// What the hook sees is what the screen will show: it runs once a pass, after the views took the
// change.
TEST_F(ShellTest, TheSyncHookRunsOnceAPassAfterTheViewsFollowed) {
    std::vector<bool> seen;
    // The hook reads the widget's state, so it shows what the view had already taken from the
    // model when the hook ran.
    shell->onSynced = [&] { seen.push_back(w(form->label)->isVisible()); };
    form->label->visible = false;
    shell->syncAll();
    form->label->visible = true;
    shell->syncAll();
    EXPECT_EQ(seen, std::vector<bool>({false, true}));
}

TEST_F(ShellTest, AHandlerMayRemoveItsOwnControlOrDestroyTheWindow) {
    // The control goes away during mouse-up: no click may follow.
    form->onUp = [this](Control& c) {
        // Removing Label1 during mouse-up means no click entry may follow the up.
        if (c.name == "Label1") form->removeControl("Label1");
    };
    click(form->label, QPoint(2, 2));
    EXPECT_EQ(lines(form->log), lines(QStringList({"down Label1 1 0 30 30", "up Label1 1"})));

    // The whole window goes away during mouse-down (kept in memory here, so a view that still
    // called into it would show in its log): the view lets go of it.
    std::unique_ptr<TestForm> gone;
    // Moving the form out of the fixture takes it off the Shell's live list while the mouse-down
    // is still running. The view is expected gone after the click without any syncAll.
    form->onDown = [this, &gone](Control&) { gone = std::move(form); };
    form->log.clear();
    click(form->frame, QPoint(150, 50));
    ASSERT_TRUE(gone);
    // (150, 50) pixels on the frame is (2250, 750) twips.
    EXPECT_EQ(lines(gone->log), lines(QStringList({"down Frame1 1 0 2250 750"})));
    EXPECT_EQ(shell->view(*gone), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(view) << "deleted once the event was over";
}

TEST_F(ShellTest, TimersTickOnlyWhileEnabledAndEachFormGetsItsView) {
    // Each form has its own timer driver, looked up through the shell.
    auto* timers = shell->timers(*form);
    ASSERT_NE(timers, nullptr);
    EXPECT_FALSE(timers->isRunning("Timer1"));
    form->ticker->setEnabled(true);
    EXPECT_TRUE(timers->isRunning("Timer1"));
    // Waits up to 5000 ms for the third tick.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->ticks >= 3; }, 5000));
    EXPECT_FALSE(timers->isRunning("Timer1")) << "the third tick switched it off";
    EXPECT_EQ(form->ticks, 3);

    second = std::make_unique<TestForm>();
    shell->syncAll();
    QPointer<FormView> other = shell->view(*second);
    ASSERT_TRUE(other);
    EXPECT_NE(other.data(), view.data());
    // Resetting second and syncing detaches its view. The widget goes only once DeferredDelete is
    // flushed, while the first view stays.
    second.reset();
    shell->syncAll();
    EXPECT_FALSE(other->attached());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(other);
    EXPECT_TRUE(view);
}

// Web pages: the visible ones get their browser only after the window was first shown, the
// hidden one never gets a widget.
class WebForm : public Form {
  public:
    // Two web controls share the same 1500 x 1500 twip box. Each gets a WebView from the factory,
    // and c.web points into views, which owns it.
    explicit WebForm(WebViewFactory& factory) : Form(QStringLiteral("WebForm")) {
        setWidth(3000);
        setHeight(3000);
        for (const char* name : {"WebAD", "WebBrowser1"}) {
            Control& c = add(QString::fromLatin1(name), Kind::WebBrowser);
            TestForm::place(c, 0, 0, 1500, 1500);
            views.push_back(factory.create(c.name));
            c.web = views.back().get();
        }
    }
    std::vector<std::unique_ptr<WebView>> views;
};

TEST(ShellWeb, BrowsersAppearAfterTheFirstShowAndReplayTheirAddress) {
    qt::QtWebViewFactory factory;
    WebForm form(factory);
    // The second callback tells the Shell which WebViews count as visible. Here WebBrowser1 gets
    // no widget, and WebAD gets a slot.
    Shell shell([&] { return std::vector<Form*>{&form}; },
                [&](const WebView* v) { return factory.visible(v); });
    shell.syncAll();
    FormView* view = shell.view(form);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->widgetFor(form.ctl("WebBrowser1")), nullptr);
    QWidget* slot = view->widgetFor(form.ctl("WebAD"));
    ASSERT_NE(slot, nullptr);

    // The address is given while the form is still hidden. The browser created later is expected
    // to load it.
    form.ctl("WebAD").web->navigate(QStringLiteral("about:blank"));
    QCoreApplication::processEvents();
    EXPECT_EQ(slot->findChild<QWebEngineView*>(), nullptr) << "no browser before the first show";

    // Showing the form and syncing is what lets the browser be created in the slot.
    form.visible = true;
    shell.syncAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return slot->findChild<QWebEngineView*>() != nullptr; }));
    auto* browser = slot->findChild<QWebEngineView*>();
    qt::DeferredWebView* deferred = factory.visible(form.ctl("WebAD").web);
    ASSERT_NE(deferred, nullptr);
    EXPECT_EQ(deferred->view(), browser);
    // 1500 twips is 100 pixels.
    EXPECT_EQ(browser->size(), QSize(100, 100));
    // Waits up to 10 seconds for the replayed address to load.
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser->url() == QUrl("about:blank"); }, 10000));
}

}  // namespace
