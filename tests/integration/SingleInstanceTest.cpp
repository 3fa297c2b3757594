// One program per application folder, as processes: the real executable, offscreen.

#include <QDeadlineTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>
#include <sys/prctl.h>

namespace {

// Upper bound in milliseconds for every wait on the started program; qWaitFor and waitForFinished
// return false once it passes.
constexpr int kWaitMs = 20000;

std::unique_ptr<QProcess> startClient(const QString& appDir) {
    auto p = std::make_unique<QProcess>();
    // Runs in the child before the program starts: if the test process dies, the child gets
    // SIGKILL instead of holding the folder's lock.
    p->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // A loopback web base, so the program makes no outside requests.
    p->start(QStringLiteral(VANTOREL_BIN_DIR "/vantorel"),
             {QStringLiteral("--app-dir"), appDir, QStringLiteral("--web-base"),
              QStringLiteral("http://127.0.0.1:9")});
    return p;
}

QByteArray lockHolder(const QString& appDir) {
    QFile f(appDir + QStringLiteral("/vantorel.lock"));
    // The first line of the lock file is the holder's PID in decimal; a missing or unreadable file
    // gives an empty array, which never equals a PID.
    return f.open(QIODevice::ReadOnly) ? f.readLine().trimmed() : QByteArray();
}

}  // namespace

TEST(SingleInstance, TerminationSignalsEndTheProgramAndGiveTheFolderUp) {
    // Each signal gets a new folder and program, so a lock left by one round cannot affect the
    // next.
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        QTemporaryDir dir;
        ASSERT_TRUE(QFile::copy(QStringLiteral(VANTOREL_BIN_DIR "/QsDate.db"),
                                dir.filePath(QStringLiteral("QsDate.db"))));
        const auto client = startClient(dir.path());
        const QByteArray pid = QByteArray::number(client->processId());
        // The lock naming this PID shows the program owns the folder before it is signalled; on
        // failure its stderr is printed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return lockHolder(dir.path()) == pid; }, kWaitMs))
            << client->readAllStandardError().toStdString();
        QTest::qWait(300);  // the handlers come a moment after the lock
        ::kill(pid_t(client->processId()), signal);
        ASSERT_TRUE(client->waitForFinished(kWaitMs)) << strsignal(signal);
        // A normal exit with code 0, not death by the signal, means the program caught it and shut
        // down, removing its lock file.
        EXPECT_EQ(client->exitStatus(), QProcess::NormalExit) << strsignal(signal);
        EXPECT_EQ(client->exitCode(), 0) << strsignal(signal);
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("vantorel.lock"))))
            << strsignal(signal);
    }
}

TEST(SingleInstance, ALockLeftByAKilledProgramIsTakenOverAndASecondStartHandsOver) {
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(QStringLiteral(VANTOREL_BIN_DIR "/QsDate.db"),
                            dir.filePath(QStringLiteral("QsDate.db"))));
    // The lock a killed program leaves: its own format, a process that is gone.
    QProcess gone;
    gone.start(QStringLiteral("true"));
    // The PID is taken before the wait, and `true` exits at once, so it names a process that has
    // already ended.
    const QByteArray deadPid = QByteArray::number(gone.processId());
    ASSERT_TRUE(gone.waitForFinished());
    {
        // QLockFile writes a lock in its own format; its PID line is replaced with the ended PID
        // and the test executable's name with the program's, and the result is saved as the
        // program's lock.
        QLockFile probe(dir.filePath(QStringLiteral("probe.lock")));
        ASSERT_TRUE(probe.lock());
        QFile made(dir.filePath(QStringLiteral("probe.lock")));
        ASSERT_TRUE(made.open(QIODevice::ReadOnly));
        QByteArray content = made.readAll();
        content.replace(0, content.indexOf('\n'), deadPid);
        QFile stale(dir.filePath(QStringLiteral("vantorel.lock")));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write(content.replace("integration_tests", "vantorel"));
    }

    const auto first = startClient(dir.path());
    const QByteArray firstPid = QByteArray::number(first->processId());
    // On failure the current holder, the client's PID, its QProcess state and its stderr are
    // printed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lockHolder(dir.path()) == firstPid; }, kWaitMs))
        << "the stale lock blocked the start: holder " << lockHolder(dir.path()).toStdString()
        << ", client " << firstPid.toStdString() << " " << int(first->state()) << "\n"
        << first->readAllStandardError().toStdString();

    const auto second = startClient(dir.path());
    // A second start on the same folder must end by itself with code 0 while the first keeps
    // running and keeps the lock.
    ASSERT_TRUE(second->waitForFinished(kWaitMs));
    EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(lockHolder(dir.path()), firstPid);
    first->kill();
    first->waitForFinished();
}

TEST(SingleInstance, ADamagedLockDoesNotBlockAStart) {
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(QStringLiteral(VANTOREL_BIN_DIR "/QsDate.db"),
                            dir.filePath(QStringLiteral("QsDate.db"))));
    QFile damaged(dir.filePath(QStringLiteral("vantorel.lock")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // A PID field of 0 with arbitrary other lines; the start must still take the folder.
    damaged.write("0\nvantorel\nsomewhere\n");
    damaged.close();
    const auto client = startClient(dir.path());
    const QByteArray pid = QByteArray::number(client->processId());
    EXPECT_TRUE(QTest::qWaitFor([&] { return lockHolder(dir.path()) == pid; }, kWaitMs))
        << client->readAllStandardError().toStdString();
    client->kill();
    client->waitForFinished();
}
