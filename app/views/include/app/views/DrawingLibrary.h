#pragma once

#include "drawing/Zy2DDrawingExports.h"

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zy::views {

// The drawing library as the program holds it: loaded once from the program's own folder (never from
// the system's search path), freed at exit. An entry point is looked up by name at its first call and
// remembered until the library is freed (a repaint makes thousands of calls). Without the library, or
// without the entry point, the drawing is skipped and the call returns 0, with no message.
class DrawingLibrary {
public:
    static constexpr int Loaded = 0;
    static constexpr int NotLoaded = 8;
    static constexpr const char* FileName = "libZy2DDrawing.so";

    DrawingLibrary() = default;
    ~DrawingLibrary();
    DrawingLibrary(const DrawingLibrary&) = delete;
    DrawingLibrary& operator=(const DrawingLibrary&) = delete;

    // 0 when the library of the program's own folder loaded, 8 when it did not (then nothing is held).
    int Load();
    // The same from a given folder (the program's own, or a test's).
    int LoadFrom(const std::filesystem::path& folder);
    void Free();
    bool IsLoaded() const { return m_handle != nullptr; }

    // The entry point of that name, or null; remembered after the first look-up.
    void* Lookup(const char* name) const;

    // Looks the entry point up and calls it; 0 when the library or the entry point is missing.
    template <typename Export, typename... Args> int Call(const char* name, Args... args) const {
        auto* entry = reinterpret_cast<Export*>(Lookup(name));
        return entry != nullptr ? entry(args...) : 0;
    }

private:
    void* m_handle = nullptr;
    // Entry points (or null for missing ones) already looked up; emptied when the library is freed.
    mutable std::mutex m_entriesLock;
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    mutable std::unordered_map<std::string, void*, NameHash, std::equal_to<>> m_entries;
};

// The start-up step: loads into `out` and returns 0, or 8 with nothing loaded.
int LoadDrawingLibrary(DrawingLibrary* out);

// A drawing call through a library that may be null.
template <typename Export, typename... Args>
int CallDrawing(const DrawingLibrary* library, const char* name, Args... args) {
    return library != nullptr ? library->Call<Export>(name, args...) : 0;
}

} // namespace zy::views

// Calls an entry point of a possibly null library by its name, with the type its declaration gives.
#define ZY_DRAWING_CALL(library, entry, ...)                                                                 \
    ::zy::views::CallDrawing<decltype(entry)>((library), #entry, __VA_ARGS__)
