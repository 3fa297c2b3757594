/*
 * Drives the login form through the fake App from Fakes.h. Each test types into the account and
 * password boxes, clicks or presses Enter, and feeds datagrams as if from the login server. It
 * then checks what the link sent, which page and timers are on, what the database saved, and where
 * the pop-up message window sits. Each case builds a fresh App and calls load() before touching
 * any control, so no state carries between cases. Outgoing datagrams are compared as GBK bytes.
 * The password field goes out as an upper-case MD5 digest unless a restored digest is still in the
 * box.
 */
#include "Fakes.h"

#include "app/Input.h"
#include "wire/Gbk.h"
#include "wire/Md5.h"

using namespace vantorel;
using vantorel::test::App;

namespace {

// This serves as the digest of a typed "abc" and also as a restored password. When the box holds
// exactly this text and TempAutoLogin is "Yes", it is sent without being hashed again.
const QString kDigest = "900150983CD24FB0D6963F7D28E17F72";  // MD5 of "abc"

// Logs in up to the loading page with a typed password.
void typeAndLogin(App& app, const QString& user, const QString& password) {
    app.c("UserName_Txt").setText(user);
    app.c("PassWord_Txt").setText(password);
    // Clicking Login_Bot leaves the form on the loading page, where the 5000 ms timeout of
    // Timer_Monitor runs; several tests below count on that.
    app.f().click(app.c("Login_Bot"));
}

}  // namespace

// Each case checks the exact bytes of the one datagram: "Login|account|digest|10.09" converted to
// GBK. The account is sent as typed, spaces included. Even an empty account and an empty password
// still produce a request.
TEST(LoginRequest, CarriesAccountDigestAndVersionAsOneGbkDatagram) {
    struct Case {
        const char* name;
        QString user, password, autoLogin;
        QString want;
    };
    const Case cases[] = {
        {"typed", "demo", "abc", "No", "Login|demo|" + kDigest + "|10.09"},
        {"restored digest sent unchanged", "demo", kDigest, "Yes",
         "Login|demo|" + kDigest + "|10.09"},
        {"empty", "", "", "No", "Login||D41D8CD98F00B204E9800998ECF8427E|10.09"},
        {"untrimmed Chinese account", " 张三 ", "abc", "No", "Login| 张三 |" + kDigest + "|10.09"},
    };
    for (const Case& c : cases) {
        App app;
        app.load();
        app.c("UserName_Txt").setText(c.user);
        app.c("PassWord_Txt").setText(c.password);
        // The flag is set after the boxes, so the restored-digest case is decided by this flag
        // together with the box holding a digest.
        app.f().shared.TempAutoLogin = c.autoLogin;
        app.f().click(app.c("Login_Bot"));
        // This is an ASSERT so that sent[0] below is never read from an empty list.
        ASSERT_EQ(app.link.sent.size(), 1u) << c.name;
        EXPECT_EQ(app.link.sent[0], toGbk(c.want)) << c.name;
        // After sending, the loading page is up with its close button and status text, and the
        // timeout timer is running.
        EXPECT_TRUE(app.c("LoginClose_Bot").visible) << c.name;
        EXPECT_EQ(app.c("Login_Txt").text(), "正在获取登录信息") << c.name;
        EXPECT_TRUE(app.on("Timer_Monitor")) << c.name;
    }
}

// A "|" in the account would add a field to the datagram, so nothing is sent and the login page
// with Login_Bot stays up.
TEST(LoginRequest, AnAccountWithTheFieldSeparatorIsNotSent) {
    App app;
    app.load();
    typeAndLogin(app, "a|b", "abc");
    EXPECT_TRUE(app.link.sent.empty());
    EXPECT_TRUE(app.c("Login_Bot").visible);
}

