// Every string id the program asks the language library for, by name (res::IDS_...) or by number
// (a literal or a constant passed to Text(), String(), Show() and their kin), has a text in each of
// the three languages: a missing one would show an empty box or a label with nothing before it.
#include "app/res/LanguageLibrary.h"

#include "extlibs/res/ResourceIds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
namespace res = zy::res;

// Where in the program's sources an id is asked for.
using Uses = std::map<int, std::set<std::string>>;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::map<std::string, int>& IdsByName() {
    static const std::map<std::string, int> ids = [] {
        std::map<std::string, int> byName;
        for (const res::ResourceIdInfo& info : res::kStringIds)
            byName[info.name] = info.id;
        return byName;
    }();
    return ids;
}

// A token as the call passes it: a number, res::IDS_NAME or a constant of the file; -1 when it is
// none of these (a variable).
int Resolve(const std::string& token, const std::map<std::string, std::string>& constants, int depth = 0) {
    if (token.empty() || depth > 3) return -1;
    if (std::isdigit(static_cast<unsigned char>(token[0]))) return std::stoi(token);
    if (token.rfind("res::", 0) == 0) {
        const auto found = IdsByName().find(token.substr(5));
        return found == IdsByName().end() ? -2 : found->second;
    }
    const auto constant = constants.find(token);
    return constant == constants.end() ? -1 : Resolve(constant->second, constants, depth + 1);
}

Uses IdsAskedFor(const fs::path& sources) {
    // constexpr int kName = 123; / constexpr int kName = res::IDS_NAME;
    static const std::regex constant(
        R"(constexpr\s+(?:int|unsigned|std::int32_t|std::uint32_t)\s+(k\w+)\s*=\s*(res::IDS_\w+|\d+)\s*;)");
    // the calls that take a string id first
    static const std::regex call(
        R"(\b(?:Text|String|StringOrEmpty|Show|ShowError|ShowFileError|ShowWarning|ShowMessage)\s*\(\s*)"
        R"((?:static_cast<\w+>\(|unsigned\()?\s*(res::IDS_\w+|k\w+|\d+)\b)");
    static const std::regex named(R"(res::(IDS_\w+))");
    Uses uses;
    for (const auto& entry : fs::recursive_directory_iterator(sources)) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) continue;
        const std::string text = ReadText(path);
        const std::string where = fs::relative(path, sources.parent_path()).string();
        std::map<std::string, std::string> constants;
        for (std::sregex_iterator it(text.begin(), text.end(), constant), end; it != end; ++it)
            constants[(*it)[1]] = (*it)[2];
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
            const int id = Resolve((*it)[1], constants);
            // 0 is the program's own text of a box; a variable is resolved where it is set
            if (id > 0) uses[id].insert(where);
        }
        for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it) {
            const auto found = IdsByName().find((*it)[1]);
            if (found != IdsByName().end()) uses[found->second].insert(where);
        }
    }
    return uses;
}

TEST(StringIdsInUse, EveryIdTheProgramAsksForHasATextInEachLanguage) {
    const Uses uses = IdsAskedFor(fs::path(ZY_SOURCE_DIR) / "app");
    // the scan finds what it is meant to find: names, constants and numbers
    ASSERT_GT(uses.size(), 300u);
    EXPECT_TRUE(uses.count(res::IDS_STATUS_READY));
    EXPECT_TRUE(uses.count(990)) << "the exposure check's constant";
    for (const std::uint16_t code : {0x0409, 0x0411, 0x0804}) {
        SCOPED_TRACE(code);
        zy::LanguageLibrary library;
        ASSERT_TRUE(library.Load(zy::LanguageLibrary::FileName(code))) << library.Error();
        for (const auto& [id, files] : uses) {
            const std::optional<std::string> text = library.String(id);
            EXPECT_TRUE(text.has_value() && !text->empty())
                << "string " << id << " asked for in " << *files.begin() << " has no text";
        }
    }
}

} // namespace
