/*
 * Tests the rules under the edit box: which texts a filter accepts, how a refused change is
 * undone, how decimals are written and read with the user's separator, and how the frame picture
 * is fitted to a box. EditFilter judges a whole text, and EditTextState uses it to keep the last
 * accepted text and the caret to go back to. No control is created, so each rule is checked on
 * plain values.
 */
#include "app/controls/EditFilter.h"
#include "app/controls/EditTextState.h"
#include "app/controls/UserDecimal.h"
#include "app/controls/ZyEditBox.h"

#include <gtest/gtest.h>

namespace zy {
namespace {

using Settings = EditFilter::Settings;

// The settings are mode, decimal allowed, sign allowed and number of decimals, where -1 decimals
// means no limit and mode -1 lets everything through. The filter sees the text after every
// keystroke, so unfinished input such as an empty text, a lone minus or a lone separator must
// pass, or nobody could type "-12.34". With zero decimals the separator itself is still accepted,
// but no digit after it.
TEST(EditFilter, EveryRowOfTheTableUnderBothSeparators) {
    struct Case {
        Settings settings;
        const wchar_t* text; // '#' stands for the separator
        bool accepted;
    } cases[] = {
        {{-1, true, true, 2}, L"abc -1#2#3", true},
        {{-1, false, false, -1}, L"", true},
        // signed decimal with two decimals
        {{1, true, true, 2}, L"", true},
        {{1, true, true, 2}, L"-", true},
        {{1, true, true, 2}, L"#", true},
        {{1, true, true, 2}, L"-12#34", true},
        {{1, true, true, 2}, L"12#345", false},
        {{1, true, true, 2}, L"+1", false},
        {{1, true, true, 2}, L"1-", false},
        {{1, true, true, 2}, L"1#2#", false},
        {{1, true, true, 0}, L"12#", true},
        {{1, true, true, 0}, L"12#5", false},
        // unsigned decimal
        {{3, true, false, 1}, L"0#5", true},
        {{3, true, false, 1}, L"-0#5", false},
        {{3, true, false, -1}, L"0#12345", true},
        {{1, true, true, -1}, L"-#12345", true},
        // integers
        {{2, false, true, 3}, L"-42", true},
        {{2, false, true, 3}, L"4#2", false},
        {{2, false, false, -1}, L"42", true},
        {{2, false, false, -1}, L"-42", false},
        {{2, false, false, -1}, L"4 2", false},
    };
    for (wchar_t sep : {L'.', L','}) {
        const wchar_t other = sep == L'.' ? L',' : L'.';
        for (const Case& c : cases) {
            std::wstring text = c.text;
            for (wchar_t& ch : text)
                if (ch == L'#') ch = sep;
            EditFilter filter(c.settings, sep);
            EXPECT_EQ(filter.Accepts(text), c.accepted)
                << "separator " << char(sep) << " pattern "
                << std::string(filter.Pattern().begin(), filter.Pattern().end()) << " text "
                << std::string(text.begin(), text.end());
            // Free text has no separator rule, and a text without a separator would stay the same
            // after the swap, so both are left out. For the rest, "12.34" under '.' turns into
            // "12,34" and must be refused.
            if (c.settings.mode != -1 && text.find(sep) != std::wstring::npos) {
                for (wchar_t& ch : text)
                    if (ch == sep) ch = other;
                EXPECT_FALSE(filter.Accepts(text)) << "the other separator is refused";
            }
        }
    }
}

TEST(EditFilter, SeparatorIsTakenLiterally) {
    const Settings decimal{3, true, false, -1};
    // a letter would turn into a class escape (\d, \s) if escaped blindly
    EditFilter letter(decimal, L'd');
    EXPECT_TRUE(letter.Accepts(L"1d5"));
    EXPECT_FALSE(letter.Accepts(L"125x"));
    // Escaped blindly, the separator would become \s and match the blank.
    EXPECT_FALSE(EditFilter(decimal, L's').Accepts(L"1 5"));
    // Both ] and ^ have a meaning of their own inside a bracket expression, so they show whether
    // the separator is quoted in the pattern.
    EXPECT_TRUE(EditFilter(decimal, L']').Accepts(L"1]5"));
    EXPECT_TRUE(EditFilter(decimal, L'^').Accepts(L"1^5"));
    EXPECT_FALSE(EditFilter(decimal, L'.').Accepts(L"1x5")) << "a point is no wildcard";
    EXPECT_TRUE(EditFilter(decimal, 0).Accepts(L"1.5")) << "no separator from the locale: '.'";
}

TEST(EditTextState, RefusedChangeRestoresTextAndCaret) {
    EditTextState state;
    state.SetFilter(EditFilter({2, false, false, -1}, L'.'));
    ASSERT_TRUE(state.SetProgramText(L"1234"));
    // BeginEdit() notes the caret before the change, because by the time the new text arrives the
    // control has already moved it. A refusal hands back the old text with that caret, here 1234
    // and 2, for the caller to put back.
    state.BeginEdit(2);
    const auto refused = state.Change(L"12abc34"); // a paste at character 2
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(refused.text, L"1234");
    EXPECT_EQ(refused.caret, 2);
    state.BeginEdit(4);
    EXPECT_TRUE(state.Change(L"12345").accepted);
    EXPECT_EQ(state.Text(), L"12345");

    EXPECT_FALSE(state.SetProgramText(L"----")) << "the program's text goes through the filter";
    EXPECT_EQ(state.Text(), L"12345");
}

TEST(EditTextState, FreeTextIsNeverRefusedAndANewFilterDoesNotRecheck) {
    EditTextState state;
    EXPECT_TRUE(state.SetProgramText(L"any text, 1.2.3"));
    EXPECT_TRUE(state.Change(L"any text, 1.2.3 -").accepted);
    state.SetFilter(EditFilter({2, false, false, -1}, L'.'));
    EXPECT_EQ(state.Text(), L"any text, 1.2.3 -") << "kept until the next change";
    // The whole new text is judged, not just the added character, so text kept from before the
    // filter blocks further typing until it is replaced by something that fits, like the 7 below.
    EXPECT_FALSE(state.Change(L"any text, 1.2.3 -x").accepted);
    EXPECT_TRUE(state.Change(L"7").accepted);
}

TEST(UserDecimal, FormatsAndParsesWithTheUsersSeparator) {
    EXPECT_EQ(UserDecimal::SeparatorOf("C"), L'.');
    EXPECT_EQ(UserDecimal::SeparatorOf("de_DE.UTF-8"), L',') << "setup.sh generates de_DE";
    EXPECT_EQ(UserDecimal::SeparatorOf("no_SUCH.locale"), L'.');
    EXPECT_EQ(UserDecimal::Format("%.2f", 1.5, L','), "1,50");
    EXPECT_EQ(UserDecimal::Format("%.2f", -1234.5, L'.'), "-1234.50");
    EXPECT_EQ(UserDecimal::Format("%s", 1.5, L'.'), "1.5") << "a wrong format falls back to %g";
    // A doubled percent sign is literal text and does not count as a second conversion.
    EXPECT_EQ(UserDecimal::Format("%.1f%%", 12.34, L'.'), "12.3%");
    // Exactly one floating-point conversion is allowed, since only one double is passed to the
    // formatting; a second %f would read an argument that is not there, and %n would write through
    // one.
    EXPECT_FALSE(UserDecimal::IsFloatFormat("%f %f"));
    EXPECT_FALSE(UserDecimal::IsFloatFormat("%n"));
    double value = 7;
    EXPECT_TRUE(UserDecimal::Parse("-12,25", L',', value));
    EXPECT_DOUBLE_EQ(value, -12.25);
    // Each of these must fail as a whole: texts without a digit, a repeated separator, the point
    // when the user's separator is a comma, and an exponent. The 7 set before each call shows that
    // a failed parse leaves the caller's value alone.
    for (const char* bad : {"", "-", ",", "-,", "1,2,3", "1.5", "1e3"}) {
        value = 7;
        EXPECT_FALSE(UserDecimal::Parse(bad, L',', value)) << bad;
        EXPECT_EQ(value, 7);
    }
}

TEST(ZyEditBoxFrame, EdgesAndCornersComeFromThePicture) {
    // a 6 x 5 picture: corners 1..4, edges 5..8, inside 9
    wxImage frame(6, 5);
    // Later fills overwrite earlier ones, so the order matters: the inside first, then rows,
    // columns and finally the four corner pixels. All colours are grey, which is why reading red
    // alone is enough below.
    frame.SetRGB(wxRect(0, 0, 6, 5), 9, 9, 9);
    frame.SetRGB(wxRect(0, 0, 6, 1), 5, 5, 5);
    frame.SetRGB(wxRect(0, 4, 6, 1), 6, 6, 6);
    frame.SetRGB(wxRect(0, 0, 1, 5), 7, 7, 7);
    frame.SetRGB(wxRect(5, 0, 1, 5), 8, 8, 8);
    frame.SetRGB(0, 0, 1, 1, 1);
    frame.SetRGB(5, 0, 2, 2, 2);
    frame.SetRGB(0, 4, 3, 3, 3);
    frame.SetRGB(5, 4, 4, 4, 4);
    const wxImage box = ZyEditBox::ComposeFrame(frame, wxSize(40, 20));
    EXPECT_EQ(box.GetRed(0, 0), 1);
    EXPECT_EQ(box.GetRed(39, 0), 2);
    EXPECT_EQ(box.GetRed(0, 19), 3);
    EXPECT_EQ(box.GetRed(39, 19), 4);
    EXPECT_EQ(box.GetRed(1, 0), 5) << "the corner of the top row lies outside the box";
    EXPECT_EQ(box.GetRed(38, 19), 6);
    EXPECT_EQ(box.GetRed(0, 1), 7);
    EXPECT_EQ(box.GetRed(39, 18), 8);
    EXPECT_EQ(box.GetRed(20, 10), 9);
}

} // namespace
} // namespace zy
