// `cmake --install` into a temporary prefix, checked file by file, and the installed programs
// started from there: the client must keep its files in the user's folder and leave the prefix
// as it was, whether the prefix is read-only or, as /usr is for root, writable.

#include "Layout.h"

#include "wire/Protocol.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <map>

#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>

namespace {

constexpr int kStartMs = 90000;  // an upper bound for a loaded machine, never a pass criterion

constexpr QFile::Permissions kExecutable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                           QFile::ExeOther;
constexpr QFile::Permissions kData =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;

QFile::Permissions mode(const QString& path) {
    return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every entry under `dir` with what a write would change: kind, size, mode and time stamp.
std::map<QString, QString> snapshot(const QString& dir) {
    std::map<QString, QString> entries;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries[QDir(dir).relativeFilePath(info.filePath())] =
            QStringLiteral("%1 %2 %3 %4")
                .arg(info.isDir() ? "dir" : "file")
                .arg(info.isDir() ? 0 : info.size())
                .arg(int(info.permissions()), 0, 8)
                .arg(info.lastModified().toMSecsSinceEpoch());
    }
    return entries;
}

void setWritable(const QString& dir, bool writable) {
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList paths{dir};
    while (it.hasNext()) paths << it.next();
    for (const QString& path : paths) {
        const auto p = QFile::permissions(path);
        QFile::setPermissions(path, writable ? p | QFile::WriteOwner
                                             : p & ~(QFile::WriteOwner | QFile::WriteUser |
                                                     QFile::WriteGroup | QFile::WriteOther));
    }
}

class InstallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        // Every install rule is of the default component; naming it keeps the test's list apart
        // from build/install_manifest.txt, which lists the user's own install.
        install.start(
            QStringLiteral(VANTOREL_CMAKE_COMMAND),
            {"--install", VANTOREL_BUILD_DIR, "--prefix", prefix(), "--component", "Unspecified"});
        ASSERT_TRUE(install.waitForFinished(kStartMs));
        ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
    }
    void TearDown() override { setWritable(prefix(), true); }

    QString prefix() const { return root_.filePath("prefix"); }
    QString home() const { return root_.filePath("home"); }
    QString dataHome() const { return root_.filePath("home/data"); }

    // The environment of a user whose every folder is inside the test's own.
    QProcessEnvironment userEnvironment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home());
        env.insert("XDG_DATA_HOME", dataHome());
        env.insert("XDG_CONFIG_HOME", root_.filePath("home/config"));
        env.insert("XDG_CACHE_HOME", root_.filePath("home/cache"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }

    QTemporaryDir root_;
};

TEST_F(InstallTest, EveryFileInItsPlace) {
    std::map<std::string, int> expected;
    for (const auto& file : vantorel::test::installedFiles())
        expected[file.path.toStdString()] = int(file.executable ? kExecutable : kData);
    std::map<std::string, int> installed;
    for (const auto& [path, state] : snapshot(prefix()))
        if (!state.startsWith("dir"))
            installed[path.toStdString()] = int(mode(prefix() + '/' + path));
    EXPECT_EQ(installed, expected);

    // The shipped database and the service's files are the build's own.
    EXPECT_EQ(contents(prefix() + "/share/vantorel/QsDate.db"),
              contents(VANTOREL_BIN_DIR "/QsDate.db"));
    EXPECT_EQ(contents(prefix() + "/share/vantorel/stocks.csv"),
              contents(VANTOREL_SOURCE_DIR "/data/stocks.csv"));

    for (const QString path : {"share/icons/hicolor/16x16/apps/vantorel.png",
                               "share/icons/hicolor/256x256/apps/vantorel.png"}) {
        const QImage icon(prefix() + '/' + path);
        const int size = path.section('/', 3, 3).section('x', 0, 0).toInt();
        EXPECT_EQ(icon.size(), QSize(size, size)) << path.toStdString();
        EXPECT_TRUE(icon.hasAlphaChannel()) << path.toStdString();
    }
    EXPECT_TRUE(contents(prefix() + "/share/icons/hicolor/scalable/apps/vantorel.svg")
                    .contains("<svg xmlns=\"http://www.w3.org/2000/svg\""));

    // Compressed the way Debian wants: gzip without a file name or time in the header.
    for (const char* page : {"share/man/man1/vantorel.1.gz", "share/man/man1/vantorel-service.1.gz",
                             "share/doc/vantorel/changelog.gz"}) {
        const QByteArray gz = contents(prefix() + '/' + page);
        ASSERT_GE(gz.size(), 10) << page;
        EXPECT_TRUE(gz.startsWith("\x1f\x8b")) << page;
        EXPECT_EQ(gz.mid(3, 5), QByteArray(5, '\0')) << page << ": no name flag, no time stamp";
    }

    // The menu entry starts the installed program and shows the installed icon.
    QSettings entry(prefix() + "/share/applications/vantorel.desktop", QSettings::IniFormat);
    entry.beginGroup("Desktop Entry");
    EXPECT_EQ(entry.value("Exec").toString(), "vantorel");
    EXPECT_EQ(entry.value("Icon").toString(), "vantorel");
    const QByteArray metainfo =
        contents(prefix() + "/share/metainfo/org.vantorel.vantorel.metainfo.xml");
    EXPECT_TRUE(metainfo.contains("<id>org.vantorel.vantorel</id>"));
    EXPECT_TRUE(metainfo.contains("<launchable type=\"desktop-id\">vantorel.desktop</launchable>"));
    EXPECT_TRUE(metainfo.contains("<release version=\"" VANTOREL_VERSION "\""));
}

