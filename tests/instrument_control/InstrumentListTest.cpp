/*
 * Checks how instruments are found and described. The first tests parse the fixed-position
 * information text without any device; the others run UpdateInstrumentStatus over the fake bus and
 * read the result back through GetInstrumentCount and GetInstrumentProperty. Along the way they
 * pin down the lens status values: 0 for usable calibration data, 1 for none or outdated data, and
 * 2 for a lens that cannot be judged or is not in the table.
 */
#include "GeneratedCalibration.h"
#include "InstrumentFixture.h"
#include "instrument_control/InformationText.h"

#include <algorithm>
#include <array>
#include <cstring>

using namespace zy;
using fake::ControllerFixture;
using fake::Usb;

namespace {

// A plain copy of a date that can be compared and printed in one piece.
struct DateFields {
    int year, month, day, hour, minute;
};

DateFields Fields(const InstrumentDate& d) {
    return {d.year, d.month, d.day, d.hour, d.minute};
}

bool operator==(const DateFields& a, const DateFields& b) {
    // Comparing bytes works because five ints leave no padding between them. A member of another
    // size could break that.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// GoogleTest uses this operator to show both dates when a comparison fails.
std::ostream& operator<<(std::ostream& os, const DateFields& d) {
    return os << d.year << "-" << d.month << "-" << d.day << " " << d.hour << ":" << d.minute;
}

} // namespace

// The date part stands or falls as a whole: one bad character in year, month or day makes all five
// fields unreadable. A bad hour or minute spoils only itself.
TEST(InformationText, ReadsTheDatesAtTheirPositions) {
    // The year is marked with -1 and the other fields with 255.
    const DateFields unreadable{-1, 255, 255, 255, 255};
    struct Case {
        const char* name;
        std::string text;
        // Entry 0 is the instrument date, and 1 to 5 are the lens dates.
        int entry;
        DateFields expected;
        int variant;
    } cases[] = {
        {"instrument date", fake::InfoText(), 0, {2019, 4, 16, 12, 30}, 1},
        {"lens date", fake::InfoText(), 3, {2019, 4, 10, 9, 0}, 1},
        {"last entry", fake::InfoText(), 5, {2019, 4, 10, 9, 0}, 1},
        {"variant 0", fake::InfoText("ZY-Q41w-1735"), 0, {2019, 4, 16, 12, 30}, 0},
        {"leading blank and sign", fake::InfoText("ZY", " 201/+4/16 12:30"), 0, {201, 4, 16, 12, 30}, 1},
        {"year with a letter", fake::InfoText("ZY", "20x9/04/16 12:30"), 0, unreadable, 1},
        {"day unreadable", fake::InfoText("ZY", "2019/04/1x 12:30"), 0, unreadable, 1},
        {"hour unreadable", fake::InfoText("ZY", "2019/04/16 xx:30"), 0, {2019, 4, 16, 255, 30}, 1},
        {"minute blank", fake::InfoText("ZY", "2019/04/16 12:  "), 0, {2019, 4, 16, 12, 255}, 1},
        {"text too short", fake::InfoText().substr(0, 127), 5, {2019, 4, 10, 9, 255}, 1},
        {"text ends early", fake::InfoText().substr(0, 40), 0, unreadable, 1},
        {"empty text", "", 0, unreadable, 1},
    };
    // Cut to 127 characters, the last date, which starts at 114, keeps its hour at 125 and 126 but
    // loses its minute at 128, hence 9 and 255. Cut to 40, the date at 32 ends before its day and
    // is unreadable as a whole.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstrumentProperty property{};
        InformationText::Parse(c.text, 42, property);
        EXPECT_EQ(Fields(property.dates[c.entry]), c.expected);
        EXPECT_EQ(property.modelVariant, c.variant);
        EXPECT_EQ(property.serialNumber, 42);
    }
}

// Cut to 60 characters, the text holds ten characters of the first lens date, and exactly those
// are shown.
TEST(InformationText, DescribesTheModelAndEachDateApart) {
    EXPECT_EQ(InformationText::Describe(fake::InfoText()),
              "ZY-Q41w; instrument date 2019/04/16 12:30; lens dates 2019/04/10 09:00, 2019/04/10 09:00, "
              "2019/04/10 09:00, 2019/04/10 09:00, 2019/04/10 09:00");
    // A short text shows what it holds.
    EXPECT_EQ(InformationText::Describe(fake::InfoText().substr(0, 60)),
              "ZY-Q41w; instrument date 2019/04/16 12:30; lens dates 2019/04/10");
    EXPECT_EQ(InformationText::Describe(""), "");
}

