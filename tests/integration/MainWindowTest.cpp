// The main window's model on fakes, shown through the real shell offscreen: what its widgets show
// and what they make of the user's keys, pastes and drops.

#include "ClientDriver.h"

#include "platform/qt/Fonts.h"
#include "platform/qt/FormView.h"
#include "platform/qt/Shell.h"
#include "wire/Md5.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace vantorel;
using vantorel::qt::FormView;
using vantorel::qt::Shell;
using vantorel::test::typeText;

namespace {

const QString kDigest = QStringLiteral("900150983CD24FB0D6963F7D28E17F72");  // MD5 of "abc"

// A FormLogin with a saved login restored, shown by a shell.
class Window {
  public:
    Window() {
        app.database.system = SystemRow{"Yes", "demo", kDigest};
        app.load();
        app.f().visible = true;
        // Wholly on the test's screen: a window partly off the screen is shown as its part on it.
        app.f().left = 0;
        app.f().top = 0;
        shell = std::make_unique<Shell>([this] { return app.f().forms(); });
        shell->syncAll();
        view = shell->view(app.f());
    }
    ~Window() {
        shell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <class T = QWidget>
    T* widget(const char* name) {
        return qobject_cast<T*>(view->widgetFor(app.c(name)));
    }
    // The window as the screen shows it now.
    QImage shot() {
        shell->syncAll();
        return view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    test::App app;
    std::unique_ptr<Shell> shell;
    QPointer<FormView> view;
};

// Drags text from elsewhere and drops it at the left end of the box.
void dropText(QWidget* w, const QString& text) {
    QMimeData data;
    data.setText(text);
    const QPoint at(2, w->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
}

}  // namespace

TEST(MainWindow, TheStatusLineShowsEveryMessageWholeAndCentred) {
    Window w;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.view));
    FormLogin& f = w.app.f();
    f.ShowPage("LoadingPage");
    Control& status = w.app.c("Login_Txt");
    // The status line's row of pixels, 12 high at 3675 twips; what text adds to it is the text.
    const QRect row(0, 245, 240, 12);
    status.setText(QString());
    const QImage empty = w.shot().copy(row);
    const QFont font = qt::controlFont(status.font());
    EXPECT_TRUE(QFontInfo(font).family().startsWith("Noto Sans CJK")) << "the font set-up installs";
    const QFontMetrics metrics(font);
    for (const char* message :
         {"当前版本过旧 点击下载最新版", "账户状态异常，请联系销售商", "帐户与密码错误，请重试",
          "有另一用户在异地登录", "连接超时，请重试。", "正在获取登录信息", "正在获取查询数据",
          "没有找到匹配的信息", "股票停盘或服务器忙碌", "当前股票处于停盘中"}) {
        const QString text = QString::fromUtf8(message);
        status.setText(text);
        const QImage shown = w.shot().copy(row);
        int left = -1, right = -1;
        for (int x = 0; x < row.width(); ++x)
            for (int y = 0; y < row.height(); ++y)
                if (shown.pixel(x, y) != empty.pixel(x, y)) {
                    if (left < 0) left = x;
                    right = x;
                }
        ASSERT_GE(left, 0) << message << ": nothing drawn";
        EXPECT_GE(left, 4) << message << ": inside the left border";
        EXPECT_LE(right, 235) << message << ": inside the right border";
        // Where the font puts the ink of the whole text when its advance is centred in the
        // window: a full stop at the end, for one, inks only the left of its cell.
        const double start = (240 - metrics.horizontalAdvance(text)) / 2.0;
        const QRect ink = metrics.boundingRect(text);
        EXPECT_NEAR(left, start + ink.left(), 2) << message << ": centred, whole at the left";
        EXPECT_NEAR(right, start + ink.right(), 2) << message << ": centred, whole at the right";
    }
}

// Whatever reaches a box, the model hears of it as the shell delivers it: keys that change no
// text keep a restored digest; every change of a box's text is typing, however it was made.
TEST(MainWindow, KeysThatTypeAndEditsThatChangeALoginBoxCountAsTyping) {
    struct Case {
        const char* name;
        const char* box;
        std::function<void(Window&, QLineEdit*)> act;
        bool typing;
    };
    auto keys = [](std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> presses) {
        return [presses](Window&, QLineEdit* e) {
            for (auto [key, modifiers] : presses) QTest::keyClick(e, key, modifiers);
        };
    };
    auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { return keys({{k, m}}); };
    auto text = [](const char* t) {
        return [t](Window&, QLineEdit* e) { typeText(e, QString::fromUtf8(t)); };
    };
    auto paste = [](Qt::Key k, Qt::KeyboardModifiers m) {
        return [k, m](Window&, QLineEdit* e) {
            QGuiApplication::clipboard()->setText(QStringLiteral("secret"));
            QTest::keyClick(e, k, m);
        };
    };
    auto drop = [](Window&, QLineEdit* e) { dropText(e, QStringLiteral("secret")); };
    const auto ctrl = Qt::ControlModifier;
    const Case cases[] = {
        {"account: Left", "UserName_Txt", key(Qt::Key_Left), false},
        {"account: Home", "UserName_Txt", key(Qt::Key_Home), false},
        {"account: End", "UserName_Txt", key(Qt::Key_End), false},
        {"account: Shift", "UserName_Txt", key(Qt::Key_Shift), false},
        {"account: Enter", "UserName_Txt", key(Qt::Key_Return), true},
        {"account: Backspace at the start", "UserName_Txt",
         keys({{Qt::Key_Home, {}}, {Qt::Key_Backspace, {}}}), true},
        {"account: Delete at the end", "UserName_Txt", key(Qt::Key_Delete), false},
        {"account: select all and copy", "UserName_Txt",
         keys({{Qt::Key_A, ctrl}, {Qt::Key_C, ctrl}}), true},
        {"account: the separator", "UserName_Txt", text("|"), true},
        {"account: a letter", "UserName_Txt", key(Qt::Key_X), true},
        {"account: a Chinese character", "UserName_Txt", text("张"), true},
        {"account: Backspace", "UserName_Txt", key(Qt::Key_Backspace), true},
        {"account: Delete", "UserName_Txt", keys({{Qt::Key_Home, {}}, {Qt::Key_Delete, {}}}), true},
        {"account: cut", "UserName_Txt", keys({{Qt::Key_A, ctrl}, {Qt::Key_X, ctrl}}), true},
        {"account: undo", "UserName_Txt",
         [](Window& w, QLineEdit* e) {
             // Something to undo, then the restored panel again: the undo alone must count.
             QTest::keyClick(e, Qt::Key_X);
             w.app.f().shared.TempAutoLogin = QStringLiteral("Yes");
             w.app.c("PassWord_Txt").setText(kDigest);
             w.shell->syncAll();
             QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
             EXPECT_EQ(e->text(), QStringLiteral("demo")) << "undone";
         },
         true},
        {"account: paste", "UserName_Txt", paste(Qt::Key_V, ctrl), true},
        {"account: paste with Shift+Insert", "UserName_Txt",
         paste(Qt::Key_Insert, Qt::ShiftModifier), true},
        {"account: drop", "UserName_Txt", drop, true},
        {"password: Right", "PassWord_Txt", key(Qt::Key_Right), false},
        {"password: Home", "PassWord_Txt", key(Qt::Key_Home), false},
        {"password: End", "PassWord_Txt", key(Qt::Key_End), false},
        {"password: Shift", "PassWord_Txt", key(Qt::Key_Shift), false},
        {"password: Backspace at the start", "PassWord_Txt",
         keys({{Qt::Key_Home, {}}, {Qt::Key_Backspace, {}}}), true},
        {"password: Delete at the end", "PassWord_Txt", key(Qt::Key_Delete), false},
        {"password: select all and copy", "PassWord_Txt",
         keys({{Qt::Key_A, ctrl}, {Qt::Key_C, ctrl}}), true},
        {"password: a refused character", "PassWord_Txt", text("密"), true},
        {"password: a letter", "PassWord_Txt", key(Qt::Key_A), true},
        {"password: Backspace", "PassWord_Txt", key(Qt::Key_Backspace), true},
        {"password: Delete", "PassWord_Txt", keys({{Qt::Key_Home, {}}, {Qt::Key_Delete, {}}}),
         true},
        {"password: cut", "PassWord_Txt", keys({{Qt::Key_A, ctrl}, {Qt::Key_X, ctrl}}), true},
        {"password: undo empties the box", "PassWord_Txt", key(Qt::Key_Z, ctrl), true},
        // The box's context menu undoes without a key: the model must hear of it all the same.
        {"password: undo from the menu", "PassWord_Txt",
         [](Window&, QLineEdit* e) {
             QTest::keyClick(e, Qt::Key_A);
             e->undo();
         },
         true},
        {"password: paste", "PassWord_Txt", paste(Qt::Key_V, ctrl), true},
        {"password: paste with Shift+Insert", "PassWord_Txt",
         paste(Qt::Key_Insert, Qt::ShiftModifier), true},
        {"password: drop", "PassWord_Txt", drop, true},
    };
    for (const Case& c : cases) {
        Window w;
        auto* edit = w.widget<QLineEdit>(c.box);
        auto* account = w.widget<QLineEdit>("UserName_Txt");
        auto* password = w.widget<QLineEdit>("PassWord_Txt");
        ASSERT_TRUE(edit && account && password) << c.name;
        ASSERT_EQ(password->text(), kDigest) << c.name;
        edit->setFocus();
        c.act(w, edit);
        w.shell->syncAll();
        FormLogin& f = w.app.f();
        EXPECT_TRUE(w.app.link.sent.empty()) << c.name << ": nothing logs in by itself";
        // The boxes show what the model holds.
        EXPECT_EQ(account->text(), w.app.c("UserName_Txt").text()) << c.name;
        EXPECT_EQ(password->text(), w.app.c("PassWord_Txt").text()) << c.name;
        const QString typed = password->text();
        if (c.typing) {
            EXPECT_EQ(f.shared.TempAutoLogin, "No") << c.name;
            if (edit == account) {
                EXPECT_EQ(typed, "") << c.name << ": the password is emptied";
            }
        } else {
            EXPECT_EQ(f.shared.TempAutoLogin, "Yes") << c.name;
            EXPECT_EQ(account->text(), "demo") << c.name;
            EXPECT_EQ(typed, kDigest) << c.name;
        }
        QTest::keyClick(password, Qt::Key_Return);
        ASSERT_EQ(w.app.link.sent.size(), 1u) << c.name;
        EXPECT_EQ(w.app.lastSent().section('|', 2, 2), c.typing ? Md5Digest(typed) : kDigest)
            << c.name;
    }
}
