#pragma once

#include "app/res/MenuDescription.h"
#include "extlibs/res/ZyLanguageResource.h"
#include "platform/DynamicLibrary.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace zy {

// One loaded language resource library (libres0409.so and its siblings): texts and menus by id.
// Texts whose id the generated id header lists must carry that id's printf conversions; a text that
// does not is answered as missing, so that a damaged or foreign library can never hand the program a
// format that reads arguments it was not given.
class LanguageLibrary {
public:
    // "libres0409.so" for 0x0409: the library of a language code, as the program's folder holds it.
    static std::string FileName(std::uint16_t languageCode);

    // Loads the library of that file name from the program's own folder, never by the system's search
    // order. False (and nothing loaded) when the file is missing or lacks the interface.
    bool Load(const std::string& fileName);
    bool LoadPath(const std::filesystem::path& path);
    void Unload();
    bool IsLoaded() const { return m_getString != nullptr; }
    const std::string& Error() const { return m_error; }

    // The library's language code (0x0409, 0x0411, 0x0804); 0 when nothing is loaded.
    std::uint16_t LanguageCode() const { return m_language; }

    // The text of a string id; none when no library is loaded or the library has no usable text.
    std::optional<std::string> String(std::int32_t id) const;
    // The text, or the empty text when there is none (for callers that show nothing in that case).
    std::string StringOrEmpty(std::int32_t id) const { return String(id).value_or(std::string()); }

    // The menu of an id; none when it is missing or its entries do not form a menu.
    std::optional<MenuDescription> Menu(std::int32_t id) const;

private:
    platform::DynamicLibrary m_library;
    ZyRes_GetString_Fn m_getString = nullptr;
    ZyRes_GetMenu_Fn m_getMenu = nullptr;
    std::uint16_t m_language = 0;
    std::string m_error;
};

} // namespace zy