// Each instrument is opened, asked for version and information text, and closed again before the
// next. One with an unacceptable date is still listed, with status 2 for all its lenses.
TEST_F(ControllerFixture, EnumerationListsEveryInstrumentAndKeepsGoingPastAnUndatedOne) {
    SetInstruments({{21000001, fake::InfoText()},
                    {21000002, fake::InfoText("ZY", "1999/04/16 12:30")},
                    {21000003, fake::InfoText("ZY-1735"), "2.05.0120"}});
    ASSERT_EQ(controller.Enable(), RESULT_OK);
    const std::size_t mark = Mark();
    EXPECT_EQ(controller.UpdateInstrumentStatus(), RESULT_OK);
    EXPECT_EQ(Since(mark),
              (std::vector<std::string>{"@open 21000001", "GVN", "gci", "@close", "@open 21000002", "GVN",
                                        "gci", "@close", "@open 21000003", "GVN", "gci", "@close"}));
    EXPECT_EQ(controller.GetInstrumentCount(), 3);
    EXPECT_EQ(controller.IsConnectInstrument(), 0);
    // The version is the reply without its dots, so "2.05.0120" reads 2050120. Variant 0 comes
    // from the 1735 in the model text.
    struct Expected {
        int serial, version, variant, lensStatus;
    } expected[] = {
        {21000001, 1210003, 1, 1}, {21000002, 1210003, 1, 2}, {21000003, 2050120, 0, 1}}; // no data here
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        InstrumentProperty p{};
        ASSERT_EQ(controller.GetInstrumentProperty(i, &p), RESULT_OK);
        EXPECT_EQ(p.serialNumber, expected[i].serial);
        EXPECT_EQ(p.firmwareVersion, expected[i].version);
        EXPECT_EQ(p.modelVariant, expected[i].variant);
        for (int lens = 0; lens < 5; ++lens)
            EXPECT_EQ(p.lensStatus[lens], expected[i].lensStatus);
        EXPECT_EQ(p.zero[0] | p.zero[1] | p.zero[2], 0);
    }
    InstrumentProperty p{};
    EXPECT_EQ(controller.GetInstrumentProperty(3, &p), ERR_INSTRUMENT_INDEX);
    EXPECT_EQ(controller.GetInstrumentProperty(10, &p), ERR_INSTRUMENT_INDEX);

    // The last instrument decides the result.
    SetInstruments({{21000001, fake::InfoText()}, {21000002, fake::InfoText("ZY", "1999/04/16 12:30")}});
    // Above, the undated instrument stood in the middle and the result was RESULT_OK. Here it
    // comes last and its error is returned, though both are counted.
    EXPECT_EQ(controller.UpdateInstrumentStatus(), ERR_NO_CALIBRATION_DATA);
    EXPECT_EQ(controller.GetInstrumentCount(), 2);
}

// An empty bus is a success with a count of zero, not an error.
TEST_F(ControllerFixture, EnumerationWithoutInstruments) {
    SetInstruments({});
    ASSERT_EQ(controller.Enable(), RESULT_OK);
    EXPECT_EQ(controller.UpdateInstrumentStatus(), RESULT_OK);
    EXPECT_EQ(controller.GetInstrumentCount(), 0);
    InstrumentProperty p{};
    EXPECT_EQ(controller.GetInstrumentProperty(0, &p), ERR_INSTRUMENT_INDEX);
}

