/*
 * Checks CommandLine::parse against a table of argument lists, then runs the built program with no
 * display for --help and for a bad --login-server. For Run cases every parsed field is compared;
 * for help, version and failures the test checks only that a message text exists, along with the
 * exit status: 2 for Fail, 0 otherwise.
 */
#include "platform/qt/CommandLine.h"

#include <QProcess>

#include <gtest/gtest.h>

using vantorel::qt::CommandLine;

TEST(CommandLine, OptionsAndMistakes) {
    using Action = CommandLine::Action;
    struct Case {
        QStringList args;
        Action action;
        QString appDir, loginHost, webBase, page;
        // Defaults to 4116, so only cases that name another port list one; the fields of non-Run
        // cases are left empty and never compared.
        quint16 loginPort = 4116;
    };
    const QString defaultWeb = "http://127.0.0.1:4180";
    // webBase keeps only the scheme, host and port, dropping any path, query, fragment or trailing
    // slash, and "localhost" becomes 127.0.0.1. A missing, zero or out-of-range port, an IPv6
    // literal, an unresolvable host, a non-http scheme, an empty host, an unknown option and a
    // stray argument all fail.
    const Case cases[] = {
        {{}, Action::Run, "", "127.0.0.1", defaultWeb, ""},
        {{"--app-dir", "/tmp/x"}, Action::Run, "/tmp/x", "127.0.0.1", defaultWeb, ""},
        {{"--login-server", "10.0.0.5:5000"}, Action::Run, "", "10.0.0.5", defaultWeb, "", 5000},
        {{"--login-server", "localhost:4116"}, Action::Run, "", "127.0.0.1", defaultWeb, ""},
        {{"--web-base", "https://example.test:8443/x/?q#f"},
         Action::Run,
         "",
         "127.0.0.1",
         "https://example.test:8443",
         ""},
        {{"--web-base", "http://h/"}, Action::Run, "", "127.0.0.1", "http://h", ""},
        {{"--show-page", "SearchMainPage"},
         Action::Run,
         "",
         "127.0.0.1",
         defaultWeb,
         "SearchMainPage"},
        {{"--help"}, Action::ShowHelp, {}, {}, {}, {}},
        {{"-h"}, Action::ShowHelp, {}, {}, {}, {}},
        {{"--version"}, Action::ShowVersion, {}, {}, {}, {}},
        {{"--login-server", "10.0.0.5"}, Action::Fail, {}, {}, {}, {}},
        {{"--login-server", "10.0.0.5:0"}, Action::Fail, {}, {}, {}, {}},
        {{"--login-server", "10.0.0.5:65536"}, Action::Fail, {}, {}, {}, {}},
        {{"--login-server", "::1:4116"}, Action::Fail, {}, {}, {}, {}},
        {{"--login-server", "no-such-host.invalid:4116"}, Action::Fail, {}, {}, {}, {}},
        {{"--web-base", "ftp://h"}, Action::Fail, {}, {}, {}, {}},
        {{"--web-base", "http://"}, Action::Fail, {}, {}, {}, {}},
        {{"--no-such-option"}, Action::Fail, {}, {}, {}, {}},
        {{"stray"}, Action::Fail, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        // parse takes the whole argument vector with the program name first, hence the prepended
        // "vantorel".
        const CommandLine cl = CommandLine::parse(QStringList{"vantorel"} + c.args);
        const std::string name = c.args.join(' ').toStdString();
        EXPECT_EQ(cl.action, c.action) << name << ": " << cl.text.toStdString();
        EXPECT_EQ(cl.exitStatus(), c.action == Action::Fail ? 2 : 0) << name;
        if (c.action != Action::Run) {
            EXPECT_FALSE(cl.text.isEmpty()) << name;
            continue;
        }
        EXPECT_EQ(cl.appDir, c.appDir) << name;
        EXPECT_EQ(cl.service.loginHost, c.loginHost) << name;
        EXPECT_EQ(cl.service.loginPort, c.loginPort) << name;
        EXPECT_EQ(cl.service.webBase, c.webBase) << name;
        EXPECT_EQ(cl.startPage, c.page) << name;
    }
}

TEST(CommandLine, TheProgramAnswersHelpAndRefusesABadLoginServerWithoutADisplay) {
    QProcess help;
    // With every display variable removed, the run passes only if help and argument errors are
    // handled before anything needs a display.
    help.setProcessEnvironment([] {
        auto env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        return env;
    }());
    help.start(QStringLiteral(VANTOREL_BIN_DIR "/vantorel"), {"--help"});
    ASSERT_TRUE(help.waitForFinished(10000));
    EXPECT_EQ(help.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(help.exitCode(), 0);
    const QString usage = QString::fromUtf8(help.readAllStandardOutput());
    EXPECT_TRUE(usage.startsWith(QLatin1String("Usage: vantorel [options]")))
        << usage.toStdString();
    for (const char* option : {"--app-dir", "--login-server", "--web-base", "--show-page"})
        EXPECT_TRUE(usage.contains(QLatin1String(option))) << option;

    QProcess bad;
    // The same display-less environment, so the refusal must also come before any window is set
    // up.
    bad.setProcessEnvironment(help.processEnvironment());
    bad.start(QStringLiteral(VANTOREL_BIN_DIR "/vantorel"), {"--login-server", "nowhere"});
    ASSERT_TRUE(bad.waitForFinished(10000));
    EXPECT_EQ(bad.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(bad.readAllStandardError()).contains("--login-server"));
    // The refusal goes to standard error only, leaving standard output empty.
    EXPECT_TRUE(bad.readAllStandardOutput().isEmpty());
}
