// Linked into every program of the sanitized build that links the web engine (see the top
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

// Where the web engine's library is loaded: it is linked, so it is there before any code runs.
CodeRange webEngineCode() {
    CodeRange range;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            if (!info->dlpi_name || !std::strstr(info->dlpi_name, "/libQt6WebEngineCore.so"))
                return 0;
            auto* found = static_cast<CodeRange*>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
                const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
                const std::uintptr_t end = begin + segment.p_memsz;
                if (!found->begin || begin < found->begin) found->begin = begin;
                if (end > found->end) found->end = end;
            }
            return 1;
        },
        &range);
    return range;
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
    static const CodeRange webEngine = webEngineCode();
    static const auto sized = sanitizers<SizedDelete>("_ZdlPvm");
    if (webEngine.contains(__builtin_return_address(0)))
        ::operator delete(pointer);
    else
        sized(pointer, size);
}