// Each known Err code has its own text and colour. An unknown code, a missing code or a code in
// the wrong case keeps the default status text in white. Fields after the code are ignored.
TEST(LoginAnswers, ErrorCodesShowTheirTextAndColourAndStopWaiting) {
    const Rgb white{255, 255, 255}, cyan{0, 200, 255};
    struct Case {
        const char* datagram;
        const char* text;
        Rgb colour;
    };
    const Case cases[] = {
        {"Err|Password", "帐户与密码错误，请重试", white},
        {"Err|Style", "账户状态异常，请联系销售商", white},
        {"Err|ErrCode", "当前版本过旧 点击下载最新版", cyan},
        {"Err|Somewhere", "正在获取登录信息", white},
        {"Err", "正在获取登录信息", white},
        {"Err|password", "正在获取登录信息", white},
        {"Err|Password|extra|fields", "帐户与密码错误，请重试", white},
    };
    for (const Case& c : cases) {
        App app;
        app.load();
        typeAndLogin(app, "demo", "abc");
        // An odd colour is set first, so the test proves that every answer writes the colour,
        // white included.
        app.c("Login_Txt").foreColor = Rgb{1, 2, 3};
        app.receive(QString::fromUtf8(c.datagram));
        EXPECT_EQ(app.c("Login_Txt").text(), QString::fromUtf8(c.text)) << c.datagram;
        EXPECT_EQ(app.c("Login_Txt").foreColor, c.colour) << c.datagram;
        EXPECT_FALSE(app.on("PlayFlash")) << c.datagram;
        // Both the animation and the timeout timer stop. Advancing past 5000 ms then leaves the
        // error text in place rather than showing the timeout message.
        EXPECT_FALSE(app.on("Timer_Monitor")) << c.datagram;
        EXPECT_TRUE(app.c("LoginClose_Bot").visible) << c.datagram << ": page unchanged";
        app.clock.advance(6000);
        EXPECT_EQ(app.c("Login_Txt").text(), QString::fromUtf8(c.text)) << "no timeout follows";
    }
}

// Err|Users acts from any page, here from SearchResultPage. It returns to the stopped loading
// page, hides the results frame and sets the colour back to white after the cyan ErrCode answer.
// TempLoginOk stays set.
TEST(LoginAnswers, UsersTakesAnyPageBackToTheStoppedLoadingPage) {
    App app;
    FormLogin& f = app.load();
    typeAndLogin(app, "demo", "abc");
    app.receive("Err|ErrCode");
    EXPECT_EQ(app.c("Login_Txt").foreColor, (Rgb{0, 200, 255}));
    // The LoginOk in between puts the form on a logged-in page, so Users is tested away from the
    // loading page.
    app.receive("LoginOk");
    f.ShowPage("SearchResultPage");
    app.receive("Err|Users");
    EXPECT_EQ(app.c("Login_Txt").foreColor, (Rgb{255, 255, 255})) << "white after the cyan";
    EXPECT_TRUE(app.c("LoginClose_Bot").visible);
    EXPECT_FALSE(app.c("Frame_results").visible);
    EXPECT_EQ(app.c("Login_Txt").text(), "有另一用户在异地登录");
    EXPECT_FALSE(app.on("PlayFlash"));
    EXPECT_FALSE(app.on("Timer_Monitor"));
    EXPECT_TRUE(f.shared.TempLoginOk) << "stays set until the loading page is left";
}

