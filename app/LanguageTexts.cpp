/*
 * Looks up texts and menus through three functions exported by a loaded library. Attach resolves
 * them and keeps the library only when all are present and the version fits; String and Menu
 * return nothing while none are held. A menu arrives as a flat array with levels, which Menu
 * rebuilds into a tree.
 */
#include "app/LanguageTexts.h"

#include <vector>

namespace zy {

namespace {
constexpr std::int32_t InterfaceVersion = 1;
constexpr std::int32_t EntryPopup = 1;
constexpr std::int32_t EntryItem = 2;
constexpr std::int32_t EntrySeparator = 3;
} // namespace

bool LanguageTexts::Attach(platform::DynamicLibrary library) {
    // What was held goes first, so a refused library leaves the object empty rather than on the
    // previous one.
    Release();
    using GetVersion = std::int32_t (*)();
    auto version = reinterpret_cast<GetVersion>(library.Symbol("ZyRes_GetInterfaceVersion"));
    auto getString = reinterpret_cast<GetString>(library.Symbol("ZyRes_GetString"));
    auto getMenu = reinterpret_cast<GetMenu>(library.Symbol("ZyRes_GetMenu"));
    if (version == nullptr || version() != InterfaceVersion || getString == nullptr || getMenu == nullptr)
        return false;
    m_library = std::move(library);
    m_getString = getString;
    m_getMenu = getMenu;
    return true;
}

void LanguageTexts::Release() {
    // The pointers lead into the library, so they are cleared before it is unloaded.
    m_getString = nullptr;
    m_getMenu = nullptr;
    m_library.Unload();
}

std::optional<std::string> LanguageTexts::String(int id) const {
    if (m_getString == nullptr) return std::nullopt;
    const char* text = m_getString(id);
    if (text == nullptr) return std::nullopt;
    return std::string(text);
}

std::optional<MenuSpec> LanguageTexts::Menu(int id) const {
    if (m_getMenu == nullptr) return std::nullopt;
    std::int32_t count = 0;
    const MenuEntry* entries = m_getMenu(id, &count);
    if (entries == nullptr || count <= 0) return std::nullopt;
    MenuSpec root;
    root.kind = MenuSpec::Kind::Popup;
    // The open pop-up of every level; an entry deeper than one below the last is refused.
    std::vector<MenuSpec*> open{&root};
    for (std::int32_t i = 0; i < count; ++i) {
        const MenuEntry& e = entries[i];
        if (e.level < 0 || static_cast<std::size_t>(e.level) >= open.size()) return std::nullopt;
        // Closes the pop-ups deeper than this entry. This must come before the push_back below,
        // which may move the siblings and leave pointers to them dangling. Levels 0 (pop-up), 1
        // (item), 0 (pop-up) cut the list to 1, 2 and 1; a level 2 right after that item would be
        // refused.
        open.resize(static_cast<std::size_t>(e.level) + 1);
        MenuSpec node;
        node.text = e.text != nullptr ? e.text : "";
        node.command = e.command;
        if (e.kind == EntryPopup)
            node.kind = MenuSpec::Kind::Popup;
        else if (e.kind == EntryItem)
            node.kind = MenuSpec::Kind::Item;
        else if (e.kind == EntrySeparator)
            node.kind = MenuSpec::Kind::Separator;
        else
            return std::nullopt;
        std::vector<MenuSpec>& siblings = open.back()->children;
        siblings.push_back(std::move(node));
        if (siblings.back().kind == MenuSpec::Kind::Popup) open.push_back(&siblings.back());
    }
    return root;
}

} // namespace zy
