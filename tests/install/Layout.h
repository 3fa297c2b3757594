/*
 * One shared list of the relative paths an installation holds, each marked executable or not. The
 * install test turns each flag into an expected permission mode and compares the resulting map
 * with the files it finds under the prefix, so a file that the install rules add or drop must be
 * added here or removed from here too.
 */
#pragma once

// The files an installation holds, relative to its prefix: the install test and the package test
// both hold what they find to this list.

#include <QString>

#include <vector>

namespace vantorel::test {

// executable picks between the install test's two expected modes: rwxr-xr-x when true, rw-r--r--
// when false.
struct InstalledFile {
    QString path;
    bool executable;
};

inline const std::vector<InstalledFile>& installedFiles() {
    // Built once on the first call and returned by reference, so every caller shares one list; the
    // order of entries does not matter to the install test, which compares std::maps keyed by
    // path.
    static const std::vector<InstalledFile> files{
        {"bin/vantorel", true},
        {"bin/vantorel-service", true},
        {"lib/vantorel/modules/webengine.so", false},
        {"share/applications/vantorel.desktop", false},
        {"share/doc/vantorel/changelog.gz", false},
        {"share/doc/vantorel/copyright", false},
        {"share/icons/hicolor/16x16/apps/vantorel.png", false},
        {"share/icons/hicolor/22x22/apps/vantorel.png", false},
        {"share/icons/hicolor/24x24/apps/vantorel.png", false},
        {"share/icons/hicolor/32x32/apps/vantorel.png", false},
        {"share/icons/hicolor/48x48/apps/vantorel.png", false},
        {"share/icons/hicolor/64x64/apps/vantorel.png", false},
        {"share/icons/hicolor/128x128/apps/vantorel.png", false},
        {"share/icons/hicolor/256x256/apps/vantorel.png", false},
        {"share/icons/hicolor/scalable/apps/vantorel.svg", false},
        {"share/lintian/overrides/vantorel", false},
        {"share/man/man1/vantorel.1.gz", false},
        {"share/man/man1/vantorel-service.1.gz", false},
        {"share/metainfo/org.vantorel.vantorel.metainfo.xml", false},
        {"share/vantorel/QsDate.db", false},
        {"share/vantorel/accounts.txt", false},
        {"share/vantorel/stocks.csv", false},
    };
    return files;
}

}  // namespace vantorel::test
