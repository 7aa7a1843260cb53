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
    {
        std::lock_guard lock(m_entriesLock);
        m_entries.clear();
    }
    if (m_handle != nullptr) {
        dlclose(m_handle);
        m_handle = nullptr;
    }
}

void* DrawingLibrary::Lookup(const char* name) const {
    if (m_handle == nullptr || name == nullptr) return nullptr;
    std::lock_guard lock(m_entriesLock);
    auto found = m_entries.find(std::string_view(name));
    if (found == m_entries.end()) found = m_entries.emplace(name, dlsym(m_handle, name)).first;
    return found->second;
}

int LoadDrawingLibrary(DrawingLibrary* out) {
    if (out == nullptr) return DrawingLibrary::NotLoaded;
    return out->Load();
}

} // namespace zy::views
