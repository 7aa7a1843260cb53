#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zy::res {

// One line of the id table: "string NAME id [conversions...]" or "menu NAME id".
struct ResourceId {
    enum class Kind { String, Menu };
    Kind kind = Kind::String;
    std::string name;
    std::int32_t id = 0;
    std::string conversions; // as PrintfConversions gives them; strings only
    int line = 0;
};

struct MenuLine {
    std::int32_t level = 0;
    std::int32_t kind = 0; // ZYRES_MENU_*
    std::int32_t command = 0;
    std::string text;
};

// One language's table: its code, the texts by id name and the menus by id name.
struct LanguageTable {
    std::int32_t language = 0;
    std::map<std::string, std::string> strings;
    std::map<std::string, std::vector<MenuLine>> menus;
};

// Each parser appends "file:line: message" lines to errors and returns what it could read.
std::vector<ResourceId> ParseIdTable(const std::string& text, const std::string& file,
                                     std::vector<std::string>& errors);
LanguageTable ParseLanguageTable(const std::string& text, const std::string& file,
                                 std::vector<std::string>& errors);

// Checks a language table against the ids: every name known, every text's printf conversions those of
// its id, menus well formed, and (unless partial) every id present.
void CheckLanguageTable(const std::vector<ResourceId>& ids, const LanguageTable& table, bool partial,
                        const std::string& file, std::vector<std::string>& errors);

} // namespace zy::res
