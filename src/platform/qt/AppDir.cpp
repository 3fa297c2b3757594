#include "platform/qt/AppDir.h"

#include "platform/qt/SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

// From an installed program's bin folder to its data folder; set by the build from the install
// layout.
#ifndef VANTOREL_DATA_FROM_BIN
#define VANTOREL_DATA_FROM_BIN "../share/vantorel"
#endif

namespace vantorel::qt {

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

void report(QString* error, const QString& message) {
    if (error) *error = message;
}

// Missing parents are made as usual; the folder itself is the user's private one.
bool makeDir(const QString& dir, QString* error) {
    if (!QFileInfo(dir).isDir() && QDir().mkpath(QFileInfo(dir).absolutePath()))
        QDir().mkdir(dir, kOwnerOnly | QFile::ExeOwner);
    if (QFileInfo(dir).isDir()) return true;
    report(error, QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(dir)));
    return false;
}

// Copies the shipped database into `dir` unless it already has one. The copy is written fresh
// (not a permission-preserving file copy) so a read-only installed file becomes a writable one
// that only its owner can read, and through a temporary name so an interrupted copy never looks
// like a database.
void seedDatabase(const QString& source, const QString& dir, QString* error) {
    const QString target = QDir(dir).filePath(QString::fromLatin1(kDatabaseFileName));
    if (QFileInfo::exists(target) || !QFileInfo(source).isFile()) return;
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath()) return;

    QFile in(source);
    QSaveFile out(target);
    bool ok = in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly) &&
              out.setPermissions(kOwnerOnly);
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        ok = in.error() == QFileDevice::NoError && out.write(chunk) == chunk.size();
    }
    // Checked again at the last moment: another instance may have seeded it meanwhile.
    if (ok && !QFileInfo::exists(target))
        ok = out.commit();
    else
        out.cancelWriting();
    if (!ok && !QFileInfo::exists(target))
        report(error, QStringLiteral("Cannot copy %1 to %2")
                          .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(dir)));
}

// The saved login's digest logs in by itself: a database that others may read is made private.
// Best effort: a file of another owner stays as it is (and the program then reads it read-only).
void keepPrivate(const QString& dir) {
    const QString path = QDir(dir).filePath(QString::fromLatin1(kDatabaseFileName));
    const QFile::Permissions open = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                    QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const QFileInfo info(path);
    if (info.isFile() && !info.isSymLink() && (info.permissions() & open))
        QFile::setPermissions(path, info.permissions() & ~open);
}

QString userDataDir() {
    // Relative values are to be ignored, as the XDG rules say.
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/vantorel"));
}

}  // namespace

bool isDirWritable(const QString& dir) {
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) return false;
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".vantorel-probe-XXXXXX")));
    return probe.open();  // removed again when it goes out of scope
}

QString installedDataDir(const QString& exeDir) {
    const QString data =
        QDir::cleanPath(QDir(exeDir).absoluteFilePath(QStringLiteral(VANTOREL_DATA_FROM_BIN)));
    if (!QFileInfo(QDir(data).filePath(QString::fromLatin1(kDatabaseFileName))).isFile()) return {};
    return data;
}

QString shippedDatabase(const QString& exeDir) {
    const QString installed = installedDataDir(exeDir);
    return QDir(installed.isEmpty() ? QDir(exeDir).absolutePath() : installed)
        .filePath(QString::fromLatin1(kDatabaseFileName));
}

QString resolveAppDir(const QString& exeDir, const QString& overrideDir, QString* error,
                      const std::function<bool(const QString&)>& isWritable) {
    const QString exe = QDir(exeDir).absolutePath();
    const bool installed = !installedDataDir(exe).isEmpty();
    const QString shipped = shippedDatabase(exe);
    QString dir;
    if (!overrideDir.isEmpty()) {
        dir = QDir(overrideDir).absolutePath();
        if (!makeDir(dir, error)) return {};
        seedDatabase(shipped, dir, error);
    } else if (!installed && isWritable(exe)) {
        dir = exe;
    } else {
        dir = userDataDir();
        // A portable program can still run from its own folder, read-only; an installed one
        // would find no database in its bin folder, and must not use the shipped one in place.
        if (!makeDir(dir, error)) return installed ? QString() : exe;
        seedDatabase(shipped, dir, error);
    }
    keepPrivate(dir);
    return dir;
}

}  // namespace vantorel::qt
