// The three language libraries through their C interface, against the generated id header.

#include "extlibs/res/PrintfConversions.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/ZyLanguageResource.h"
#include "platform/DynamicLibrary.h"
#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// One row of the test parameters: a library's file name, taken relative to the program folder, and
// the language id it has to report.
struct Library {
    const char* file;
    std::int32_t language;
};

// Each TEST_P below runs once per row, so a further language needs its row here and nothing else
// in the tests.
constexpr Library kLibraries[] = {
    {"libres0409.so", 0x0409}, {"libres0411.so", 0x0411}, {"libres0804.so", 0x0804}};

// Loads the library of the current row afresh for each test and looks up its four C functions. The
// pointers lead into the loaded library, so they are of use only while m_library keeps it loaded.
class LanguageLibraries : public ::testing::TestWithParam<Library> {
protected:
    void SetUp() override {
        // The asserts are fatal: when one fails in SetUp, GoogleTest skips the test body. That is
        // why the tests call the four pointers without checking them again.
        ASSERT_TRUE(m_library.LoadPath(zy::platform::ProgramFolder() / GetParam().file)) << m_library.Error();
        m_version =
            reinterpret_cast<ZyRes_GetInterfaceVersion_Fn>(m_library.Symbol("ZyRes_GetInterfaceVersion"));
        m_language = reinterpret_cast<ZyRes_GetLanguage_Fn>(m_library.Symbol("ZyRes_GetLanguage"));
        m_string = reinterpret_cast<ZyRes_GetString_Fn>(m_library.Symbol("ZyRes_GetString"));
        m_menu = reinterpret_cast<ZyRes_GetMenu_Fn>(m_library.Symbol("ZyRes_GetMenu"));
        ASSERT_NE(m_version, nullptr);
        ASSERT_NE(m_language, nullptr);
        ASSERT_NE(m_string, nullptr);
        ASSERT_NE(m_menu, nullptr);
    }

    zy::platform::DynamicLibrary m_library;
    ZyRes_GetInterfaceVersion_Fn m_version = nullptr;
    ZyRes_GetLanguage_Fn m_language = nullptr;
    ZyRes_GetString_Fn m_string = nullptr;
    ZyRes_GetMenu_Fn m_menu = nullptr;
};

TEST_P(LanguageLibraries, AnswerTheirLanguageAndInterfaceVersion) {
    EXPECT_EQ(m_version(), ZYRES_INTERFACE_VERSION);
    EXPECT_EQ(m_language(), GetParam().language);
}

TEST_P(LanguageLibraries, EveryStringIdHasATextWithItsPrintfConversions) {
    for (const zy::res::ResourceIdInfo& id : zy::res::kStringIds) {
        SCOPED_TRACE(id.name);
        const char* text = m_string(id.id);
        // This has to be fatal, since building a std::string from a null pointer in the next line
        // is undefined.
        ASSERT_NE(text, nullptr);
        EXPECT_NE(std::string(text), "");
        // A malformed format gives nullopt, which never equals the wrapped expected text. So a
        // lone percent sign fails here even for an id that takes no arguments, and so does a
        // translation that puts %d before %s where the id says "s d".
        EXPECT_EQ(zy::res::PrintfConversions(text), std::optional<std::string>(id.conversions));
    }
}

TEST_P(LanguageLibraries, UnknownIdsGiveNone) {
    // The id table takes neither 0 nor anything from 65536 up. 70000 also shows that an id is not
    // cut to 16 bits, which would turn it into 4464.
    for (std::int32_t id : {0, -1, 11, 65535, 70000}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(m_string(id), nullptr);
        // Starts at 7 so that the 0 expected below can only come from the library writing it.
        std::int32_t count = 7;
        EXPECT_EQ(m_menu(id, &count), nullptr);
        EXPECT_EQ(count, 0);
    }
    // A string id is no menu id and the other way round.
    std::int32_t count = 0;
    EXPECT_EQ(m_menu(zy::res::IDS_OK, &count), nullptr);
    EXPECT_EQ(m_string(zy::res::IDR_PROJECT), nullptr);
}

// The program builds the same menus in every language: only the texts differ.
struct MenuShape {
    // The fields that must agree between languages. The text is left out on purpose, and the
    // defaulted comparison is what lets whole vectors be compared.
    std::int32_t level;
    std::int32_t kind;
    std::int32_t command;
    bool operator==(const MenuShape&) const = default;
};

