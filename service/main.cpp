// vantorel-service: the online service on loopback, for development, demos and end-to-end tests.

#include "Accounts.h"
#include "Console.h"
#include "Log.h"
#include "LoginServer.h"
#include "Quotes.h"
#include "WebServer.h"

#include "wire/Md5.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <optional>

using namespace vantorel::service;

namespace {

// Parses an option as an integer in [min, max] and logs the allowed range on failure. Options that
// are not given arrive as their default text, so defaults pass the same check. For example,
// "--web-port 70000" fails the range 0 to 65535 and yields nullopt.
std::optional<int> intOption(const QCommandLineParser& parser, const QString& name, int min,
                             int max) {
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < min || value > max) {
        logLine(QStringLiteral("--") + name + QStringLiteral(" must be a number from ") +
                QString::number(min) + QStringLiteral(" to ") + QString::number(max));
        return std::nullopt;
    }
    return value;
}

// 128 random bits as hex: what an operator push over HTTP must carry.
QByteArray newAdminToken() {
    // Four 32-bit words are 16 bytes, which give 32 hex characters. Byte order does not matter for
    // random words.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
}

// An installed service finds its data files in the data folder of its installation; one run from
// the build folder reads them in the source tree.
QString defaultDataFile(const QString& name, const QString& inSourceTree) {
    // The installed path is the executable's folder plus the configured relative data path.
    // cleanPath collapses any "..".
    const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath() + u'/' +
                                              QStringLiteral(VANTOREL_DATA_FROM_BIN) + u'/' + name);
    // Falls back to the source-tree file unless the installed path is an existing regular file.
    // This only sets the option's default; an explicit --accounts or --stocks replaces it.
    return QFileInfo(installed).isFile() ? installed : inSourceTree;
}

}  // namespace

