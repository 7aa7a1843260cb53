/*
 * Reruns the current test program with GDK_DPI_SCALE set to 1.5, and lets code tell from that
 * variable whether it is in such a run. Outside it the suffix is empty and the font resolution
 * stays untouched.
 */
#include "gui/DpiChild.h"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>

namespace guitest {

bool At144DpiChild() {
    const char* scale = std::getenv("GDK_DPI_SCALE");
    return scale != nullptr && std::string(scale) == "1.5";
}

std::string DpiSuffix() {
    return At144DpiChild() ? "_144dpi" : "";
}

void UseChildFontResolution() {
    if (!At144DpiChild()) return;
    // Looked up at run time: the tests reach GTK only through wx.
    using SettingsGetter = void* (*)();
    using ObjectSet = void (*)(void*, const char*, ...);
    auto get = reinterpret_cast<SettingsGetter>(dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
    auto set = reinterpret_cast<ObjectSet>(dlsym(RTLD_DEFAULT, "g_object_set"));
    if (get == nullptr || set == nullptr) std::abort();
    set(get(), "gtk-xft-dpi", 96 * 1024, nullptr);
}

ChildResult RunAt144Dpi(const std::string& gtestFilter, int timeoutMs) {
    // The link is resolved here because env would find itself behind /proc/self/exe.
    return RunChild({"/usr/bin/env", "GDK_DPI_SCALE=1.5",
                     std::filesystem::read_symlink("/proc/self/exe").string(),
                     "--gtest_filter=" + gtestFilter},
                    timeoutMs);
}

} // namespace guitest