TEST(LoginAnswers, LoginOkSwitchesToSearchAndSavesTheLogin) {
    struct Case {
        const char* name;
        int ticked;
        QString password, autoLogin;
        std::array<QString, 3> saved;  // AutoLogin, PassWord, UserName
    };
    // What is saved follows the Chk_AutoLogin tick, not TempAutoLogin. In the last case
    // TempAutoLogin is "Yes" but the box is unticked, so "No" and an empty password are saved.
    const Case cases[] = {
        {"typed, save ticked", 1, "abc", "No", {"Yes", kDigest, "demo"}},
        // Without "save password" no digest stays behind: it would log in by itself.
        {"typed, not ticked", 0, "abc", "No", {"No", "", "demo"}},
        {"restored digest", 1, kDigest, "Yes", {"Yes", kDigest, "demo"}},
        {"restored digest, unticked since", 0, kDigest, "Yes", {"No", "", "demo"}},
    };
    for (const Case& c : cases) {
        App app;
        FormLogin& f = app.load();
        app.c("Chk_AutoLogin").setValue(c.ticked);
        app.c("UserName_Txt").setText("demo");
        app.c("PassWord_Txt").setText(c.password);
        f.shared.TempAutoLogin = c.autoLogin;
        f.click(app.c("Login_Bot"));
        // Fields after LoginOk are ignored.
        app.receive("LoginOk|1|2|3");
        EXPECT_EQ(app.c("Info_UserName").text(), "帐号: demo") << c.name;
        EXPECT_TRUE(f.shared.TempLoginOk) << c.name;
        EXPECT_EQ(app.c("FormTop_Left").picture(), 1013) << c.name;
        EXPECT_TRUE(app.c("Frame_Search").visible) << c.name;
        EXPECT_FALSE(app.on("Timer_Monitor")) << c.name;
        // Exactly one database row is written per LoginOk.
        ASSERT_EQ(app.database.saved.size(), 1u) << c.name;
        EXPECT_EQ(app.database.saved[0], c.saved) << c.name;
    }
}

// At 5000 ms the timeout text shows and the animation stops, yet a LoginOk 2000 ms later still
// switches to search. A second LoginOk from the results page switches back again and saves a
// second row.
TEST(LoginAnswers, LateAndRepeatedLoginOkStillLogIn) {
    App app;
    app.load();
    typeAndLogin(app, "demo", "abc");
    app.clock.advance(5000);
    EXPECT_EQ(app.c("Login_Txt").text(), "连接超时，请重试。");
    EXPECT_FALSE(app.on("PlayFlash"));
    app.clock.advance(2000);
    app.receive("LoginOk");
    EXPECT_TRUE(app.c("Frame_Search").visible);
    app.f().ShowPage("SearchResultPage");
    app.receive("LoginOk");
    EXPECT_TRUE(app.c("Frame_Search").visible);
    EXPECT_EQ(app.database.saved.size(), 2u);
}

// Probes are answered from any page with "TestLogin|" followed by the second field only. A missing
// field gives an empty token, and a non-ASCII token makes the round trip through GBK intact.
TEST(LoginAnswers, ProbesAreEchoedWithTheTokenOnly) {
    struct Case {
        const char* probe;
        const char* echo;
    };
    const Case cases[] = {
        {"TestLogin|abc", "TestLogin|abc"},   {"TestLogin|abc|xyz", "TestLogin|abc"},
        {"TestLogin|", "TestLogin|"},         {"TestLogin", "TestLogin|"},
        {"TestLogin|令牌", "TestLogin|令牌"},
    };
    for (const Case& c : cases) {
        App app;
        app.load();
        app.f().ShowPage("SearchMainPage");
        app.receive(QString::fromUtf8(c.probe));
        ASSERT_EQ(app.link.sent.size(), 1u) << c.probe;
        // The echo is decoded from GBK before it is compared, so the test checks the text and not
        // the bytes.
        EXPECT_EQ(fromGbk(app.link.sent[0]), QString::fromUtf8(c.echo)) << c.probe;
        EXPECT_TRUE(app.c("Frame_Search").visible) << c.probe << ": page unchanged";
    }
}

// The inputs are: empty, wrong case, a leading separator, Msg with too few fields, a NUL inside
// the code, bytes that are not valid text, a 65507-byte payload (the largest UDP payload over
// IPv4), and an Err followed by that payload. None of them may change the page, send, open a
// message window or set TempLoginOk.
TEST(LoginAnswers, OddDatagramsChangeNothing) {
    QByteArray huge(65507, 'x');
    const QByteArray cases[] = {
        QByteArray(),
        "LoginOK",
        "loginok",
        "|LoginOk",
        "Msg",
        "Msg|title only",
        QByteArray("Err\0|Users", 10),
        "\xff\xfe\x80|\x81",
        huge,
        "Err|" + huge,
    };
    for (const QByteArray& d : cases) {
        App app;
        FormLogin& f = app.load();
        f.ShowPage("SearchMainPage");
        // The raw bytes go straight to Link_DataArrival, with true as the from-server flag.
        f.Link_DataArrival(d, true);
        // Only the first 20 bytes go into a failure message, which keeps the huge cases readable.
        EXPECT_TRUE(app.c("Frame_Search").visible) << d.left(20).toStdString();
        EXPECT_TRUE(app.link.sent.empty());
        EXPECT_EQ(f.messageWindow(), nullptr);
        EXPECT_FALSE(f.shared.TempLoginOk);
    }
}