// Started as the menu starts it, the client seeds its database into $XDG_DATA_HOME/vantorel and
// reaches the point where it loads its first page. The prefix must be exactly as installed.
TEST_F(InstallTest, ClientStartsAndWritesOnlyInTheUsersFolder) {
    struct Case {
        const char* what;
        bool readOnlyPrefix;
    };
    for (const Case& c :
         {Case{"prefix writable, as /usr is for root", false}, Case{"prefix read-only", true}}) {
        SCOPED_TRACE(c.what);
        QDir(home()).removeRecursively();
        setWritable(prefix(), !c.readOnlyPrefix);
        const auto before = snapshot(prefix());

        // The first page the client loads comes from here: its request means start-up is done.
        QTcpServer web;
        ASSERT_TRUE(web.listen(QHostAddress::LocalHost));
        QProcess client;
        client.setProcessEnvironment(userEnvironment());
        client.setProcessChannelMode(QProcess::MergedChannels);
        const bool readOnly = c.readOnlyPrefix;
        client.setChildProcessModifier([readOnly] {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // Root would write through the permission bits; without these capabilities (which
            // the program cannot get back across exec) it is held to them like any user.
            if (readOnly) {
                ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
                ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
            }
        });
        client.start(prefix() + "/bin/vantorel",
                     {"--web-base", QStringLiteral("http://127.0.0.1:%1").arg(web.serverPort()),
                      "--login-server", "127.0.0.1:9"});
        ASSERT_TRUE(client.waitForStarted());

        QByteArray request;
        const QDeadlineTimer deadline(kStartMs);
        while (!request.contains("GET /ad.asp") && !deadline.hasExpired() &&
               client.state() != QProcess::NotRunning) {
            if (!web.waitForNewConnection(100)) continue;
            QTcpSocket* socket = web.nextPendingConnection();
            while (!socket->canReadLine() && socket->waitForReadyRead(1000)) {
            }
            request += socket->readLine();
        }
        EXPECT_TRUE(request.contains("GET /ad.asp")) << client.readAll().toStdString();
        EXPECT_EQ(client.state(), QProcess::Running);
        client.kill();
        client.waitForFinished();

        const QString db = dataHome() + "/vantorel/QsDate.db";
        EXPECT_EQ(contents(db).size(), QFileInfo(prefix() + "/share/vantorel/QsDate.db").size());
        EXPECT_EQ(mode(db), QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(snapshot(prefix()), before);
    }
}

// The installed service reads the accounts and the stock list installed beside it, not the
// source tree's: an account that only the installed file has can log in.
TEST_F(InstallTest, ServiceReadsItsInstalledFiles) {
    QFile accounts(prefix() + "/share/vantorel/accounts.txt");
    ASSERT_TRUE(accounts.open(QIODevice::Append));
    const QByteArray digest = "62CC2D8B4BF2D8728120D052163A77DF";  // demo123
    accounts.write("installed|" + digest + "|active\n");
    accounts.close();

    QProcess service;
    service.setProcessEnvironment(userEnvironment());
    service.setStandardInputFile(QProcess::nullDevice());
    service.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    service.start(prefix() + "/bin/vantorel-service", {"--login-port", "0", "--web-port", "0"});
    QByteArray out;
    const QDeadlineTimer deadline(kStartMs);
    // The ready line comes whole after the operator's token line.
    auto ready = [&] {
        const qsizetype at = out.indexOf("READY");
        return at >= 0 && out.indexOf('\n', at) > at;
    };
    while (!ready() && service.waitForReadyRead(int(deadline.remainingTime())))
        out += service.readAllStandardOutput();
    const quint16 port =
        quint16(QString::fromLatin1(out).section("login=", 1).section(' ', 0, 0).toUInt());
    ASSERT_NE(port, 0) << out.toStdString() << service.readAllStandardError().toStdString();

    QUdpSocket udp;
    ASSERT_TRUE(udp.bind(QHostAddress::LocalHost, 0));
    udp.writeDatagram("Login|installed|" + digest + '|' + vantorel::kClientVersion.toLatin1(),
                      QHostAddress::LocalHost, port);
    QByteArray answer;
    if (udp.waitForReadyRead(kStartMs)) {
        answer.resize(int(udp.pendingDatagramSize()));
        udp.readDatagram(answer.data(), answer.size());
    }
    EXPECT_EQ(answer, "LoginOk") << service.readAllStandardError().toStdString();
    service.kill();
    service.waitForFinished();
}

}  // namespace
