/*
 * Turns the program's arguments into a CommandLine: the action to take, the folder, the service
 * addresses and a start page. parse declares the options and lets QCommandLineParser read them. It
 * then checks in order: a parse error, help, version, stray positional arguments, and the two
 * addresses, each failure giving Fail with a message. The two helpers write into result.service
 * only when the whole value is good, so an option left out keeps the ServiceAddress default.
 */
#include "platform/qt/CommandLine.h"

#include "platform/qt/UdpLink.h"
#include "wire/Protocol.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QUrl>

namespace vantorel::qt {

namespace {

// The login server must be an IPv4 address (a name is resolved once, here): answers are
// accepted from that address only.
bool parseLoginServer(const QString& text, ServiceAddress& service) {
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon <= 0) return false;
    bool ok = false;
    const uint port = text.mid(colon + 1).toUInt(&ok);
    // toUInt fails on an empty or non-numeric port; 0 and anything above 65535 are refused, so the
    // quint16 cast below cannot truncate.
    if (!ok || port == 0 || port > 65535) return false;
    const QString address = UdpLink::resolveIPv4(text.left(colon));
    // An empty result means the host gave no IPv4 address; service is left as it was.
    if (address.isEmpty()) return false;
    service.loginHost = address;
    service.loginPort = static_cast<quint16>(port);
    return true;
}

// Scheme, host and port of an http(s) address, without a trailing slash.
bool parseWebBase(const QString& text, ServiceAddress& service) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") ||
        url.host().isEmpty())
        return false;
    // Drops path, query and fragment, keeping scheme, host and any port; the loop then strips
    // whatever trailing slashes remain.
    QString base = url.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    while (base.endsWith(u'/')) base.chop(1);
    service.webBase = base;
    return true;
}

}  // namespace

CommandLine CommandLine::parse(const QStringList& arguments) {
    CommandLine result;
    // A default-built ServiceAddress supplies the defaults quoted in the help text; result.service
    // starts from the same defaults.
    const ServiceAddress defaults;
    const QCommandLineOption appDir(
        QStringLiteral("app-dir"),
        QStringLiteral("Folder of config.ini and the database (default: the program's folder, or "
                       "~/.local/share/vantorel when installed)."),
        QStringLiteral("DIR"));
    const QCommandLineOption login(
        QStringLiteral("login-server"),
        QStringLiteral("Login server, IPv4 address and UDP port (default: %1:%2).")
            .arg(defaults.loginHost)
            .arg(defaults.loginPort),
        QStringLiteral("HOST:PORT"));
    const QCommandLineOption web(
        QStringLiteral("web-base"),
        QStringLiteral("Base address of the web server (default: %1).").arg(defaults.webBase),
        QStringLiteral("URL"));
    const QCommandLineOption page(
        QStringLiteral("show-page"),
        QStringLiteral("Development: show this page after start-up (e.g. SearchMainPage)."),
        QStringLiteral("NAME"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Vantorel, a client of the analysis service."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addOptions({appDir, login, web, page});

    // Marks the result as failed and returns a copy of it, so each check can end with return
    // fail(...).
    auto fail = [&](const QString& why) {
        result.action = Action::Fail;
        result.text = why;
        return result;
    };
    // parse, unlike process, hands errors back as text instead of ending the process.
    if (!parser.parse(arguments)) return fail(parser.errorText());
    if (parser.isSet(help)) {
        result.action = Action::ShowHelp;
        // The command line is read before the application exists, so Qt has no program name
        // for the usage line and puts a placeholder there.
        const QString program =
            arguments.isEmpty() ? QStringLiteral("vantorel") : QFileInfo(arguments[0]).fileName();
        result.text = parser.helpText().replace(QStringLiteral("<executable_name>"), program);
        return result;
    }
    if (parser.isSet(version)) {
        result.action = Action::ShowVersion;
        result.text = QStringLiteral("vantorel %1\n").arg(kClientVersion);
        return result;
    }
    // Any positional argument is an error; only the first is named in the message.
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument \"%1\"")
                        .arg(parser.positionalArguments().constFirst()));
    // The address options are checked only when given, so a missing one keeps its default.
    if (parser.isSet(login) && !parseLoginServer(parser.value(login), result.service))
        return fail(QStringLiteral("--login-server wants IPv4-ADDRESS:PORT, got \"%1\"")
                        .arg(parser.value(login)));
    if (parser.isSet(web) && !parseWebBase(parser.value(web), result.service))
        return fail(QStringLiteral("--web-base wants an http(s) address, got \"%1\"")
                        .arg(parser.value(web)));
    // value is empty for an absent option, which means the default folder and no start page.
    result.appDir = parser.value(appDir);
    result.startPage = parser.value(page);
    return result;
}

}  // namespace vantorel::qt
