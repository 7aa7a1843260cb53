#include "app/core/ValueFormat.h"
#include "app/core/DpiScale.h"
#include "app/core/InstrumentError.h"
#include "app/core/StartupChecks.h"
#include "app/core/UserMessages.h"
#include "shared/PixelSentinels.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

TEST(FormatQuantityValue, DecimalsSentinelsAndNegativeZero) {
    // The decimal separator of printf-style formatting follows LC_NUMERIC; under a locale with a
    // comma the texts below would not match.
    std::setlocale(LC_NUMERIC, "C");
    zy::DataOutputSettings settings;
    // The index is the quantity type, the same number the table below passes first.
    settings.decimals[8] = 0;
    settings.decimals[0] = -1; // clamped to 0
    settings.decimals[1] = 40; // clamped to 15
    struct Case {
        unsigned type;
        float value;
        const char* text;
    };
    // -0.001 with two decimals would print as "-0.00", so the sign is dropped when nothing but
    // zeros remains; -0.006 rounds to -0.01 and keeps it. Type 1000 lies far past the settings and
    // must take the fallback instead of being used as an index.
    const Case cases[] = {
        {3, -0.001f, "0.00"},
        {3, -0.006f, "-0.01"},
        {3, 12.345678f, "12.35"},
        {4, 0.31271f, "0.3127"},
        {8, 6503.6f, "6504"},
        {8, -0.4f, "0"},
        {15, 1.0f, "1.00"}, // an unknown type formats with 2 decimals
        {1000, 2.5f, "2.50"},
        {0, 7.6f, "8"},
        {1, 0.5f, "0.500000000000000"},
        {3, zy::UnderRangeValue, "----"},
        {3, zy::ErrorValue, "----"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.text, zy::FormatQuantityValue(c.type, c.value, settings));
    }
    // The over-range sentinel prints as the number it is.
    const std::string over = zy::FormatQuantityValue(3, zy::OverRangeValue, settings);
    // Only the sign and the two decimals are checked, so the test does not depend on the
    // sentinel's exact digits.
    EXPECT_EQ('-', over.front());
    EXPECT_EQ(".00", over.substr(over.size() - 3));
    EXPECT_EQ("%.0f", zy::GetQuantityFormat(8, settings));
    EXPECT_EQ("%.2f", zy::GetQuantityFormat(15, settings));
}

// Keeps the boxes in order instead of showing them. Text() builds a string from the id, so a test
// can tell which table entry a message came from.
class RecordingMessages : public zy::UserMessages {
public:
    struct Box {
        int id;
        std::string text;
        zy::MessageIcon icon;
    };
    std::optional<std::string> Text(int id) override { return "text " + std::to_string(id); }
    zy::MessageAnswer Show(int id, const std::string& text, zy::MessageIcon icon,
                           zy::MessageButtons) override {
        boxes.push_back({id, text, icon});
        return zy::MessageAnswer::Ok;
    }
    std::vector<Box> boxes;
};

// Every failure is told: the table's text, else the generic instrument error (5001); only success
// and the table's silent rows show nothing.
TEST(InstrumentError, TableDecidesWhichStringIsShown) {
    struct Case {
        int code;
        int stringId; // -1: no row, or a silent one
        int shown;    // -1: nothing shown
    };
    // -1200 and -1502 have silent rows and 1 is success; 0, 2, 3, 5, -1600 and -9999 have no row
    // and fall back to 5001.
    const Case cases[] = {{-1, 5001, 5001},    {-1001, 5002, 5002}, {-1050, 992, 992},   {-1200, -1, -1},
                          {-1301, 126, 126},   {-1401, 5009, 5009}, {-1502, -1, -1},     {-1503, 994, 994},
                          {-5010, 5011, 5011}, {-5150, 5014, 5014}, {-5300, 5001, 5001}, {-1600, -1, 5001},
                          {-9999, -1, 5001},   {1, -1, -1},         {0, -1, 5001},       {2, -1, 5001},
                          {3, -1, 5001},       {5, -1, 5001}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // -1 here does not tell a silent row from a missing one; ShowError below does tell them
        // apart.
        EXPECT_EQ(c.stringId, zy::InstrumentErrorStringId(c.code));
        RecordingMessages messages;
        zy::InstrumentError(messages).ShowError(c.code);
        if (c.shown < 0) {
            EXPECT_TRUE(messages.boxes.empty());
        } else {
            // ASSERT, because the next lines index boxes[0].
            ASSERT_EQ(1u, messages.boxes.size());
            EXPECT_EQ(c.shown, messages.boxes[0].id);
            EXPECT_EQ("text " + std::to_string(c.shown), messages.boxes[0].text);
        }
    }
}

