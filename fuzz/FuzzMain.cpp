// One fuzz binary per entry: the build names the entry this one calls.

#include "Fuzz.h"

#include <cstddef>
#include <cstdint>

#ifndef VANTOREL_FUZZ_ENTRY
#error "VANTOREL_FUZZ_ENTRY names the entry of fuzz/Fuzz.h this binary calls"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vantorel::fuzz::VANTOREL_FUZZ_ENTRY(
        QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
