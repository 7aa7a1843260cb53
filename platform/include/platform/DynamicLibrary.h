#pragma once

#include "platform/PlatformExport.h"

#include <filesystem>
#include <string>

namespace platform {

// "zy5kusba" -> "libzy5kusba.so"; a name that already ends in ".so" is kept.
ZY_PLATFORM_API std::string SharedLibraryFileName(const std::string& baseName);

// The folder of the shared object (or executable) that contains the given address.
ZY_PLATFORM_API std::filesystem::path FolderOfAddress(const void* address);

// A library loaded at run time. A bare name is looked for first in the folder of the module that
// holds `anchor` (the loading library's own folder) and only then by the system's search order, so
// that a file planted on a search path cannot replace our own.
class ZY_PLATFORM_API DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    bool Load(const std::string& baseName, const void* anchor);
    bool LoadPath(const std::filesystem::path& path);
    void Unload();
    bool IsLoaded() const { return m_handle != nullptr; }
    void* Symbol(const char* name) const;
    const std::string& Error() const { return m_error; }

private:
    void* m_handle = nullptr;
    std::string m_error;
};

} // namespace platform
