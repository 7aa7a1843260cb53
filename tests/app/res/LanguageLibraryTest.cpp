#include "app/res/LanguageLibrary.h"

#include "extlibs/res/ResourceIds.h"

#include <gtest/gtest.h>

namespace {

using zy::LanguageLibrary;
using zy::MenuDescription;
using zy::MenuNode;
namespace res = zy::res;

TEST(LanguageLibrary, FileNameOfALanguageCode) {
    const std::pair<std::uint16_t, const char*> cases[] = {{0x0409, "libres0409.so"},
                                                           {0x0411, "libres0411.so"},
                                                           {0x0804, "libres0804.so"},
                                                           {0, "libres0000.so"},
                                                           {0xabcd, "libresabcd.so"}};
    for (const auto& [code, name] : cases)
        EXPECT_EQ(LanguageLibrary::FileName(code), name);
}

struct Language {
    std::uint16_t code;
    const char* ready;
    const char* firstMenu;
};

constexpr Language kLanguages[] = {
    {0x0409, "Ready", "&File"}, {0x0411, "準備完了", "ファイル(&F)"}, {0x0804, "就绪", "文件(&F)"}};

TEST(LanguageLibrary, AnswersEveryIdOfTheHeaderInEachLanguage) {
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.code);
        LanguageLibrary library;
        ASSERT_TRUE(library.Load(LanguageLibrary::FileName(language.code))) << library.Error();
        EXPECT_EQ(library.LanguageCode(), language.code);
        EXPECT_EQ(library.String(res::IDS_STATUS_READY), language.ready);
        for (const res::ResourceIdInfo& id : res::kStringIds) {
            SCOPED_TRACE(id.name);
            const std::optional<std::string> text = library.String(id.id);
            ASSERT_TRUE(text.has_value());
            EXPECT_FALSE(text->empty());
        }
        for (const res::ResourceIdInfo& id : res::kMenuIds) {
            SCOPED_TRACE(id.name);
            const std::optional<MenuDescription> menu = library.Menu(id.id);
            ASSERT_TRUE(menu.has_value());
            EXPECT_FALSE(menu->empty());
        }
        const std::optional<MenuDescription> menu = library.Menu(res::IDR_PROJECT);
        ASSERT_TRUE(menu.has_value());
        ASSERT_EQ(menu->size(), 8u);
        EXPECT_EQ(menu->front().text, language.firstMenu);
        EXPECT_EQ(menu->front().children.front().command, 57600);
    }
}

// One thing, one word: a screen that mixes two spellings or two terms for the same thing reads as two
// different things.
TEST(LanguageLibrary, EachLanguageNamesAThingOneWay) {
    const std::pair<std::uint16_t, const char*> cases[] = {
        {0x0409, "olour"}, // the tables spell it "color", as "Color Analyzer"
        {0x0411, "露出"},  // exposure is 露光 on the buttons and progress
    };
    for (const auto& [code, stray] : cases) {
        SCOPED_TRACE(code);
        LanguageLibrary library;
        ASSERT_TRUE(library.Load(LanguageLibrary::FileName(code))) << library.Error();
        for (const res::ResourceIdInfo& id : res::kStringIds)
            EXPECT_EQ(library.StringOrEmpty(id.id).find(stray), std::string::npos) << id.name;
    }
}

// The number column of every list shares one heading: the spot list beside the range list in one
// dialog, the marks and lines lists beside the spot list in another.
TEST(LanguageLibrary, NumberColumnsShareOneHeading) {
    for (const std::uint16_t code : {0x0409, 0x0411, 0x0804}) {
        SCOPED_TRACE(code);
        LanguageLibrary library;
        ASSERT_TRUE(library.Load(LanguageLibrary::FileName(code))) << library.Error();
        const std::string number = library.StringOrEmpty(res::IDS_GAMUT_NUMBER);
        EXPECT_FALSE(number.empty());
        for (const int id : {res::IDS_MARK_COL_NUMBER, res::IDS_LINE_COL_NUMBER, res::IDS_GRAPH_NUMBER_ALONE})
            EXPECT_EQ(library.StringOrEmpty(id), number) << id;
    }
}

