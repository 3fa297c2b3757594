#pragma once

#include "platform/Ports.h"

#include <QString>
#include <QStringList>

namespace vantorel::qt {

// What the command line asks for. Parsing needs no display and never ends the process.
struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Fail };
    Action action = Action::Run;
    QString text;  // the help or version text, or what is wrong

    QString appDir;  // empty: the default folder
    ServiceAddress service;
    QString startPage;

    // `arguments` includes the program name first, as QCoreApplication::arguments() does.
    static CommandLine parse(const QStringList& arguments);
    // The exit status of a command line that does not run the program.
    int exitStatus() const { return action == Action::Fail ? 2 : 0; }
};

}  // namespace vantorel::qt
