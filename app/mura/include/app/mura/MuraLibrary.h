#pragma once

namespace zy {

class MuraEngine;

// The process-wide binding of the mura evaluator ("ZyMura", from the program's own folder first).
// Each mura window acquires one engine and releases it: the library is loaded when no window holds
// it and freed when the last one lets go, so two windows in turn load it twice.
class MuraLibrary {
public:
    // The window's engine, or null when the library, its entry point or the object is missing (the
    // window then runs nothing). Every call counts, null or not, and is matched by Release.
    static MuraEngine* Acquire();
    static void Release(MuraEngine* engine);

    static bool IsLoaded();
    // How many times the library has been loaded in this process.
    static int LoadsSoFar();
};

} // namespace zy
