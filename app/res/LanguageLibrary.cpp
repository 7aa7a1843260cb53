/*
 * Loads a language's shared library and hands out its strings and menus as checked values.
 * LoadPath keeps the library and its function pointers only after every check has passed; String
 * and Menu then call through those pointers until Unload clears them. Text that fails a check
 * comes back as no value, just like a missing one, so callers need a single fallback.
 */
#include "app/res/LanguageLibrary.h"

#include "app/res/Utf8.h"
#include "extlibs/res/PrintfConversions.h"
#include "extlibs/res/ResourceIds.h"
#include "platform/ProgramFolder.h"

#include <cstdio>
#include <string_view>
#include <unordered_map>

namespace zy {

namespace {

// The printf conversions each string id of the id header takes.
const std::unordered_map<std::int32_t, std::string_view>& ExpectedConversions() {
    // Filled once, on first use. Should an id be listed twice, emplace keeps the first entry.
    static const std::unordered_map<std::int32_t, std::string_view> conversions = [] {
        std::unordered_map<std::int32_t, std::string_view> map;
        for (const res::ResourceIdInfo& info : res::kStringIds)
            map.emplace(info.id, info.conversions);
        return map;
    }();
    return conversions;
}

} // namespace

std::string LanguageLibrary::FileName(std::uint16_t languageCode) {
    char name[32];
    // Pads to four lower-case hex digits: 0x0409 gives "libres0409.so".
    std::snprintf(name, sizeof name, "libres%04x.so", static_cast<unsigned>(languageCode));
    return name;
}

bool LanguageLibrary::Load(const std::string& fileName) {
    // Only a bare name is taken, so the path built below stays directly in the program folder.
    if (fileName.empty() || fileName.find('/') != std::string::npos || fileName == "." || fileName == "..") {
        // Unload clears m_error, so the message has to be set after it.
        Unload();
        m_error = "not a file name: " + fileName;
        return false;
    }
    return LoadPath(platform::ProgramFolder() / fileName);
}

bool LanguageLibrary::LoadPath(const std::filesystem::path& path) {
    // The previous library goes first, so a failed load leaves no language at all rather than the
    // old one.
    Unload();
    platform::DynamicLibrary library;
    if (!library.LoadPath(path)) {
        m_error = library.Error();
        return false;
    }
    const auto version =
        reinterpret_cast<ZyRes_GetInterfaceVersion_Fn>(library.Symbol("ZyRes_GetInterfaceVersion"));
    const auto language = reinterpret_cast<ZyRes_GetLanguage_Fn>(library.Symbol("ZyRes_GetLanguage"));
    const auto getString = reinterpret_cast<ZyRes_GetString_Fn>(library.Symbol("ZyRes_GetString"));
    const auto getMenu = reinterpret_cast<ZyRes_GetMenu_Fn>(library.Symbol("ZyRes_GetMenu"));
    if (version == nullptr || language == nullptr || getString == nullptr || getMenu == nullptr) {
        m_error = path.string() + ": not a language library";
        return false;
    }
    // Compared before the other functions are called, since their signatures are only agreed for
    // this interface version.
    if (version() != ZYRES_INTERFACE_VERSION) {
        m_error = path.string() + ": language library of interface version " + std::to_string(version());
        return false;
    }
    m_library = std::move(library);
    m_language = static_cast<std::uint16_t>(language());
    m_getString = getString;
    m_getMenu = getMenu;
    return true;
}

void LanguageLibrary::Unload() {
    // The pointers lead into the library's code and must not outlive it.
    m_getString = nullptr;
    m_getMenu = nullptr;
    m_language = 0;
    m_error.clear();
    m_library.Unload();
}

std::optional<std::string> LanguageLibrary::String(std::int32_t id) const {
    if (m_getString == nullptr) return std::nullopt;
    const char* text = m_getString(id);
    if (text == nullptr || *text == '\0') return std::nullopt;
    std::string value(text);
    if (!IsValidUtf8(value)) return std::nullopt;
    // An id the header does not list is used without arguments.
    const auto& expected = ExpectedConversions();
    const auto it = expected.find(id);
    const std::string_view wanted = it != expected.end() ? it->second : std::string_view();
    // The text may be used as a printf format, where conversions that differ from the arguments
    // passed are undefined behaviour. A translation must therefore match the header's conversions
    // exactly.
    const std::optional<std::string> conversions = res::PrintfConversions(value);
    if (!conversions || *conversions != wanted) return std::nullopt;
    return value;
}

std::optional<MenuDescription> LanguageLibrary::Menu(std::int32_t id) const {
    if (m_getMenu == nullptr) return std::nullopt;
    std::int32_t count = 0;
    // An unknown menu may leave a null pointer or a count of 0; BuildMenuDescription turns either
    // into no value.
    const ZyResMenuEntry* entries = m_getMenu(id, &count);
    return BuildMenuDescription(entries, count);
}

} // namespace zy