// In the run with fromServer false, none of the three datagrams has any effect.
TEST(LoginAnswers, OnlyTheLoginServerIsHeard) {
    // Which source is the server is the link's to tell (its test compares the addresses).
    for (const bool fromServer : {true, false}) {
        App app;
        app.load();
        typeAndLogin(app, "demo", "abc");
        app.receive("Err|Users", fromServer);
        app.receive("Msg|t|1", fromServer);
        app.receive("TestLogin|x", fromServer);
        EXPECT_EQ(app.c("Login_Txt").text() == "有另一用户在异地登录", fromServer);
        EXPECT_EQ(app.f().messageWindow() != nullptr, fromServer);
        // The login request from typeAndLogin is sent in both runs. The server run adds the probe
        // echo, which makes 2.
        EXPECT_EQ(app.link.sent.size(), fromServer ? 2u : 1u);
    }
}

// The Msg title arrives as GBK bytes and appears decoded in NewsBt.
TEST(LoginAnswers, GbkTextOnTheWireIsDecoded) {
    App app;
    FormLogin& f = app.load();
    f.Link_DataArrival(toGbk("Msg|系统通知|15"), true);
    ASSERT_NE(f.messageWindow(), nullptr);
    EXPECT_EQ(f.messageWindow()->ctl("NewsBt").text(), "系统通知");
}

