/*
 * Reads the id table and the language tables line by line and checks that a language table fits
 * the ids. Text is split into lines, a LineReader hands out the words of one line from left to
 * right, and small helpers judge names and numbers. A bad line adds a message to the caller's
 * error list and reading goes on, so one run can report many mistakes. What a parser returns may
 * therefore be incomplete once errors were added. CheckLanguageTable works on the results of both
 * parsers, so it comes last.
 */
#include "extlibs/res/compiler/ResourceTables.h"

#include "extlibs/res/PrintfConversions.h"
#include "extlibs/res/ZyLanguageResource.h"

#include <cctype>
#include <charconv>
#include <set>
#include <sstream>

namespace zy::res {

namespace {

// Reads the words and quoted texts of one line; '#' outside a quoted text starts a comment.
class LineReader {
public:
    explicit LineReader(std::string_view line) : m_line(line) {}

    // A comment counts as the end of the line. The position is left on the next word, so calling
    // this between reads loses nothing.
    bool AtEnd() {
        SkipSpace();
        return m_pos >= m_line.size() || m_line[m_pos] == '#';
    }
    bool NextIsQuote() {
        SkipSpace();
        return m_pos < m_line.size() && m_line[m_pos] == '"';
    }
    // Ends only at white space, so a '#' inside a word, as in "%#x", stays part of it. At the end
    // of the line the result is empty, which the callers' name and number checks reject.
    std::string Word() {
        SkipSpace();
        const std::size_t start = m_pos;
        while (m_pos < m_line.size() && !std::isspace(static_cast<unsigned char>(m_line[m_pos])))
            ++m_pos;
        return std::string(m_line.substr(start, m_pos - start));
    }
    // A text in double quotes with the escapes \" \\ \n \t; false when it is malformed.
    bool Quoted(std::string& out, std::string& error) {
        SkipSpace();
        out.clear();
        if (m_pos >= m_line.size() || m_line[m_pos] != '"') {
            error = "expected a text in double quotes";
            return false;
        }
        for (++m_pos; m_pos < m_line.size(); ++m_pos) {
            const char c = m_line[m_pos];
            if (c == '"') {
                ++m_pos;
                return true;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the last character leaves the loop and is reported as a missing
            // closing quote.
            if (++m_pos >= m_line.size()) break;
            switch (m_line[m_pos]) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            default:
                error = "unknown escape \\" + std::string(1, m_line[m_pos]);
                return false;
            }
        }
        error = "text without closing quote";
        return false;
    }

private:
    void SkipSpace() {
        while (m_pos < m_line.size() && std::isspace(static_cast<unsigned char>(m_line[m_pos])))
            ++m_pos;
    }
    std::string_view m_line;
    std::size_t m_pos = 0;
};

// Capitals, digits and '_' only, with no digit in front. As the keywords are in lower case, an id
// name can never be mistaken for "menu" or "language".
bool IsIdName(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name) {
        if (!(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) ||
              c == '_'))
            return false;
    }
    return true;
}

// Takes decimal or 0x numbers: "0x1F" gives 31. The whole word must be used up, so "12a" is
// refused, although value already holds 12 by then; callers must go by the result.
bool ParseNumber(const std::string& word, std::int32_t& value) {
    int base = 10;
    std::string_view digits = word;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    return ec == std::errc() && end == digits.data() + digits.size();
}

// Resource ids and command ids are 16-bit on the system whose resources these stand in for.
bool IsResourceNumber(std::int32_t value) {
    return value >= 1 && value <= 65535;
}

// Empty lines are kept, because the parsers take the line number from the index.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    // Editors may save UTF-8 with a byte-order mark.
    std::istringstream in(text.rfind("\xef\xbb\xbf", 0) == 0 ? text.substr(3) : text);
    for (std::string line; std::getline(in, line);) {
        // getline removes only the '\n', so a file with CRLF line ends leaves a '\r' on each line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string Where(const std::string& file, int line) {
    return file + ":" + std::to_string(line) + ": ";
}

} // namespace

