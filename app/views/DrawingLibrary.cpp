#include "app/views/DrawingLibrary.h"

#include "platform/ProgramFolder.h"

#include <dlfcn.h>

namespace zy::views {

DrawingLibrary::~DrawingLibrary() {
    Free();
}

int DrawingLibrary::Load() {
    return LoadFrom(zy::platform::ProgramFolder());
}

int DrawingLibrary::LoadFrom(const std::filesystem::path& folder) {
    Free();
    if (folder.empty()) return NotLoaded;
    // A full path: dlopen then searches nowhere else, so a file of the same name elsewhere on the
    // search path cannot stand in for ours.
    const std::filesystem::path file = std::filesystem::absolute(folder) / FileName;
    m_handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    return m_handle != nullptr ? Loaded : NotLoaded;
}

void DrawingLibrary::Free() {
    if (m_handle != nullptr) {
        dlclose(m_handle);
        m_handle = nullptr;
    }
}

void* DrawingLibrary::Lookup(const char* name) const {
    if (m_handle == nullptr || name == nullptr) return nullptr;
    return dlsym(m_handle, name);
}

int LoadDrawingLibrary(DrawingLibrary* out) {
    if (out == nullptr) return DrawingLibrary::NotLoaded;
    return out->Load();
}

} // namespace zy::views
