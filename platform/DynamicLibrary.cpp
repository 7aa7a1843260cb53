/*
 * Loads a shared library from a base name and looks up its symbols. Load turns the name into a
 * file name, tries the folder of the module that contains the anchor address, then leaves the
 * search to the system loader. The object owns the handle: loading again, move assignment and
 * destruction all close the one held before, which can leave symbols obtained from it dangling.
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

namespace zy::platform {

std::string SharedLibraryFileName(const std::string& baseName) {
    std::string name = baseName;
    // "abc.dll" becomes "libabc.so", while "abc.so" is kept without a prefix.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dll") == 0) name.resize(name.size() - 4);
    if (name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0) return name;
    return "lib" + name + ".so";
}

std::filesystem::path FolderOfAddress(const void* address) {
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
    std::error_code ec;
    std::filesystem::path file = std::filesystem::canonical(info.dli_fname, ec);
    // If the path cannot be resolved, the name the loader recorded serves as it is.
    if (ec) file = info.dli_fname;
    return file.parent_path();
}

DynamicLibrary::~DynamicLibrary() {
    Unload();
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : m_handle(other.m_handle), m_error(std::move(other.m_error)) {
    // Ownership has moved; otherwise both destructors would close the same handle.
    other.m_handle = nullptr;
}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
    if (this != &other) {
        Unload();
        m_handle = other.m_handle;
        m_error = std::move(other.m_error);
        other.m_handle = nullptr;
    }
    return *this;
}

bool DynamicLibrary::Load(const std::string& baseName, const void* anchor) {
    Unload();
    const std::string file = SharedLibraryFileName(baseName);
    // A name with a slash is already a path, so the anchor's folder is not tried.
    if (file.find('/') == std::string::npos) {
        std::filesystem::path own = FolderOfAddress(anchor);
        if (!own.empty()) {
            std::filesystem::path candidate = own / file;
            std::error_code ec;
            if (std::filesystem::exists(candidate, ec) && LoadPath(candidate)) return true;
        }
    }
    m_handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr) {
        // dlerror clears its message when read, so it is called once and kept.
        const char* e = dlerror();
        m_error = e ? e : "cannot load " + file;
        return false;
    }
    return true;
}

bool DynamicLibrary::LoadPath(const std::filesystem::path& path) {
    Unload();
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr) {
        const char* e = dlerror();
        m_error = e ? e : "cannot load " + path.string();
        return false;
    }
    return true;
}

void DynamicLibrary::Unload() {
    if (m_handle != nullptr) {
        dlclose(m_handle);
        m_handle = nullptr;
    }
}

void* DynamicLibrary::Symbol(const char* name) const {
    if (m_handle == nullptr) return nullptr;
    return dlsym(m_handle, name);
}

} // namespace zy::platform
