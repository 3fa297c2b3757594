// Every seed and regression input of fuzz/ through the entry its fuzz target calls, built with the
// usual compiler: an input that once found a bug keeps being run without clang. An entry aborts
// on what it finds, so a failing input ends this test with its name as the last line before.

#include "Fuzz.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

namespace {

struct Target {
    const char* name;
    void (*entry)(QByteArrayView);
};

void PrintTo(const Target& target, std::ostream* out) {
    *out << target.name;
}

class FuzzInputs : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzInputs, RunThroughTheirEntryWithoutAFinding) {
    int inputs = 0;
    for (const char* kind : {"corpus", "regressions"}) {
        const QDir dir(QStringLiteral(VANTOREL_SOURCE_DIR "/fuzz/") + QLatin1String(kind) + u'/' +
                       QLatin1String(GetParam().name));
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
            QFile file(info.filePath());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << info.filePath().toStdString();
            std::fprintf(stderr, "fuzz input %s\n", qPrintable(info.filePath()));
            GetParam().entry(file.readAll());
            ++inputs;
        }
    }
    EXPECT_GT(inputs, 0) << "every target has seeds";
}

using namespace vantorel::fuzz;

INSTANTIATE_TEST_SUITE_P(
    Targets, FuzzInputs,
    ::testing::Values(Target{"datagram", loginDatagrams}, Target{"query_answer", queryAnswer},
                      Target{"settings_file", settingsFile}, Target{"search_text", searchText},
                      Target{"request_head", requestHead}, Target{"response_head", responseHead}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