// Copies a menu's entries without their texts and checks the texts and the reserved field on the
// way. It returns a value, so it can use only the non-fatal EXPECT checks; an unknown id gives an
// empty shape.
std::vector<MenuShape> ShapeOf(ZyRes_GetMenu_Fn getMenu, std::int32_t id) {
    std::int32_t count = 0;
    const ZyResMenuEntry* entries = getMenu(id, &count);
    std::vector<MenuShape> shape;
    for (std::int32_t i = 0; entries != nullptr && i < count; ++i) {
        shape.push_back({entries[i].level, entries[i].kind, entries[i].command});
        EXPECT_NE(entries[i].text, nullptr);
        EXPECT_EQ(entries[i].reserved, 0);
        // A separator may have an empty text, but not a null one; pop-ups and items need a visible
        // text.
        if (entries[i].kind != ZYRES_MENU_SEPARATOR) {
            EXPECT_STRNE(entries[i].text, "");
        }
    }
    return shape;
}

TEST_P(LanguageLibraries, EveryMenuIdHasTheEnglishMenusShape) {
    zy::platform::DynamicLibrary english;
    // For the English row this compares the library with itself, so there only the checks on
    // emptiness and on the entries can fail.
    ASSERT_TRUE(english.LoadPath(zy::platform::ProgramFolder() / "libres0409.so"));
    const auto englishMenu = reinterpret_cast<ZyRes_GetMenu_Fn>(english.Symbol("ZyRes_GetMenu"));
    for (const zy::res::ResourceIdInfo& id : zy::res::kMenuIds) {
        SCOPED_TRACE(id.name);
        const std::vector<MenuShape> shape = ShapeOf(m_menu, id.id);
        // Two missing menus would compare as equal, so an empty shape has to fail on its own.
        EXPECT_FALSE(shape.empty());
        EXPECT_EQ(shape, ShapeOf(englishMenu, id.id));
    }
}

TEST(LanguageLibraryMenus, MainMenusHoldEveryFrameCommand) {
    zy::platform::DynamicLibrary english;
    ASSERT_TRUE(english.LoadPath(zy::platform::ProgramFolder() / "libres0409.so"));
    const auto getMenu = reinterpret_cast<ZyRes_GetMenu_Fn>(english.Symbol("ZyRes_GetMenu"));
    std::vector<std::int32_t> commands;
    // Only items count; the command field of pop-ups and separators is passed over.
    for (const MenuShape& entry : ShapeOf(getMenu, zy::res::IDR_PROJECT))
        if (entry.kind == ZYRES_MENU_ITEM) commands.push_back(entry.command);
    // New, open, close, save, save as, legacy import, recent files, exit, the view toggles, the
    // instrument and measurement commands, data output, mura, options, windows, manuals and About.
    for (std::int32_t command :
         {57600, 57601, 57602, 57603, 57604, 32796, 57616, 57665, 59392, 32822, 32820, 32821, 32819,
          32800, 32801, 32802, 32806, 32804, 32803, 32870, 908,   32869, 32825, 32799, 32780, 57664}) {
        SCOPED_TRACE(command);
        // A count of 0 means a lost command and 2 a command listed twice; both fail.
        EXPECT_EQ(std::count(commands.begin(), commands.end(), command), 1);
    }
}

// The measurement's progress names each frame by the number the instrument reports it with: 0 the
// Y filter, 1 and 4 the dark frames, 2 the X filter, 3 the Z filter.
TEST(LanguageLibraryTexts, EachFrameOfTheMeasurementIsNamedByItsNumber) {
    zy::platform::DynamicLibrary english;
    ASSERT_TRUE(english.LoadPath(zy::platform::ProgramFolder() / "libres0409.so"));
    const auto getString = reinterpret_cast<ZyRes_GetString_Fn>(english.Symbol("ZyRes_GetString"));
    // Four texts serve five frame numbers, because both dark frames share one.
    const std::pair<unsigned, const char*> frames[] = {
        {869, "Y filter"}, {870, "dark frame"}, {101, "X filter"}, {102, "Z filter"}};
    for (const auto& [id, content] : frames) {
        SCOPED_TRACE(id);
        const char* text = getString(id);
        ASSERT_NE(text, nullptr);
        // Looks for the name anywhere in the text, so the wording around it may change freely.
        EXPECT_NE(std::string(text).find(content), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(All, LanguageLibraries, ::testing::ValuesIn(kLibraries),
                         [](const ::testing::TestParamInfo<Library>& info) {
                             // Leaves out "lib" and the ending: "libres0409.so" gives "res0409".
                             // GoogleTest allows only letters, digits and underscores here, so the
                             // dot must not get in.
                             return std::string(info.param.file).substr(3, 7);
                         });

} // namespace
