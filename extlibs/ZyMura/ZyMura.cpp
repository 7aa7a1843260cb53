/*
 * Gives each caller a new engine, or null when its memory cannot be allocated.
 */
#include "extlibs/ZyMura/MuraEngineImpl.h"

#include <new>

extern "C" __attribute__((visibility("default"))) zy::MuraEngine* GetMuraInstance() {
    return new (std::nothrow) zy::mura::MuraEngineImpl();
}