TEST(LoginPanel, KeysThatTypeAndEditsThatChangeABoxCountAsTyping) {
    // Each step as the shell delivers it: the key going down, the character it types (swallowed
    // or not), then the text the box reports when the edit changed it. Any key that types a
    // character counts, as it does on the login panel; keys that type nothing count only when
    // they change the text.
    struct Case {
        const char* name;
        const char* box;
        int keyCode;                    // 0: none
        char16_t ch;                    // 0: the key types no character
        std::optional<QString> edited;  // none: the box's text did not change
        bool typing;
    };
    const auto none = std::nullopt;
    // Enter, Backspace and control characters such as copy count as typing even when the text is
    // unchanged, because they type a character. Navigation keys, Shift and Delete at the end type
    // nothing and change nothing, so they do not count.
    const Case cases[] = {
        {"account: Left", "UserName_Txt", kKeyLeft, 0, none, false},
        {"account: Home", "UserName_Txt", kKeyHome, 0, none, false},
        {"account: End", "UserName_Txt", kKeyEnd, 0, none, false},
        {"account: Shift", "UserName_Txt", kKeyShift, 0, none, false},
        {"account: Enter", "UserName_Txt", kKeyReturn, u'\r', none, true},
        {"account: Backspace at the start", "UserName_Txt", kKeyBack, u'\b', none, true},
        {"account: Delete at the end", "UserName_Txt", kKeyDelete, 0, none, false},
        {"account: copy", "UserName_Txt", 'C', 0x03, none, true},
        {"account: select all", "UserName_Txt", 'A', 0x01, none, true},
        {"account: the separator", "UserName_Txt", 0, u'|', "demo|", true},
        {"account: a letter", "UserName_Txt", 'X', u'x', "demox", true},
        {"account: Backspace", "UserName_Txt", kKeyBack, u'\b', "dem", true},
        {"account: Delete", "UserName_Txt", kKeyDelete, 0, "emo", true},
        {"account: cut", "UserName_Txt", 'X', 0x18, "", true},
        {"account: undo", "UserName_Txt", 'Z', 0x1a, "dem", true},
        {"account: paste", "UserName_Txt", 'V', 0x16, "demo张三", true},
        {"account: drop", "UserName_Txt", 0, 0, "de张三mo", true},
        {"password: Right", "PassWord_Txt", kKeyRight, 0, none, false},
        {"password: Home", "PassWord_Txt", kKeyHome, 0, none, false},
        {"password: Shift", "PassWord_Txt", kKeyShift, 0, none, false},
        {"password: Backspace at the start", "PassWord_Txt", kKeyBack, u'\b', none, true},
        {"password: copy", "PassWord_Txt", 'C', 0x03, none, true},
        {"password: a refused character", "PassWord_Txt", 0, 0x5BC6, none, true},
        {"password: a paste of refused characters", "PassWord_Txt", 'V', 0x16, kDigest + "密码",
         true},
        {"password: a letter", "PassWord_Txt", 'A', u'a', kDigest + "a", true},
        {"password: Backspace", "PassWord_Txt", kKeyBack, u'\b', kDigest.chopped(1), true},
        {"password: Delete", "PassWord_Txt", kKeyDelete, 0, kDigest.mid(1), true},
        {"password: cut", "PassWord_Txt", 'X', 0x18, "", true},
        {"password: undo empties the box", "PassWord_Txt", 'Z', 0x1a, none, true},
        {"password: paste", "PassWord_Txt", 'V', 0x16, "secret", true},
        {"password: drop", "PassWord_Txt", 0, 0, "secret", true},
    };
    for (const Case& c : cases) {
        App app;
        // Each case starts from a restored login: account "demo", kDigest in the password box and
        // TempAutoLogin "Yes".
        app.database.system = SystemRow{"Yes", "demo", kDigest};
        FormLogin& f = app.load();
        Control& box = app.c(c.box);
        if (c.keyCode) f.keyDown(box, c.keyCode);
        // keyPress returns true when it swallows the character. A swallowed character skips the
        // edit step, as refused password characters do.
        const bool swallowed = c.ch && f.keyPress(box, QChar(c.ch));
        if (!swallowed && c.edited) f.userEdited(box, *c.edited);
        // No edit alone ever sends a datagram.
        EXPECT_TRUE(app.link.sent.empty()) << c.name << ": nothing logs in by itself";

        const QString password = app.c("PassWord_Txt").text();
        if (c.typing) {
            EXPECT_EQ(f.shared.TempAutoLogin, "No") << c.name;
            // Typing in the account box empties the password box; undo empties it too; refused
            // characters never arrive.
            const bool account = &box == &app.c("UserName_Txt");
            // The expected password is the edited text. With no edit it is kDigest, except after
            // undo (0x1a), which empties the box. Non-ASCII characters are then removed, so a
            // paste of kDigest + "密码" leaves kDigest.
            QString want = c.edited.value_or(c.ch == 0x1a ? QString() : kDigest);
            want.removeIf([](QChar ch) { return ch.unicode() > 0x7f; });
            // Typing in the account box empties the password, whatever the edit was.
            EXPECT_EQ(password, account ? QString() : want) << c.name;
        } else {
            EXPECT_EQ(f.shared.TempAutoLogin, "Yes") << c.name;
            EXPECT_EQ(app.c("UserName_Txt").text(), "demo") << c.name;
            EXPECT_EQ(password, kDigest) << c.name;
        }
        // Enter in the password box logs in, so the sent digest shows whether the box counted as
        // typed.
        f.keyPress(app.c("PassWord_Txt"), '\r');
        // After typing, the box text is hashed. For "a letter" that means Md5Digest(kDigest +
        // "a"); otherwise kDigest goes out unchanged.
        const QString sent = c.typing ? Md5Digest(password) : kDigest;
        // Section 2 is the third field, the password digest.
        EXPECT_EQ(app.lastSent().section('|', 2, 2), sent) << c.name;
    }
}

