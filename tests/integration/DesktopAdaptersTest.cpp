/*
 * Tests the Qt desktop adapters against a real window. QtCursor must report a position it can no
 * longer trust as kAway after the window gets a Leave event. It reports real positions again once
 * the pointer is moved outside or an Enter arrives, and it calls onMoved on both crossings.
 * QtScreen must measure the primary screen at 15 twips per pixel and give one work area for each
 * screen.
 */
#include "platform/qt/Desktop.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using vantorel::qt::QtCursor;

namespace {

// Collects the adapter's two out-parameters into a QPoint, so each expectation compares a whole
// position; both start at zero.
QPoint read(const QtCursor& cursor) {
    int x = 0, y = 0;
    cursor.position(x, y);
    return {x, y};
}

}  // namespace

// A position the desktop no longer updates (the pointer went to another program's window under
// XWayland) must not read as inside the window, or a docked window would never slide out.
TEST(QtCursor, APositionStillInsideAfterThePointerLeftReadsAsFarAway) {
    QWidget window;
    window.setGeometry(100, 100, 200, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QtCursor cursor;
    int moves = 0;
    cursor.onMoved = [&] { ++moves; };
    const QPoint origin = vantorel::qt::modelOrigin();

    // Readings are model coordinates: the screen position minus modelOrigin(), so every expected
    // point subtracts origin.
    QCursor::setPos(window.geometry().center());
    EXPECT_EQ(read(cursor), window.geometry().center() - origin);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&window, &leave);
    EXPECT_EQ(moves, 1) << "leaving is a move for a poll that rests";
    EXPECT_EQ(read(cursor), QPoint(QtCursor::kAway, QtCursor::kAway)) << "stale";

    QCursor::setPos(20, 20);  // the desktop still reports it: a real position outside
    EXPECT_EQ(read(cursor), QPoint(20, 20) - origin);

    QCursor::setPos(window.geometry().center());
    // The event's own positions differ from the expected reading, which is the window centre set
    // just before. This shows the cursor reads QCursor's position rather than the event's.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(101, 101));
    QApplication::sendEvent(&window, &enter);
    EXPECT_EQ(moves, 2);
    EXPECT_EQ(read(cursor), window.geometry().center() - origin) << "back inside";
}

TEST(QtScreen, MeasuresFromThePrimaryScreen) {
    vantorel::qt::QtScreen port;
    const vantorel::ScreenInfo s = port.info();
    const QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(s.widthTwips, primary->geometry().width() * 15.0);
    EXPECT_EQ(s.heightTwips, primary->geometry().height() * 15.0);
    // One work area for each screen, with the primary's area first.
    ASSERT_EQ(s.workAreas.size(), size_t(QGuiApplication::screens().size()));
    // Work areas are relative to the primary screen's top left. QRect's right() and bottom() are
    // inclusive, so adding 1 gives exclusive edges: an area 1920 wide starting at 0 has right()
    // 1919 and becomes 1920.
    const QRect work = primary->availableGeometry().translated(-primary->geometry().topLeft());
    EXPECT_EQ(s.workAreas.front(),
              (vantorel::PixelRect{work.left(), work.top(), work.right() + 1, work.bottom() + 1}));
    EXPECT_EQ(s.workRight, work.right() + 1);
}
