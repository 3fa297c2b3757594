#pragma once

#include <QString>

#include <functional>

namespace vantorel::qt {

// True when a file can really be created in `dir` (a probe file is made and removed). Permission
// bits are not enough: root ignores them and read-only mounts do not show in them.
bool isDirWritable(const QString& dir);

// The folder of the files an installed program ships (<prefix>/share/vantorel beside
// <prefix>/bin), or empty when `exeDir` is not the bin folder of such an installation, e.g. a
// build folder or an unpacked copy that keeps everything beside the program.
QString installedDataDir(const QString& exeDir);

// The database the program ships with: in the installed data folder, else beside the program.
QString shippedDatabase(const QString& exeDir);

// The folder holding config.ini and QsDate.db:
//  - `overrideDir` when given (created if missing);
//  - else, for an installed program, $XDG_DATA_HOME/vantorel (~/.local/share/vantorel): nothing
//    is ever written under the installation, even by root, who could;
//  - else `exeDir` when it is writable, for portable use beside the program;
//  - else the same per-user folder.
// A chosen folder other than `exeDir` that has no QsDate.db gets a copy of the shipped one; an
// existing database is never replaced, as it holds the user's saved login. The database in the
// chosen folder is kept readable by its owner only, and folders made here are private too.
//
// Returns an absolute path. When the override folder cannot be created the result is empty, as
// it is when an installed program cannot create its per-user folder; a portable program falls
// back to `exeDir` (usable read-only). Either way `*error` says what went wrong, as it does when
// seeding the database fails.
QString resolveAppDir(const QString& exeDir, const QString& overrideDir, QString* error = nullptr,
                      const std::function<bool(const QString&)>& isWritable = isDirWritable);

}  // namespace vantorel::qt
