#pragma once

#include "app/frame/MenuSpec.h"
#include "platform/DynamicLibrary.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zy {

// Texts and menus of the loaded language library, through its C interface.
class LanguageTexts {
public:
    // Takes over a loaded library; false (and nothing held) when it lacks the interface.
    bool Attach(platform::DynamicLibrary library);
    void Release();
    bool IsLoaded() const { return m_getString != nullptr; }

    std::optional<std::string> String(int id) const;
    std::optional<MenuSpec> Menu(int id) const;

private:
    struct MenuEntry {
        std::int32_t level;
        std::int32_t kind;
        std::int32_t command;
        std::int32_t reserved;
        const char* text;
    };
    using GetString = const char* (*)(std::int32_t);
    using GetMenu = const MenuEntry* (*)(std::int32_t, std::int32_t*);

    platform::DynamicLibrary m_library;
    GetString m_getString = nullptr;
    GetMenu m_getMenu = nullptr;
};

} // namespace zy
