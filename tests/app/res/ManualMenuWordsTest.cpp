// The software manual names the menus as the English menus show them: every path "Menu > Item" it
// gives is a pop-up of the English resource and an entry of that pop-up, and every text it quotes is a
// text of the resource (a button's or a check box's caption).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A text as the screen shows it: no mnemonic mark, no accelerator, no "..." of an entry that opens a
// window.
std::string Shown(std::string text) {
    if (const auto tab = text.find("\\t"); tab != std::string::npos) text.erase(tab);
    std::string shown;
    for (char c : text)
        if (c != '&') shown += c;
    if (shown.size() > 3 && shown.compare(shown.size() - 3, 3, "...") == 0) shown.erase(shown.size() - 3);
    return shown;
}

struct EnglishTexts {
    std::map<std::string, std::set<std::string>> entriesOfPopup; // every menu's pop-ups together
    std::set<std::string> texts;                                 // strings and menu texts
};

EnglishTexts ReadEnglishTexts(const fs::path& table) {
    EnglishTexts english;
    static const std::regex popup(R"(^\s*popup\s+"(.*)\"\s*$)");
    static const std::regex item(R"(^\s*item\s+\d+\s+"(.*)\"\s*$)");
    static const std::regex string(R"(^\s*IDS_\w+\s+"(.*)\"\s*$)");
    std::vector<std::string> open;
    std::istringstream lines(ReadText(table));
    std::string line;
    std::smatch m;
    while (std::getline(lines, line)) {
        if (std::regex_match(line, m, popup)) {
            const std::string text = Shown(m[1]);
            if (!open.empty()) english.entriesOfPopup[open.back()].insert(text);
            english.texts.insert(text);
            open.push_back(text);
        } else if (std::regex_match(line, m, item)) {
            const std::string text = Shown(m[1]);
            if (!open.empty()) english.entriesOfPopup[open.back()].insert(text);
            english.texts.insert(text);
        } else if (std::regex_match(line, m, string)) {
            english.texts.insert(Shown(m[1]));
        } else if (std::regex_match(line, std::regex(R"(^\s*end\s*$)")) && !open.empty()) {
            open.pop_back();
        }
    }
    return english;
}

// The manual's paragraphs, each on one line.
std::vector<std::string> Paragraphs(const std::string& manual) {
    std::vector<std::string> paragraphs(1);
    std::istringstream lines(manual);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#' || line[0] == '-') {
            if (!paragraphs.back().empty()) paragraphs.emplace_back();
            if (line.empty() || line[0] == '#') continue;
            line.erase(0, 1);
        }
        paragraphs.back() +=
            (paragraphs.back().empty() ? "" : " ") + line.substr(line.find_first_not_of(' '));
    }
    return paragraphs;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

std::string Joined(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i)
        text += (i == from ? "" : " ") + words[i];
    return text;
}

// The names before and after each " > " of a paragraph (quoted texts left out).
struct MenuPath {
    std::vector<std::string> before, after;
};

std::vector<MenuPath> MenuPaths(std::string paragraph) {
    static const std::regex quoted("\"[^\"]*\"");
    paragraph = std::regex_replace(paragraph, quoted, "\"\"");
    std::vector<MenuPath> paths;
    for (std::size_t at = paragraph.find(" > "); at != std::string::npos; at = paragraph.find(" > ", at + 3))
        if (const std::vector<std::string> before = Words(paragraph.substr(0, at));
            !before.empty() && std::any_of(before.back().begin(), before.back().end(),
                                           [](unsigned char c) { return std::isalpha(c) != 0; }))
            paths.push_back({before, Words(paragraph.substr(at + 3))}); // not the characters "< > :"
    return paths;
}

std::string Trimmed(std::string word) {
    while (!word.empty() && std::string("(").find(word.front()) != std::string::npos)
        word.erase(0, 1);
    while (!word.empty() && std::string(",.;:)").find(word.back()) != std::string::npos)
        word.pop_back();
    return word;
}

TEST(ManualMenuWords, EveryMenuPathAndQuotedTextIsTheEnglishScreensOwn) {
    const EnglishTexts english = ReadEnglishTexts(fs::path(ZY_SOURCE_DIR) / "extlibs/res/tables/res0409.txt");
    ASSERT_TRUE(english.entriesOfPopup.count("File")) << "the English table was not read";
    const std::string manual = ReadText(fs::path(ZY_SOURCE_DIR) / "docs/manual/software.txt");
    ASSERT_FALSE(manual.empty());
    int pathsSeen = 0, quotesSeen = 0;
    for (const std::string& paragraph : Paragraphs(manual)) {
        for (const MenuPath& path : MenuPaths(paragraph)) {
            ++pathsSeen;
            // the longest run of words before " > " that names a pop-up, then of words after it that
            // names one of its entries
            std::string popup;
            for (std::size_t n = std::min<std::size_t>(4, path.before.size()); n > 0 && popup.empty(); --n) {
                std::vector<std::string> words(path.before.end() - long(n), path.before.end());
                words.front() = Trimmed(words.front());
                if (english.entriesOfPopup.count(Joined(words, 0, n))) popup = Joined(words, 0, n);
            }
            const std::string context =
                Joined(path.before, path.before.size() - std::min<std::size_t>(4, path.before.size()),
                       path.before.size()) +
                " > " + Joined(path.after, 0, std::min<std::size_t>(5, path.after.size()));
            if (popup.empty()) {
                ADD_FAILURE() << "no menu of that name: " << context;
                continue;
            }
            bool entry = false;
            for (std::size_t n = std::min<std::size_t>(5, path.after.size()); n > 0 && !entry; --n) {
                std::vector<std::string> words(path.after.begin(), path.after.begin() + long(n));
                words.back() = Trimmed(words.back());
                entry = english.entriesOfPopup.at(popup).count(Joined(words, 0, n)) > 0;
            }
            EXPECT_TRUE(entry) << "no such entry of " << popup << ": " << context;
        }
        static const std::regex quoted("\"([^\"]+)\"");
        for (std::sregex_iterator it(paragraph.begin(), paragraph.end(), quoted), end; it != end; ++it) {
            ++quotesSeen;
            EXPECT_TRUE(english.texts.count(Shown((*it)[1]))) << "not a text of the screens: " << (*it)[1];
        }
    }
    EXPECT_GT(pathsSeen, 20);
    EXPECT_GT(quotesSeen, 3);
}

} // namespace
