// Vantorel: a desktop client of an online stock-analysis service.

#include "platform/qt/AppDir.h"
#include "platform/qt/Application.h"
#include "platform/qt/CommandLine.h"
#include "platform/qt/SingleInstance.h"
#include "platform/qt/TerminationSignal.h"
#include "platform/qt/WebPageModule.h"
#include "wire/Protocol.h"

#include <QApplication>
#include <QIcon>
#include <QStringList>
#include <QTimer>

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

int main(int argc, char** argv) {
    using vantorel::qt::CommandLine;

    // The command line first: help, version and mistakes need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine commandLine = CommandLine::parse(arguments);
    if (commandLine.action != CommandLine::Action::Run) {
        if (commandLine.action == CommandLine::Action::Fail)
            std::fprintf(stderr, "vantorel: %s\n", qPrintable(commandLine.text));
        else
            std::fputs(qPrintable(commandLine.text), stdout);
        return commandLine.exitStatus();
    }

    // Reading the font configuration takes milliseconds the first frame would wait for: it is
    // read meanwhile, while the application connects to the display (the library is thread-safe
    // and keeps one configuration, whoever finishes first).
    const std::jthread fonts([] { FcInit(); });

    // The web engine refuses to start as root without this; containers and CI run as root.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The program places its own window, which Wayland forbids: use XWayland when both exist.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qEnvironmentVariableIsSet("DISPLAY") &&
        qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    vantorel::qt::WebPageModule::prepareApplication();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantorel"));
    QApplication::setApplicationVersion(vantorel::kClientVersion);
    // The task bar shows the program's own icon and finds its menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("vantorel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/design/tray_icon.png")));
    // The tray icon keeps the program alive while its window is hidden.
    QApplication::setQuitOnLastWindowClosed(false);

    QString error;
    const QString appDir = vantorel::qt::resolveAppDir(QCoreApplication::applicationDirPath(),
                                                       commandLine.appDir, &error);
    if (!error.isEmpty()) std::fprintf(stderr, "vantorel: %s\n", qPrintable(error));
    if (appDir.isEmpty()) {
        std::fprintf(stderr, "vantorel: no usable application folder\n");
        return 2;
    }

    // One program per folder: a second start brings the running one's window back and ends.
    vantorel::qt::SingleInstance instance(appDir);
    switch (instance.claim()) {
        case vantorel::qt::SingleInstance::Outcome::HandedOver:
            return 0;
        case vantorel::qt::SingleInstance::Outcome::Busy:
            std::fprintf(stderr, "vantorel: another Vantorel runs with %s and does not answer\n",
                         qPrintable(appDir));
            return 1;
        case vantorel::qt::SingleInstance::Outcome::First:
        case vantorel::qt::SingleInstance::Outcome::Alone:
            break;
    }

    // From here a signal to end gives the folder up; it is acted on from the event loop, when the
    // program exists.
    vantorel::qt::Application* running = nullptr;
    const vantorel::qt::TerminationSignal termination([&running] {
        if (running) running->quit();
    });

    vantorel::qt::Application::Options options;
    options.appDir = appDir;
    options.service = commandLine.service;
    options.startPage = commandLine.startPage;
    vantorel::qt::Application program(options);
    running = &program;
    instance.onHandOver = [&program] { program.bringBack(); };
    // The program ends itself without destructors: the folder must not stay claimed by a file.
    program.setBeforeExit([&instance] { instance.release(); });
    program.start();
    // The installed icon theme's sizes once the window is up: reading the theme would delay the
    // first frame by several milliseconds.
    QTimer::singleShot(0, &app, [] {
        QApplication::setWindowIcon(
            QIcon::fromTheme(QStringLiteral("vantorel"), QApplication::windowIcon()));
    });
    return app.exec();
}