// Each line is accepted whole or reported and dropped. The uniqueness checks come last, so a line
// rejected for its form does not reserve its name or number.
std::vector<ResourceId> ParseIdTable(const std::string& text, const std::string& file,
                                     std::vector<std::string>& errors) {
    std::vector<ResourceId> ids;
    std::set<std::string> names;
    // Keyed by kind as well, since strings and menus are looked up separately: string 100 and menu
    // 100 may both exist.
    std::set<std::pair<ResourceId::Kind, std::int32_t>> numbers;
    const std::vector<std::string> lines = Lines(text);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const int lineNo = static_cast<int>(n) + 1;
        LineReader reader(lines[n]);
        if (reader.AtEnd()) continue;
        ResourceId id;
        id.line = lineNo;
        const std::string kind = reader.Word();
        if (kind == "string") {
            id.kind = ResourceId::Kind::String;
        } else if (kind == "menu") {
            id.kind = ResourceId::Kind::Menu;
        } else {
            errors.push_back(Where(file, lineNo) + "expected 'string' or 'menu', found '" + kind + "'");
            continue;
        }
        id.name = reader.Word();
        const std::string number = reader.Word();
        if (!IsIdName(id.name)) {
            errors.push_back(Where(file, lineNo) + "bad id name '" + id.name + "'");
            continue;
        }
        if (!ParseNumber(number, id.id) || !IsResourceNumber(id.id)) {
            errors.push_back(Where(file, lineNo) + "bad id number '" + number + "' for " + id.name);
            continue;
        }
        // The words are joined without spaces, so "%d %s" becomes "%d%s" and yields the
        // conversions "d s". A '#' at the start of a word ends the list as a comment.
        std::string format;
        while (!reader.AtEnd())
            format += reader.Word();
        if (id.kind == ResourceId::Kind::Menu && !format.empty()) {
            errors.push_back(Where(file, lineNo) + "a menu takes no printf conversions");
            continue;
        }
        const std::optional<std::string> conversions = PrintfConversions(format);
        // Besides malformed conversions this refuses words that hold none: "abc" or "%%" gives an
        // empty list for a format that is not empty.
        if (!conversions || conversions->empty() != format.empty()) {
            errors.push_back(Where(file, lineNo) + "bad printf conversions '" + format + "' for " + id.name);
            continue;
        }
        id.conversions = *conversions;
        if (!names.insert(id.name).second) {
            errors.push_back(Where(file, lineNo) + "id name " + id.name + " given twice");
            continue;
        }
        if (!numbers.insert({id.kind, id.id}).second) {
            errors.push_back(Where(file, lineNo) + "id number " + number + " given twice");
            continue;
        }
        ids.push_back(id);
    }
    return ids;
}

// A line-by-line state machine: menuName tells whether a line belongs to a menu or to the top
// level, and level how deep in its pop-ups it lies. Lines with an error usually skip to the next
// one, so the check for trailing text at the bottom sees only lines that were otherwise read.
LanguageTable ParseLanguageTable(const std::string& text, const std::string& file,
                                 std::vector<std::string>& errors) {
    LanguageTable table;
    const std::vector<std::string> lines = Lines(text);
    std::string menuName;   // the menu being read, empty outside a menu
    std::int32_t level = 0; // pop-ups open in the current menu
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const int lineNo = static_cast<int>(n) + 1;
        LineReader reader(lines[n]);
        if (reader.AtEnd()) continue;
        const std::string word = reader.Word();
        std::string error;
        // Until its last "end", a menu claims every line, so a string id or "language" in here is
        // an error.
        if (!menuName.empty()) {
            std::vector<MenuLine>& menu = table.menus[menuName];
            MenuLine entry;
            entry.level = level;
            // Closes the innermost open thing: a pop-up while level is above 0, otherwise the
            // menu. For popup, item, end, end, level goes 0, 1, 1, 0, and the second "end" closes
            // the menu.
            if (word == "end") {
                if (level == 0)
                    menuName.clear();
                else
                    --level;
            } else if (word == "separator") {
                entry.kind = ZYRES_MENU_SEPARATOR;
                menu.push_back(entry);
            } else if (word == "popup" || word == "item") {
                entry.kind = word == "popup" ? ZYRES_MENU_POPUP : ZYRES_MENU_ITEM;
                if (entry.kind == ZYRES_MENU_ITEM) {
                    const std::string command = reader.Word();
                    if (!ParseNumber(command, entry.command) || !IsResourceNumber(entry.command)) {
                        errors.push_back(Where(file, lineNo) + "bad command id '" + command + "'");
                        continue;
                    }
                }
                if (!reader.Quoted(entry.text, error)) {
                    errors.push_back(Where(file, lineNo) + error);
                    continue;
                }
                // Reported, but the entry is still stored and a pop-up still opened, so that the
                // "end" lines that follow keep matching.
                if (entry.text.empty()) errors.push_back(Where(file, lineNo) + "empty menu text");
                menu.push_back(entry);
                // Raised only after the pop-up was stored with the outer level, which puts its
                // entries one level deeper than the pop-up itself.
                if (entry.kind == ZYRES_MENU_POPUP) ++level;
            } else {
                errors.push_back(Where(file, lineNo) + "expected popup, item, separator or end, found '" +
                                 word + "'");
                continue;
            }
        } else if (word == "language") {
            const std::string code = reader.Word();
            if (!ParseNumber(code, table.language) || !IsResourceNumber(table.language))
                errors.push_back(Where(file, lineNo) + "bad language code '" + code + "'");
        } else if (word == "menu") {
            menuName = reader.Word();
            level = 0;
            if (!IsIdName(menuName)) {
                errors.push_back(Where(file, lineNo) + "bad menu name '" + menuName + "'");
                // An empty menuName would mean that no menu is open, and the menu's lines would
                // then be misread as top-level ones. "?" keeps the menu open and cannot equal a
                // valid name.
                menuName = "?";
            }
            // Must come before the line below, which creates the entry. The lines of a repeated
            // menu are appended to the first one.
            if (table.menus.count(menuName) != 0)
                errors.push_back(Where(file, lineNo) + "menu " + menuName + " given twice");
            // Creates the menu even if no entry follows, so that CheckLanguageTable can report it
            // as empty.
            table.menus[menuName];
        } else if (IsIdName(word)) {
            std::string value;
            if (!reader.Quoted(value, error)) {
                errors.push_back(Where(file, lineNo) + error + " for " + word);
                continue;
            }
            // emplace leaves an existing text alone, so the first one stays when a name is
            // repeated.
            if (!table.strings.emplace(word, value).second)
                errors.push_back(Where(file, lineNo) + word + " given twice");
        } else {
            errors.push_back(Where(file, lineNo) + "expected a string id, 'menu' or 'language', found '" +
                             word + "'");
            continue;
        }
        if (!reader.AtEnd()) errors.push_back(Where(file, lineNo) + "unexpected text after the entry");
    }
    if (!menuName.empty()) errors.push_back(file + ": menu " + menuName + " has no end");
    // 0 is the starting value and not a valid code, so it shows that no usable code was read.
    if (table.language == 0) errors.push_back(file + ": no language code");
    return table;
}

