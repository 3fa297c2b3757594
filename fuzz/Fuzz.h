#pragma once

// The entries of the fuzz targets: each takes one input as libFuzzer hands it over and drives our
// code with it. The fuzz binaries (built with clang, see tools/fuzz.sh) and the test that replays
// the seeds and regressions under the usual compiler call the same functions.

#include <QByteArrayView>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace vantorel::fuzz {

// Datagrams from the login server to a window waiting for the answer to its login.
void loginDatagrams(QByteArrayView input);
// The address the hidden browser reports after a stock or index query.
void queryAnswer(QByteArrayView input);
// The settings file as start-up reads it and closing rewrites it.
void settingsFile(QByteArrayView input);
// Text typed into the search box, searched in the shipped database, then keys.
void searchText(QByteArrayView input);
// The request line and header lines of a request to the service's web side.
void requestHead(QByteArrayView input);
// The head of an answer to the hidden browser, arriving in pieces.
void responseHead(QByteArrayView input);

// A promise of the code under test that the input broke: a finding like a sanitizer's.
inline void check(bool kept, const char* promise) {
    if (kept) return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

// A folder of this process's own for the files an entry writes. Every execution writes some:
// tools/fuzz.sh points TMPDIR into memory.
inline QString scratchDir() {
    static const QTemporaryDir dir;
    check(dir.isValid(), "a scratch folder can be made");
    return dir.path();
}

}  // namespace vantorel::fuzz