// The version "1.21.03" of the second instrument is rejected. The listing stops there, but only
// after closing the device it had open.
TEST_F(ControllerFixture, FailedEnumerationKeepsTheInstrumentsBeforeAndLeavesNothingOpen) {
    SetInstruments({{21000001, fake::InfoText()},
                    {21000002, fake::InfoText(), "1.21.03"},
                    {21000003, fake::InfoText()}});
    ASSERT_EQ(controller.Enable(), RESULT_OK);
    const std::size_t mark = Mark();
    EXPECT_EQ(controller.UpdateInstrumentStatus(), ERR_DEVICE_COMM);
    EXPECT_EQ(Since(mark).back(), "@close");
    EXPECT_EQ(controller.GetInstrumentCount(), 1);
    // A slot the device listed but the enumeration did not reach.
    InstrumentProperty p{};
    // The count is 1, yet slot 1 can be read, since the bus had reported three devices. The serial
    // -1 and lens status 2 show that it was not filled.
    EXPECT_EQ(controller.GetInstrumentProperty(1, &p), RESULT_OK);
    EXPECT_EQ(p.serialNumber, -1);
    EXPECT_EQ(p.lensStatus[0], 2);
    // Nothing stays selected, so enabling and listing again work.
    EXPECT_EQ(controller.IsConnectInstrument(), 0);
    EXPECT_EQ(controller.Enable(), RESULT_OK);
    EXPECT_EQ(controller.UpdateInstrumentStatus(), ERR_DEVICE_COMM);

    // Now the bus listing itself fails. Its status is turned into a result code, and the count
    // from the earlier listing drops to 0.
    Usb::listResult = -1;
    Usb::listStatus = -300;
    EXPECT_EQ(controller.UpdateInstrumentStatus(), ERR_DEVICE_CODE_300);
    EXPECT_EQ(controller.GetInstrumentCount(), 0);
}

// Generates calibration data for each case and checks the five status bytes. Lenses 2 to 4 stand
// in for each other: data for lens 3 alone makes all three usable.
TEST_F(ControllerFixture, LensStatusFollowsTheGeneratedCalibrationData) {
    struct Case {
        const char* name;
        int lensCount; // 0: no lens type table at all
        std::vector<int> lenses, missing, stale;
        int result;
        // One byte per lens. In the three-lens table, lenses 3 and 4 have no entry and get 2
        // rather than 1.
        std::array<std::uint8_t, 5> status;
    } cases[] = {
        {"complete", 5, {0, 1, 2, 3, 4}, {}, {}, RESULT_OK, {0, 0, 0, 0, 0}},
        {"lens 1 missing", 5, {0, 1, 2, 3, 4}, {1}, {}, RESULT_OK, {0, 1, 0, 0, 0}},
        {"lens 0 out of date", 5, {0, 1, 2, 3, 4}, {}, {0}, RESULT_OK, {1, 0, 0, 0, 0}},
        {"lens 3 alone serves 2 to 4", 5, {0, 1, 3}, {}, {}, RESULT_OK, {0, 0, 0, 0, 0}},
        {"none of 2 to 4", 5, {0, 1}, {}, {}, RESULT_OK, {0, 0, 1, 1, 1}},
        {"three-lens table", 3, {0, 1, 2}, {}, {}, RESULT_OK, {0, 0, 0, 2, 2}},
        {"no lens type table", 0, {0, 1, 2, 3, 4}, {}, {}, ERR_LENS_TABLE, {2, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::GeneratedCalibration calibration;
        zy5kcal::GeneratorOptions options = fake::GeneratedCalibration::Light();
        // The case without a table still generates data for one lens type, and the table file is
        // then deleted below.
        options.lensCount = std::max(c.lensCount, 1);
        options.lenses = c.lenses;
        options.missingLenses = c.missing;
        options.staleLenses = c.stale;
        calibration.Add(21000001, options);
        if (c.lensCount == 0) std::filesystem::remove(calibration.ProgramFolder() + "/LenzType_Table.ini");
        controller.Disable();
        controller.Calibration().SetProgramFolder(calibration.ProgramFolder());
        ASSERT_EQ(controller.Enable(), RESULT_OK);
        ASSERT_EQ(controller.SetCalibrationFolderPath(calibration.Folder().c_str()), RESULT_OK);
        EXPECT_EQ(controller.UpdateInstrumentStatus(), c.result);
        // Without the lens type table the listing breaks off at this instrument, so it is not
        // counted.
        EXPECT_EQ(controller.GetInstrumentCount(), c.result == RESULT_OK ? 1 : 0);
        InstrumentProperty p{};
        // The slot can be read even then, which lets the status 2 of all five lenses be checked.
        ASSERT_EQ(controller.GetInstrumentProperty(0, &p), RESULT_OK);
        EXPECT_EQ((std::array<std::uint8_t, 5>{p.lensStatus[0], p.lensStatus[1], p.lensStatus[2],
                                               p.lensStatus[3], p.lensStatus[4]}),
                  c.status);
    }
}