// Enter is swallowed and sends the restored digest as it stands. After LoginOk, the saved password
// (index 1 of the row) is still that digest.
TEST(LoginPanel, EnterInThePasswordBoxLogsInWithTheRestoredDigest) {
    App app;
    app.database.system = SystemRow{"Yes", "demo", kDigest};
    FormLogin& f = app.load();
    EXPECT_TRUE(f.keyPress(app.c("PassWord_Txt"), '\r')) << "Enter is swallowed";
    EXPECT_EQ(app.lastSent(), "Login|demo|" + kDigest + "|10.09");
    EXPECT_EQ(f.shared.TempAutoLogin, "Yes");
    app.receive("LoginOk");
    EXPECT_EQ(app.database.saved.back()[1], kDigest) << "the stored digest is unchanged";
}

// 'a' is not swallowed. The edit then makes the whole box text, digest prefix included, a typed
// password, and that text is hashed.
TEST(LoginPanel, TypingInThePasswordBoxMakesItsWholeTextAPassword) {
    App app;
    app.database.system = SystemRow{"Yes", "demo", kDigest};
    FormLogin& f = app.load();
    Control& box = app.c("PassWord_Txt");
    EXPECT_FALSE(f.keyPress(box, 'a'));
    f.userEdited(box, kDigest + "a");
    f.keyPress(box, '\r');
    EXPECT_EQ(app.lastSent(), "Login|demo|" + Md5Digest(kDigest + "a") + "|10.09");
}

// Refused characters (密, é) make keyPress return true; '~' is ASCII and passes. An edit drops
// non-ASCII from pasted text, so "ab密码c" becomes "abc". The account box drops "|" but keeps
// Chinese, and any account change empties the password.
TEST(LoginPanel, ThePasswordBoxTakesSingleByteCharactersOnly) {
    App app;
    FormLogin& f = app.load();
    Control& box = app.c("PassWord_Txt");
    EXPECT_TRUE(f.keyPress(box, QChar(0x5BC6))) << "密 is refused";
    EXPECT_TRUE(f.keyPress(box, QChar(0xE9)));
    EXPECT_FALSE(f.keyPress(box, '~'));
    f.userEdited(box, "ab密码c");  // a paste or an input method
    EXPECT_EQ(box.text(), "abc");
    f.userEdited(app.c("UserName_Txt"), "张|三");
    EXPECT_EQ(app.c("UserName_Txt").text(), "张三");
    EXPECT_EQ(box.text(), "") << "a changed account discards the password";
}

// An edit with no key press still sets TempAutoLogin to "No", so the digest of "secret" is what
// gets sent.
TEST(LoginPanel, PastingOverARestoredDigestCountsAsTyping) {
    App app;
    app.database.system = SystemRow{"Yes", "demo", kDigest};
    FormLogin& f = app.load();
    f.userEdited(app.c("PassWord_Txt"), "secret");
    EXPECT_EQ(f.shared.TempAutoLogin, "No");
    f.click(app.c("Login_Bot"));
    EXPECT_EQ(app.lastSent(), "Login|demo|" + Md5Digest("secret") + "|10.09");
}

// The expected values assume a 1024 by 768 pixel screen at 15 units per pixel. With workBottom
// 728, top = 11520 - 600 - 2700 = 8220. With 768, top = 8820. Left is 15360 - 3900 - 75 = 11385 in
// both cases.
TEST(MessageWindow, OpensAtTheBottomRightAboveTheTaskBar) {
    struct Case {
        const char* name;
        int workBottom;
        double top;
    };
    const Case cases[] = {
        {"task bar at the bottom", 728, 768 * 15 - 600 - 2700},
        {"task bar elsewhere", 768, 768 * 15 - 2700},
    };
    for (const Case& c : cases) {
        App app;
        app.screen.s.workBottom = c.workBottom;
        FormLogin& f = app.load();
        f.ShowPage("SearchMainPage");
        app.receive("Msg|通知|15");
        FormMessage* m = f.messageWindow();
        ASSERT_NE(m, nullptr) << c.name;
        EXPECT_EQ(m->width(), 3900);
        EXPECT_EQ(m->height(), 2700);
        EXPECT_EQ(m->left, 1024 * 15 - 3900 - 75) << c.name;
        EXPECT_EQ(m->top, c.top) << c.name;
        EXPECT_TRUE(m->visible && m->topmost);
        EXPECT_EQ(m->region, (RoundRegion{261, 181, 9, 9}));
        EXPECT_EQ(m->ctl("NewsBt").text(), "通知");
        // The browser control opens WebSet.asp with the message id taken from the third Msg field.
        EXPECT_EQ(app.web("WebSet").navigations.back(), app.base() + "/WebSet.asp?MsgID=15");
        EXPECT_TRUE(app.c("Frame_Search").visible) << "the main window keeps its page";
    }
}

