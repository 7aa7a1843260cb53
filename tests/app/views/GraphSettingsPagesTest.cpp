/*
 * Drives the graph settings pages through their models, with plain calls standing in for the
 * dialog's boxes and lists. A test fills a page from a ViewDisplaySettings record, edits it, and
 * then checks texts, enable states, change reports or codes. Validate names the bad field and a
 * code, FixUp takes exactly that pair to repair the text, and Collect writes the page back into a
 * record. Typed text is held as it is until then, so a page can show a value that Validate
 * refuses. Parts that are switched off are neither validated nor stored.
 */
#include "app/views/ColorShiftPageModel.h"
#include "app/views/ContourPageModel.h"
#include "app/views/SpotPageModel.h"
#include "app/views/ToneSettingModel.h"
#include "app/views/ViewDisplaySettings.h"

#include <gtest/gtest.h>

namespace zy {
namespace {

// Counts the page's change reports (the dialog's Apply switch).
template <class Page> struct Reporting {
    Page page;
    int reports = 0;
    template <class... A>
    explicit Reporting(const ViewDisplaySettings& record, A&&... args) : page(std::forward<A>(args)...) {
        // The report is attached before Fill, so a test that expects zero reports also proves that
        // filling a page is not taken for an edit. The lambda holds this object's address; a
        // copied or moved Reporting would count into the old one.
        page.SetChangeReport([this] { ++reports; });
        page.Fill(record);
    }
};

// The stored limits equal the measured range, 5 to 20. Tests can therefore tell a change of the
// automatic switch from a change of the limit's value, and the tone interval is simply 15 divided
// by the tone count.
ViewDisplaySettings ToneRecord() {
    ViewDisplaySettings r;
    r.quantity = 3; // Lv, two decimals
    r.tones = 256;
    r.upperLimitAutomatic = 0;
    r.lowerLimitAutomatic = 0;
    r.upperLimit = 20.0f;
    r.lowerLimit = 5.0f;
    r.measuredMaximum = 20.0f;
    r.measuredMinimum = 5.0f;
    return r;
}

TEST(TonePage, ToneListAcceptsOnlyDigitsAndPreviewsUsableCounts) {
    Reporting<ToneSettingModel> t(ToneRecord());
    EXPECT_EQ(t.page.IntervalText(), "0.0586"); // 15 / 256
    // Row 6 stands for 4 tones, which makes the interval 15 / 4 = 3.75. Row 7 is refused at the
    // end of the test.
    EXPECT_TRUE(t.page.SelectTones(6));
    EXPECT_EQ(t.page.ToneText(), "4");
    EXPECT_EQ(t.page.PreviewCount(), 4);
    EXPECT_EQ(t.page.IntervalText(), "3.7500");
    EXPECT_EQ(t.reports, 1);
    // Text with a letter is refused outright and the old text stays, unlike 300 below, which is
    // taken as text although it is no usable count.
    EXPECT_FALSE(t.page.TypeTones("4a"));
    EXPECT_EQ(t.page.ToneText(), "4");
    EXPECT_TRUE(t.page.TypeTones("300"));
    EXPECT_EQ(t.page.PreviewCount(), 4); // the preview and the interval stay
    EXPECT_EQ(t.page.IntervalText(), "3.7500");
    EXPECT_TRUE(t.page.TypeTones(""));
    EXPECT_EQ(t.page.IntervalText(), "3.7500");
    // A usable count brings the interval back to life: 15 / 5 = 3.
    EXPECT_TRUE(t.page.TypeTones("5"));
    EXPECT_EQ(t.page.IntervalText(), "3.0000");
    EXPECT_FALSE(t.page.SelectTones(7));
}

// Code 10 means empty or unreadable text, 11 a tone count out of range, 12 an upper limit below
// the lower one and 13 equal limits. Equal limits pass when the measured range is itself a single
// value, as in the 7 and 7 row. Fields are 0 for tones, 1 for the upper and 2 for the lower limit.
TEST(TonePage, ValidationCodesAndFixUps) {
    struct Case {
        const char* tones;
        const char* upper;
        const char* lower;
        float measuredMax, measuredMin;
        int code, field;
        const char* tonesAfter;
    };
    // The last column shows the repair: an empty tone count becomes the minimum 2, while an
    // out-of-range one becomes 256, even when it was too small, as with 1. An error in a limit
    // leaves the 16 tones alone.
    const Case cases[] = {
        {"", "20.00", "5.00", 20, 5, 10, 0, "2"},    {"300", "20.00", "5.00", 20, 5, 11, 0, "256"},
        {"1", "20.00", "5.00", 20, 5, 11, 0, "256"}, {"16", "10", "10", 20, 5, 13, 1, "16"},
        {"16", "10", "10", 7, 7, 0, 0, "16"},        {"16", "5", "10", 20, 5, 12, 1, "16"},
        {"16", "", "10", 20, 5, 10, 1, "16"},        {"16", "10", "", 20, 5, 10, 2, "16"},
        {"16", "-", "1", 20, 5, 10, 1, "16"},        {"16", "1x", "1", 20, 5, 10, 1, "16"},
    };
    for (const Case& c : cases) {
        ViewDisplaySettings r = ToneRecord();
        r.measuredMaximum = c.measuredMax;
        r.measuredMinimum = c.measuredMin;
        Reporting<ToneSettingModel> t(r);
        t.page.TypeTones(c.tones);
        t.page.TypeLimit(true, c.upper);
        t.page.TypeLimit(false, c.lower);
        int field = -1;
        const int code = t.page.Validate(field);
        EXPECT_EQ(code, c.code) << c.tones << " " << c.upper << " " << c.lower;
        // FixUp needs the field that Validate has just set, so it runs only after a non-zero code.
        if (code != 0) {
            EXPECT_EQ(field, c.field) << c.tones << " " << c.upper << " " << c.lower;
            t.page.FixUp(field, code);
        }
        EXPECT_EQ(t.page.ToneText(), c.tonesAfter);
    }
}

TEST(TonePage, GridPitchOnlyCountsWhileNotAutomatic) {
    ViewDisplaySettings r = ToneRecord();
    r.gridPitchAutomatic = 0;
    r.gridPitch = 50;
    Reporting<ToneSettingModel> t(r);
    t.page.TypePitch("4");
    int field = 0;
    EXPECT_EQ(t.page.Validate(field), 23);
    EXPECT_EQ(field, 3);
    // checking the box puts the last accepted pitch back; nothing is stored
    t.page.SetPitchAutomatic(true);
    EXPECT_EQ(t.page.PitchText(), "50");
    // The same 4 that gave code 23 above passes now, because an automatic pitch is not checked.
    t.page.TypePitch("4");
    EXPECT_EQ(t.page.Validate(field), 0);
    // The copy starts with a pitch of 50, so finding 50 afterwards shows that Collect skipped the
    // typed 4 and wrote only the switch.
    ViewDisplaySettings out = r;
    t.page.Collect(out, nullptr);
    EXPECT_EQ(out.gridPitch, 50);
    EXPECT_EQ(out.gridPitchAutomatic, 1);
}

TEST(TonePage, RangeChangeCodes) {
    // Each run gets a fresh record and page, because Collect derives its result by comparing the
    // page with the record it is about to overwrite.
    auto run = [](auto&& edit) {
        ViewDisplaySettings r = ToneRecord();
        ToneSettingModel page;
        page.Fill(r);
        edit(page);
        return page.Collect(r, nullptr);
    };
    EXPECT_EQ(run([](ToneSettingModel&) {}), kRangeUnchanged);
    EXPECT_EQ(run([](ToneSettingModel& p) { p.TypeLimit(true, "18"); }), kRangeUpperChanged);
    // The first argument picks the limit, false for the lower one. The measured minimum is 5, just
    // like the stored limit, so the switch alone is enough to count as a change.
    EXPECT_EQ(run([](ToneSettingModel& p) { p.SetAutomatic(false, true); }), kRangeLowerChanged);
    EXPECT_EQ(run([](ToneSettingModel& p) {
                  p.TypeLimit(true, "18");
                  p.TypeLimit(false, "6");
              }),
              kRangeBothChanged);
}

// Reading the limit back from its text would store 19.99 and report a changed upper limit. A limit
// that was not typed into must keep its exact float, even after its box has been left, hence the
// exact comparison at the end.
TEST(TonePage, UntouchedLimitKeepsItsStoredDecimals) {
    ViewDisplaySettings r = ToneRecord();
    r.upperLimit = 19.987654f; // shown as "19.99"
    ToneSettingModel page;
    page.Fill(r);
    page.LeaveLimit(true);
    EXPECT_EQ(page.LimitText(true), "19.99");
    EXPECT_EQ(page.Collect(r, nullptr), kRangeUnchanged);
    EXPECT_EQ(r.upperLimit, 19.987654f);
}

// A report depends on whether the new value differs from the record, not on whether something was
// typed.
TEST(TonePage, ChangeReportsFollowTheRecord) {
    Reporting<ToneSettingModel> t(ToneRecord());
    t.page.TypeLimit(true, "20.00"); // the stored value again
    EXPECT_EQ(t.reports, 0);
    t.page.TypeLimit(true, "21");
    EXPECT_EQ(t.reports, 1);
    t.page.SetColor(ToneSettingModel::SwatchOver, 0x00FFFFFF); // the stored colour
    EXPECT_EQ(t.reports, 1);
}

TEST(TonePage, EnablesAndAutomaticBoxes) {
    ViewDisplaySettings r = ToneRecord();
    // One spot is too few for the number display, two are enough. The equal measured values in the
    // next line are what disables the automatic boxes.
    r.spots.resize(1);
    r.measuredMaximum = r.measuredMinimum = 7.0f;
    ToneSettingModel page;
    page.Fill(r);
    EXPECT_FALSE(page.NumberDisplayEnabled());
    EXPECT_FALSE(page.AutomaticBoxesEnabled());
    r = ToneRecord();
    r.spots.resize(2);
    // Filling the same page again must replace all that the first record set, including the
    // disabled states.
    page.Fill(r);
    EXPECT_TRUE(page.NumberDisplayEnabled());
    // An automatic limit shows the measured value, here the maximum of 20, and its box is locked.
    page.SetAutomatic(true, true);
    EXPECT_EQ(page.LimitText(true), "20.00");
    EXPECT_FALSE(page.LimitEnabled(true));
    // a limit that does not fit a float gives back the last accepted one when left
    page.TypeLimit(false, "1e40");
    page.LeaveLimit(false);
    EXPECT_EQ(page.LimitText(false), "5.00");
    page.TypeLimit(false, "7.5");
    page.LeaveLimit(false);
    EXPECT_EQ(page.LimitText(false), "7.50");
}

// Choosing a colour mode checks the tone count on the way, with the codes and repairs of Validate
// and FixUp: 10 gives 2 and 11 gives 256. The mode is taken over even when a code comes back.
TEST(TonePage, ColorModeListResetsABadToneCount) {
    Reporting<ToneSettingModel> t(ToneRecord());
    t.page.TypeTones("");
    EXPECT_EQ(t.page.SelectColorMode(1), 10);
    EXPECT_EQ(t.page.ToneText(), "2");
    EXPECT_EQ(t.page.ColorMode(), 1);
    t.page.TypeTones("999");
    EXPECT_EQ(t.page.SelectColorMode(1), 11);
    EXPECT_EQ(t.page.ToneText(), "256");
}

TEST(TonePage, DecimalCommaOfTheUser) {
    ViewDisplaySettings r = ToneRecord();
    // The separator given here serves both directions: limits are written with a comma, and 12.5
    // with a point is unreadable, so it ends in code 10.
    ToneSettingModel page({}, ',');
    page.Fill(r);
    EXPECT_EQ(page.LimitText(true), "20,00");
    page.TypeLimit(true, "12,5");
    page.LeaveLimit(true);
    EXPECT_EQ(page.LimitText(true), "12,50");
    page.TypeLimit(true, "12.5");
    int field = 0;
    EXPECT_EQ(page.Validate(field), 10);
}

TEST(ContourPage, LevelsRules) {
    ViewDisplaySettings r;
    r.contoursShown = 1;
    r.contourLevels = 16;
    Reporting<ContourPageModel> c(r);
    EXPECT_TRUE(c.page.TypeLevels("4"));
    EXPECT_FALSE(c.page.TypeLevels("4a"));
    EXPECT_EQ(c.page.LevelsText(), "4");
    // The count may be typed freely but must lie between 2 and 32. As with tones, too large a
    // value is repaired to the maximum and an empty one to the minimum.
    c.page.TypeLevels("40");
    int field = -1;
    EXPECT_EQ(c.page.Validate(field), 11);
    c.page.FixUp(field, 11);
    EXPECT_EQ(c.page.LevelsText(), "32");
    c.page.TypeLevels("");
    EXPECT_EQ(c.page.Validate(field), 10);
    c.page.FixUp(field, 10);
    EXPECT_EQ(c.page.LevelsText(), "2");

    Reporting<ContourPageModel> same(r);
    same.page.SelectLevels(1); // "16" on 16
    EXPECT_EQ(same.reports, 0);
    EXPECT_FALSE(same.page.SelectLevels(4));
}

TEST(ContourPage, HiddenContoursAcceptAnyTextAndStoreOnlyTheSwitch) {
    ViewDisplaySettings r;
    r.contoursShown = 1;
    r.contourLevels = 16;
    ContourPageModel page;
    page.Fill(r);
    page.SetShown(false);
    EXPECT_FALSE(page.LevelsEnabled());
    // 99 would fail with code 11 if the contours were shown.
    page.TypeLevels("99");
    int field = 0;
    EXPECT_EQ(page.Validate(field), 0);
    page.Collect(r, nullptr);
    EXPECT_EQ(r.contoursShown, 0);
    EXPECT_EQ(r.contourLevels, 16);
}

TEST(SpotPage, HiddenPartsKeepTheirStoredValues) {
    ViewDisplaySettings r;
    r.invalidPixelsShown = 0;
    r.invalidPixelColor = 0x112233;
    r.spotNumbersShown = 1;
    r.numberFormat = 3;
    Reporting<SpotPageModel> s(r);
    EXPECT_FALSE(s.page.InvalidSwatchEnabled());
    // The colour of a hidden part still reports a change, which is the single report expected
    // below, but Collect leaves the stored 0x112233 in place.
    s.page.SetColor(SpotPageModel::SwatchInvalid, 0x445566);
    s.page.SetColor(SpotPageModel::SwatchSpot, r.spotColor); // the same colour
    EXPECT_EQ(s.reports, 1);
    // The format is picked while the numbers still show. What counts is the state at Collect, so
    // hiding them afterwards drops the choice.
    s.page.SelectFormat(1);
    s.page.SetNumbersShown(false);
    EXPECT_FALSE(s.page.FormatEnabled());
    s.page.Collect(r, nullptr);
    EXPECT_EQ(r.invalidPixelColor, 0x112233u);
    EXPECT_EQ(r.numberFormat, 3);
    EXPECT_EQ(r.spotNumbersShown, 0);
    int field = 0;
    EXPECT_EQ(s.page.Validate(field), 0);
    // The percent sign has to come through unchanged, so the given text may be inserted but never
    // used as a format string itself.
    const auto items = SpotPageModel::FormatItems("1", "12%s");
    EXPECT_EQ(items[1], "[12%s]");
    EXPECT_EQ(items[4], "\"12%s\"");
}

// Reference and circle are both switched on, so every box is checked. The x, y pair differs from
// the u', v' pair, which lets tests see which of them was compared or written.
ViewDisplaySettings ShiftRecord() {
    ViewDisplaySettings r;
    r.colorShiftShown = 1;
    r.referenceMode = 1;
    r.referenceX = 0.3127f;
    r.referenceY = 0.329f;
    r.referenceU = 0.1978f;
    r.referenceV = 0.4683f;
    r.arrowRatio = 10.0f;
    r.circleShown = 1;
    r.shiftLimit = 0.01f;
    return r;
}

TEST(ColorShiftPage, BoxBoundsAndFixUps) {
    struct Case {
        ColorShiftPageModel::Box box;
        const char* text;
        int code;
        const char* after;
    };
    using B = ColorShiftPageModel::Box;
    // References run from 0.0001 to 0.9999, the ratio from 1 to 100 and the limit from 0.0001 to
    // 1. Unreadable text is repaired to the minimum; an out-of-range value goes to the maximum,
    // even 0.00009, which was too small.
    const Case cases[] = {
        {B::BoxReference1, "0.0001", 0, ""},
        {B::BoxReference1, "0.9999", 0, ""},
        {B::BoxReference1, "0.00009", 14, "0.9999"},
        {B::BoxReference1, "", 10, "0.0001"},
        {B::BoxReference2, "1", 15, "0.9999"},
        {B::BoxRatio, "0.5", 16, "100.00"},
        {B::BoxRatio, "100", 0, ""},
        {B::BoxRatio, "", 10, "1.00"},
        {B::BoxLimit, "1.5", 17, "1.0000"},
        {B::BoxLimit, ".", 10, "0.0001"},
    };
    for (const Case& c : cases) {
        ColorShiftPageModel page;
        page.Fill(ShiftRecord());
        page.TypeBox(c.box, c.text);
        int field = -1;
        const int code = page.Validate(field);
        EXPECT_EQ(code, c.code) << c.text;
        if (code == 0) continue;
        // The Box values double as field numbers, so they must stay in step with what Validate and
        // FixUp use.
        EXPECT_EQ(field, c.box);
        page.FixUp(field, code);
        EXPECT_EQ(page.Text(c.box), c.after);
    }
}

TEST(ColorShiftPage, SwitchedOffPartsAcceptAnything) {
    ViewDisplaySettings r = ShiftRecord();
    ColorShiftPageModel page;
    page.Fill(r);
    page.SelectReference(0);
    EXPECT_FALSE(page.ReferenceBoxesEnabled());
    page.TypeBox(ColorShiftPageModel::BoxReference1, "7");
    page.SetCircleShown(false);
    EXPECT_FALSE(page.LimitEnabled());
    page.TypeBox(ColorShiftPageModel::BoxLimit, "");
    int field = 0;
    EXPECT_EQ(page.Validate(field), 0);
    page.Collect(r, nullptr);
    EXPECT_EQ(r.referenceMode, 0);
    EXPECT_EQ(r.referenceX, 0.3127f);
    EXPECT_EQ(r.shiftLimit, 0.01f);
    // The ratio depends on neither the reference nor the circle, so only hiding the whole colour
    // shift frees it from checking.
    page.SetShown(false);
    page.TypeBox(ColorShiftPageModel::BoxRatio, "");
    EXPECT_EQ(page.Validate(field), 0);
    EXPECT_FALSE(page.CommonEnabled());
}

TEST(ColorShiftPage, OneEnteredReferenceFillsBothPairs) {
    ViewDisplaySettings r = ShiftRecord();
    r.chromaticitySystem = 1;
    ColorShiftPageModel page;
    page.Fill(r);
    // the boxes open with x and y also in u'v'
    EXPECT_EQ(page.Text(ColorShiftPageModel::BoxReference1), "0.3127");
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // template's angle brackets.
    EXPECT_EQ((page.ReferenceLabelIds()), (std::array<int, 2>{524, 525}));
    page.SelectSystem(0);
    EXPECT_EQ((page.ReferenceLabelIds()), (std::array<int, 2>{522, 523}));
    EXPECT_EQ(page.Text(ColorShiftPageModel::BoxReference1), "0.3127");
    page.TypeBox(ColorShiftPageModel::BoxRatio, "12.5");
    page.LeaveBox(ColorShiftPageModel::BoxRatio);
    EXPECT_EQ(page.Text(ColorShiftPageModel::BoxRatio), "12.50");
    page.TypeBox(ColorShiftPageModel::BoxLimit, "");
    // Leaving a box reformats readable text, as 12.5 became 12.50, but leaves empty text for
    // Validate to report.
    page.LeaveBox(ColorShiftPageModel::BoxLimit);
    EXPECT_EQ(page.Text(ColorShiftPageModel::BoxLimit), "");
    page.TypeBox(ColorShiftPageModel::BoxLimit, "0.02");
    page.Collect(r, nullptr);
    // The boxes hold 0.3127 and 0.329 untouched, yet Collect writes them to the u', v' pair too,
    // replacing 0.1978 and 0.4683.
    EXPECT_EQ(r.referenceU, 0.3127f);
    EXPECT_EQ(r.referenceV, 0.329f);
    EXPECT_EQ(r.arrowRatio, 12.5f);
    EXPECT_EQ(r.chromaticitySystem, 0);
}

TEST(ColorShiftPage, ReportsCompareWithThePairOfTheSystem) {
    ViewDisplaySettings r = ShiftRecord();
    Reporting<ColorShiftPageModel> c(r);
    c.page.TypeBox(ColorShiftPageModel::BoxReference1, "0.3127");
    EXPECT_EQ(c.reports, 0);
    c.page.SelectSystem(1); // compares with u' now
    EXPECT_EQ(c.reports, 1);
    // This equals the stored u' and adds no report; compared with x, 0.3127, it would have.
    c.page.TypeBox(ColorShiftPageModel::BoxReference1, "0.1978");
    EXPECT_EQ(c.reports, 1);
    c.page.SetFixedColor(r.arrowFixedColor);
    EXPECT_EQ(c.reports, 1);
}

} // namespace
} // namespace zy