TEST(LanguageLibrary, ALibraryMissingAnIdGivesNone) {
    LanguageLibrary library;
    ASSERT_TRUE(library.Load("libres_test_partial.so")) << library.Error();
    EXPECT_EQ(library.String(res::IDS_OK), "OK");
    EXPECT_EQ(library.String(res::IDS_ERR_NO_DATA), std::nullopt);
    EXPECT_EQ(library.StringOrEmpty(res::IDS_ERR_NO_DATA), "");
    EXPECT_EQ(library.Menu(res::IDR_MAINFRAME), std::nullopt);
    EXPECT_EQ(library.String(0), std::nullopt);
    EXPECT_EQ(library.String(-1), std::nullopt);
}

TEST(LanguageLibrary, RefusesTextsThatAreNoSafeFormat) {
    LanguageLibrary library;
    ASSERT_TRUE(library.Load("libres_test_fake.so")) << library.Error();
    EXPECT_EQ(library.LanguageCode(), 0x0407);
    EXPECT_EQ(library.String(res::IDS_OK), "OK");
    EXPECT_EQ(library.String(res::IDS_MODEL), std::nullopt) << "a conversion its id does not take";
    EXPECT_EQ(library.String(res::IDS_STATUS_READY), std::nullopt) << "empty";
    EXPECT_EQ(library.String(res::IDS_APP_TITLE), std::nullopt) << "not UTF-8";
    EXPECT_EQ(library.String(7), "Seven") << "an id outside the header without conversions";
    EXPECT_EQ(library.String(8), std::nullopt) << "an id outside the header with a conversion";
}

TEST(LanguageLibrary, BuildsAMenuTreeAndRefusesEntriesThatFormNone) {
    LanguageLibrary library;
    ASSERT_TRUE(library.Load("libres_test_fake.so")) << library.Error();
    using Kind = MenuNode::Kind;
    const MenuDescription expected = {
        {Kind::Popup,
         0,
         "&File",
         {{Kind::Item, 57600, "&New\tCtrl+N", {}},
          {Kind::Separator, 0, "", {}},
          {Kind::Popup, 0, "More", {{Kind::Item, 32869, "Opt", {}}}}}},
        {Kind::Popup, 0, "&Help", {{Kind::Item, 57664, "About", {}}}},
    };
    EXPECT_EQ(library.Menu(1), expected);
    const std::pair<int, const char*> refused[] = {
        {2, "skipped level"},  {3, "item outside a pop-up"}, {4, "empty pop-up"},
        {5, "null text"},      {6, "unknown kind"},          {7, "item without command"},
        {8, "text not UTF-8"}, {9, "negative count"},        {10, "no such menu"},
    };
    for (const auto& [id, what] : refused)
        EXPECT_EQ(library.Menu(id), std::nullopt) << what;
}

TEST(LanguageLibrary, RefusesFilesThatAreNoLanguageLibraryOfThisInterface) {
    const std::pair<const char*, const char*> cases[] = {
        {"libres_test_version2.so", "another interface version"},
        {"libZyPlatform.so", "no language interface"},
        {"libres9999.so", "no such file"},
        {"", "empty name"},
        {"../bin/libres0409.so", "a path, not a file name"},
    };
    for (const auto& [file, what] : cases) {
        SCOPED_TRACE(what);
        LanguageLibrary library;
        EXPECT_FALSE(library.Load(file));
        EXPECT_FALSE(library.IsLoaded());
        EXPECT_FALSE(library.Error().empty());
        EXPECT_EQ(library.LanguageCode(), 0);
        EXPECT_EQ(library.String(res::IDS_OK), std::nullopt);
        EXPECT_EQ(library.Menu(res::IDR_MAINFRAME), std::nullopt);
    }
}

TEST(LanguageLibrary, AFailedLoadOrAnUnloadLeavesNoLibrary) {
    LanguageLibrary library;
    ASSERT_TRUE(library.Load("libres0411.so"));
    EXPECT_FALSE(library.Load("libres9999.so"));
    EXPECT_EQ(library.String(res::IDS_OK), std::nullopt);
    ASSERT_TRUE(library.Load("libres0804.so"));
    EXPECT_EQ(library.String(res::IDS_OK), "确定");
    library.Unload();
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.String(res::IDS_OK), std::nullopt);
}

} // namespace