// Starts from the table's names to find unknown or unfitting entries, then from the ids to find
// missing ones. The messages carry the file and the name but no line, as the table does not keep
// line numbers.
void CheckLanguageTable(const std::vector<ResourceId>& ids, const LanguageTable& table, bool partial,
                        const std::string& file, std::vector<std::string>& errors) {
    // Points into ids, which must not change while the map is in use.
    std::map<std::string, const ResourceId*> byName;
    for (const ResourceId& id : ids)
        byName[id.name] = &id;

    for (const auto& [name, text] : table.strings) {
        const auto it = byName.find(name);
        if (it == byName.end() || it->second->kind != ResourceId::Kind::String) {
            errors.push_back(file + ": " + name + " is not a string id");
            continue;
        }
        if (text.empty()) errors.push_back(file + ": " + name + " is empty");
        const std::optional<std::string> conversions = PrintfConversions(text);
        // The order counts as well: for an id with "d s", the text "%s: %d" gives "s d" and is
        // refused, since the program passes its arguments in a fixed order. "%i" in place of "%d"
        // passes, as both give "d".
        if (!conversions || *conversions != it->second->conversions)
            errors.push_back(file + ": " + name + " takes printf conversions \"" +
                             (conversions ? *conversions : std::string("(malformed)")) + "\", its id \"" +
                             it->second->conversions + "\"");
    }
    for (const auto& [name, menu] : table.menus) {
        const auto it = byName.find(name);
        if (it == byName.end() || it->second->kind != ResourceId::Kind::Menu) {
            errors.push_back(file + ": " + name + " is not a menu id");
            continue;
        }
        if (menu.empty()) errors.push_back(file + ": menu " + name + " is empty");
        for (std::size_t i = 0; i < menu.size(); ++i) {
            // Level 0 is reserved for pop-ups; this also catches a separator there.
            if (menu[i].level == 0 && menu[i].kind != ZYRES_MENU_POPUP)
                errors.push_back(file + ": menu " + name + " has an item outside a pop-up");
            // In the flat list a pop-up's first entry directly follows it at a deeper level. With
            // levels 0, 1, 0 the first pop-up has a child, and the last one, with nothing after
            // it, has none.
            const bool hasChild = i + 1 < menu.size() && menu[i + 1].level > menu[i].level;
            if (menu[i].kind == ZYRES_MENU_POPUP && !hasChild)
                errors.push_back(file + ": menu " + name + " has an empty pop-up \"" + menu[i].text + "\"");
        }
    }
    // A partial table may leave ids out, but what it does contain has passed the same checks as a
    // full one.
    if (partial) return;
    for (const ResourceId& id : ids) {
        // Looks in the map of the id's own kind, so a string id is not satisfied by a menu of the
        // same name.
        const bool present = id.kind == ResourceId::Kind::String ? table.strings.count(id.name) != 0
                                                                 : table.menus.count(id.name) != 0;
        if (!present) errors.push_back(file + ": no text for " + id.name);
    }
}

} // namespace zy::res