int main(int argc, char** argv) {
    OperatorConsole::reserveStandardStreams();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vantorel-service"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Substitute online service on loopback: UDP login server and web pages."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("host"), QStringLiteral("Address to bind."), QStringLiteral("address"),
         QStringLiteral("127.0.0.1")},
        {QStringLiteral("login-port"), QStringLiteral("UDP login port, 0 for a free one."),
         QStringLiteral("port"), QStringLiteral("4116")},
        {QStringLiteral("web-port"), QStringLiteral("HTTP port, 0 for a free one."),
         QStringLiteral("port"), QStringLiteral("4180")},
        {QStringLiteral("accounts"), QStringLiteral("Accounts file (account|DIGEST|state)."),
         QStringLiteral("file"),
         defaultDataFile(QStringLiteral("accounts.txt"),
                         QStringLiteral(VANTOREL_DEFAULT_ACCOUNTS))},
        {QStringLiteral("stocks"), QStringLiteral("Stock list (GpID,GpName,Pinyin)."),
         QStringLiteral("file"),
         defaultDataFile(QStringLiteral("stocks.csv"), QStringLiteral(VANTOREL_DEFAULT_STOCKS))},
        {QStringLiteral("probe-interval"), QStringLiteral("Milliseconds between login probes."),
         QStringLiteral("ms"), QStringLiteral("10000")},
        {QStringLiteral("probe-misses"),
         QStringLiteral("Unanswered probes before a client is forgotten."), QStringLiteral("n"),
         QStringLiteral("3")},
        {QStringLiteral("digest"), QStringLiteral("Print the digest of a password and exit."),
         QStringLiteral("password")},
    });
    // process() prints help or a parse error and exits the program on its own.
    parser.process(app);

    // Handled before any option checks or file loading, so a digest can be printed without valid
    // data files. An empty digest is taken as non-ASCII input.
    if (parser.isSet(QStringLiteral("digest"))) {
        const QString digest = vantorel::Md5Digest(parser.value(QStringLiteral("digest")));
        if (digest.isEmpty()) {
            logLine(QStringLiteral("the password must be ASCII"));
            return 1;
        }
        printLine(digest);
        return 0;
    }

    // All four options are parsed before any is checked, so one run logs every bad option at once.
    // The probe interval may range from 10 ms up to 86400000 ms, which is one day.
    const auto loginPort = intOption(parser, QStringLiteral("login-port"), 0, 65535);
    const auto webPort = intOption(parser, QStringLiteral("web-port"), 0, 65535);
    const auto probeInterval = intOption(parser, QStringLiteral("probe-interval"), 10, 86400000);
    const auto probeMisses = intOption(parser, QStringLiteral("probe-misses"), 1, 1000);
    if (!loginPort || !webPort || !probeInterval || !probeMisses) return 1;

    const QString hostText = parser.value(QStringLiteral("host"));
    // "localhost" is mapped by hand because a host name given to QHostAddress gives a null
    // address. Any other text must be an IP literal.
    const QHostAddress host = hostText == QLatin1String("localhost")
                                  ? QHostAddress(QHostAddress::LocalHost)
                                  : QHostAddress(hostText);
    if (host.isNull()) {
        logLine(QStringLiteral("--host must be an IP address: ") + hostText);
        return 1;
    }
    // A non-loopback address only draws a warning; the server still binds there.
    if (!host.isLoopback())
        logLine(QStringLiteral("warning: listening beyond loopback on ") + hostText);

    const QString accountsPath = parser.value(QStringLiteral("accounts"));
    const auto accounts = loadAccounts(accountsPath);
    // Only an unreadable file is fatal. Per-line warnings are logged with the path, and loading
    // goes on.
    if (!accounts) {
        logLine(QStringLiteral("cannot read the accounts file %1").arg(accountsPath));
        return 1;
    }
    for (const QString& warning : accounts->warnings) {
        logLine(QStringLiteral("warning: %1: %2").arg(accountsPath, warning));
    }

    Quotes quotes;
    QStringList stockWarnings;
    const QString stocksPath = parser.value(QStringLiteral("stocks"));
    if (!quotes.loadStocks(stocksPath, &stockWarnings)) {
        logLine(QStringLiteral("cannot read the stock list %1").arg(stocksPath));
        return 1;
    }
    for (const QString& warning : stockWarnings) {
        logLine(QStringLiteral("warning: %1: %2").arg(stocksPath, warning));
    }

    // The probe settings go in as an interval and a miss count, for example 10000 ms and 3 misses.
    LoginServer login(accounts->accounts, {*probeInterval, *probeMisses});
    // A fresh token is made on every run, so stdout is the only way to learn it.
    const QByteArray adminToken = newAdminToken();
    // The push callback holds the login server by reference. Since login is declared first, it is
    // destroyed after web and outlives every call.
    WebServer web(
        quotes,
        [&login](const QString& account, const QString& title, const QString& number) {
            return login.pushMessage(account, title, number);
        },
        adminToken, WebServer::Options{});
    QString error;
    // The login server binds first; a failure here returns before any TCP port is taken. Port 0
    // picks a free port, which is read back later through port().
    if (!login.listen(host, quint16(*loginPort), &error)) {
        logLine(QStringLiteral("cannot listen on UDP ") + hostText + u':' +
                QString::number(*loginPort) + QStringLiteral(": ") + error);
        return 1;
    }
    if (!web.listen(host, quint16(*webPort), &error)) {
        logLine(QStringLiteral("cannot listen on TCP ") + hostText + u':' +
                QString::number(*webPort) + QStringLiteral(": ") + error);
        return 1;
    }
    logLine(QStringLiteral("%1 accounts, %2 stocks")
                .arg(accounts->accounts.size())
                .arg(quotes.stockCount()));

    OperatorConsole console(login);
    // A console that cannot start is not fatal; the servers run without it.
    if (!console.start()) logLine(QStringLiteral("no stdin: operator console off"));

    // The token first: whoever waits for READY has it by then.
    printLine(QStringLiteral("ADMIN-TOKEN ") + QString::fromLatin1(adminToken));
    // Reports the ports actually bound, which differ from the options when 0 was given.
    printLine(QStringLiteral("READY login=%1 web=%2").arg(login.port()).arg(web.port()));
    // The event loop drives the login server, the web server and the console on this one thread.
    return app.exec();
}