// The browser control WebSet overhangs its box by 30 units on each side. Its size is 3600 + 60 by
// 2025 + 60, and it sits at -30, -30.
TEST(MessageWindow, LaysOutItsSkin) {
    App app;
    app.load();
    app.receive("Msg|t|1");
    FormMessage& m = *app.f().messageWindow();
    struct Want {
        const char* name;
        double left, top, width, height;
        int picture;
    };
    const Want wants[] = {
        {"FormTop", 0, 0, 3900, 390, 1011},     {"FormCenent", 0, 390, 3900, 2250, 102},
        {"FormBottom", 0, 2640, 3900, 60, 103}, {"Bot_Close", 3390, 30, 435, 360, 110},
        {"WebSetBox", 150, 480, 3600, 2025, 0}, {"WebSet", -30, -30, 3660, 2085, 0},
    };
    for (const Want& w : wants) {
        const Control& c = m.ctl(w.name);
        EXPECT_EQ(std::tie(c.left, c.top, c.width, c.height),
                  std::tie(w.left, w.top, w.width, w.height))
            << w.name;
        EXPECT_EQ(c.picture(), w.picture) << w.name;
    }
    EXPECT_EQ(m.ctl("NewsBt").left, 225);
}

// A second Msg reuses the open window: it rewrites the title, places the window again (so left
// returns from 0) and navigates to the new id. Closing removes the window, leaving only the login
// form. The next Msg then builds a new, topmost instance.
TEST(MessageWindow, IsReusedWhileOpenAndCreatedAnewAfterClosing) {
    App app;
    FormLogin& f = app.load();
    app.receive("Msg|一|1");
    FormMessage* first = f.messageWindow();
    const int firstId = first->instanceId();
    first->left = 0;  // placed again on the next message
    app.receive("Msg|二|2");
    EXPECT_EQ(f.messageWindow(), first);
    EXPECT_EQ(first->ctl("NewsBt").text(), "二");
    EXPECT_EQ(first->left, 1024 * 15 - 3900 - 75);
    EXPECT_EQ(app.web("WebSet").navigations.back(), app.base() + "/WebSet.asp?MsgID=2");

    first->click(first->ctl("Bot_Close"));
    EXPECT_EQ(f.messageWindow(), nullptr);
    EXPECT_EQ(f.forms().size(), 1u);
    app.receive("Msg|三|3");
    ASSERT_NE(f.messageWindow(), nullptr);
    EXPECT_NE(f.messageWindow()->instanceId(), firstId);
    EXPECT_TRUE(f.messageWindow()->topmost);
}

// Moves are relative to the button. Points from 0 to 435 across and 0 to 360 down, edges included,
// count as over: the picture becomes 111 and the mouse is captured. Any other point restores 110
// and releases the mouse. The cases run in order, so both entering and leaving are exercised.
TEST(MessageWindow, CloseButtonHoverCapturesTheMouse) {
    App app;
    app.load();
    app.receive("Msg|t|1");
    FormMessage& m = *app.f().messageWindow();
    Control& b = m.ctl("Bot_Close");
    struct Case {
        double x, y;
        bool over;
    };
    const Case cases[] = {{0, 0, true},     {435, 360, true}, {436, 100, false},
                          {100, -1, false}, {200, 200, true}, {-15, 0, false}};
    for (const Case& c : cases) {
        m.mouseMove(b, 0, 0, c.x, c.y);
        EXPECT_EQ(b.picture(), c.over ? 111 : 110) << c.x << "," << c.y;
        EXPECT_EQ(b.mouseCaptured, c.over);
    }
}
