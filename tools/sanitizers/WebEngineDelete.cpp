// Linked into every program of the sanitized build that may load the web engine (see the top
// CMakeLists.txt); never part of a normal build.
//
// The web engine frees some of its own objects through the sized operator delete with a size
// other than the one it allocated, and AddressSanitizer reports that as new-delete-type-mismatch.
// No suppression reaches that report (ASan's cover interceptors and ODR violations, LeakSanitizer's
// leaks), and the runtime option new_delete_type_mismatch=0 would drop the check for our code as
// well. So the sized delete is replaced here: a call made from the web engine's own code is passed
// on without its size, any other call reaches the sanitizer's sized delete and is checked.

#include <dlfcn.h>
#include <link.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

struct CodeRange {
    std::uintptr_t begin = 0, end = 0;
    bool contains(const void* address) const {
        const auto a = reinterpret_cast<std::uintptr_t>(address);
        return a >= begin && a < end;
    }
};

// The program loads the engine late (and some tests link it), so it is looked for until found,
// but only again when a library was loaded since the last look. Threads that look at once find
// the same range.
std::atomic<std::uintptr_t> engineBegin{0}, engineEnd{0};
std::atomic<unsigned long long> loadsSeen{0};

struct Search {
    unsigned long long seen = 0, loads = 0;
    bool first = true;
    CodeRange found;
};

CodeRange findWebEngineCode() {
    Search search;
    search.seen = loadsSeen.load(std::memory_order_relaxed);
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* search = static_cast<Search*>(data);
            if (search->first) {
                search->first = false;
                search->loads = info->dlpi_adds;
                if (search->loads == search->seen) return 1;  // nothing new
            }
            if (!info->dlpi_name || !std::strstr(info->dlpi_name, "/libQt6WebEngineCore.so"))
                return 0;
            CodeRange& found = search->found;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
                const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
                const std::uintptr_t end = begin + segment.p_memsz;
                if (!found.begin || begin < found.begin) found.begin = begin;
                if (end > found.end) found.end = end;
            }
            return 1;
        },
        &search);
    // Only a finished look counts: another thread must not skip one still going.
    loadsSeen.store(search.loads, std::memory_order_relaxed);
    return search.found;
}

bool fromWebEngine(const void* caller) {
    CodeRange range{engineBegin.load(std::memory_order_acquire),
                    engineEnd.load(std::memory_order_acquire)};
    if (!range.begin) {
        range = findWebEngineCode();
        if (!range.begin) return false;
        engineEnd.store(range.end, std::memory_order_release);
        engineBegin.store(range.begin, std::memory_order_release);
    }
    return range.contains(caller);
}

using Delete = void (*)(void*) noexcept;
using SizedDelete = void (*)(void*, std::size_t) noexcept;

// The sanitizer's own operators, next in the search order after this program.
template <typename Function>
Function sanitizers(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// Replaced only because the sized one is: the compiler expects both of a program.
void operator delete(void* pointer) noexcept {
    static const auto unsized = sanitizers<Delete>("_ZdlPv");
    unsized(pointer);
}

void operator delete(void* pointer, std::size_t size) noexcept {
    static const auto sized = sanitizers<SizedDelete>("_ZdlPvm");
    if (fromWebEngine(__builtin_return_address(0)))
        ::operator delete(pointer);
    else
        sized(pointer, size);
}