TEST(InstrumentError, InternalErrorBox) {
    RecordingMessages messages;
    // The return value is 1 whether or not a box appears: 6 and 0 stay quiet, 4 is shown.
    EXPECT_EQ(1, zy::ShowInternalError(messages, 6));
    EXPECT_EQ(1, zy::ShowInternalError(messages, 0));
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(1, zy::ShowInternalError(messages, 4));
    ASSERT_EQ(1u, messages.boxes.size());
    // No "text " in front: this wording does not come from the message table.
    EXPECT_EQ("An internal error occurred. (4)", messages.boxes[0].text);
    EXPECT_EQ(zy::MessageIcon::Warning, messages.boxes[0].icon);
}

TEST(ScaleByDpi, ScalesFrom96AndTruncatesTowardZero) {
    // -11 * 120 / 96 is -13.75, cut to -13 and not rounded to -14. As static_asserts these checks
    // fail the build, not the run.
    static_assert(zy::ScaleByDpi(-11, 120) == -13);
    // Below 96 DPI the size is kept, otherwise this would be -8; a DPI of 0 likewise leaves 330 as
    // it is.
    static_assert(zy::ScaleByDpi(-11, 72) == -11);
    static_assert(zy::ScaleByDpi(570, 144) == 855);
    static_assert(zy::ScaleByDpi(-10, 96) == -10);
    static_assert(zy::ScaleByDpi(330, 0) == 330);
    SUCCEED();
}

// Shared with the callback, which has no other way to report back; the counter is reset before
// use.
int g_calls = 0;
std::string g_lastPath;
int RecordPath(const char* path) {
    ++g_calls;
    g_lastPath = path;
    return 1;
}

TEST(StartupChecks, ProjectExtensionAndSdkPathCalls) {
    EXPECT_TRUE(zy::HasProjectFileExtension("/a/b.pzy"));
    EXPECT_TRUE(zy::HasProjectFileExtension(".pzy"));
    // The comparison is case-sensitive and exact to the last character, so a trailing space fails
    // as well.
    EXPECT_FALSE(zy::HasProjectFileExtension("x.PZY"));
    EXPECT_FALSE(zy::HasProjectFileExtension("x.pzy "));
    EXPECT_FALSE(zy::HasProjectFileExtension("pzy"));

    g_calls = 0;
    EXPECT_EQ(-1600, zy::CallSdkWithPath("", RecordPath));
    // 259 characters are the most that pass. An empty or longer path yields -1600 without the
    // callback being run, as the unchanged counter shows.
    EXPECT_EQ(-1600, zy::CallSdkWithPath(std::string(260, 'a'), RecordPath));
    EXPECT_EQ(0, g_calls);
    EXPECT_EQ(1, zy::CallSdkWithPath(std::string(259, 'a'), RecordPath));
    EXPECT_EQ(1, g_calls);
    // The non-ASCII path has to arrive with its UTF-8 bytes unchanged.
    EXPECT_EQ(1, zy::CallSdkWithPath("/home/u/\xE6\xB8\xAC", RecordPath));
    EXPECT_EQ("/home/u/\xE6\xB8\xAC", g_lastPath);
    EXPECT_EQ("ZY-Q41w Ver.1.11.0000", zy::MakeVersionTitle("1.11.0000"));
}

} // namespace
