/*
 * Shares one loaded evaluation library among its users: the first Acquire loads it and the Release
 * of the last holder unloads it. A single mutex guards the binding.
 */
#include "app/mura/MuraLibrary.h"

#include "extlibs/ZyMura/MuraEngine.h"
#include "platform/DynamicLibrary.h"

#include <mutex>

namespace zy {
namespace {

struct Binding {
    std::mutex mutex;
    platform::DynamicLibrary library;
    GetMuraInstance_Fn entry = nullptr;
    int holders = 0;
    int loads = 0;
};

Binding& State() {
    static Binding binding;
    return binding;
}

} // namespace

MuraEngine* MuraLibrary::Acquire() {
    Binding& b = State();
    std::lock_guard lock(b.mutex);
    if (!b.library.IsLoaded()) {
        static const int anchor = 0;
        if (b.library.Load(MuraLibraryName, &anchor)) {
            ++b.loads;
            b.entry = reinterpret_cast<GetMuraInstance_Fn>(b.library.Symbol(MuraInstanceEntry));
        }
    }
    // Counted even when the load failed and null is returned, so each Acquire needs its Release,
    // with a null engine too.
    ++b.holders;
    return b.entry ? b.entry() : nullptr;
}

void MuraLibrary::Release(MuraEngine* engine) {
    Binding& b = State();
    std::lock_guard lock(b.mutex);
    // Destroy runs code of the library, so it must come before Unload.
    if (engine) engine->Destroy();
    if (b.holders > 0 && --b.holders == 0) {
        b.entry = nullptr;
        b.library.Unload();
    }
}

bool MuraLibrary::IsLoaded() {
    Binding& b = State();
    std::lock_guard lock(b.mutex);
    return b.library.IsLoaded();
}

int MuraLibrary::LoadsSoFar() {
    Binding& b = State();
    std::lock_guard lock(b.mutex);
    return b.loads;
}

} // namespace zy
