/*
 * Tests the page that lists marks or two-point lines and the chromaticity diagram page, both
 * through their models. Cell edits on the list are judged at once and a refused one puts the old
 * value back, while the diagram page keeps a bad text until Validate returns its code. Collect
 * then writes to the record, for marks only after converting view coordinates to full image
 * pixels, which needs the sizes in a DisplaySettingsRef.
 */
#include "app/core/ProjectSettings.h"
#include "app/views/ChromaticityPageModel.h"
#include "app/views/MarkListPageModel.h"
#include "app/views/ViewDisplaySettings.h"

#include <gtest/gtest.h>

#include <string>

namespace zy {
namespace {

// Being in the unnamed namespace, this template cannot clash with one of the same name in another
// test source.
template <class Page> struct Reporting {
    Page page;
    int reports = 0;
    template <class... A>
    explicit Reporting(const ViewDisplaySettings& record, A&&... args) : page(std::forward<A>(args)...) {
        page.SetChangeReport([this] { ++reports; });
        page.Fill(record);
    }
};

// The marks have x values 0, 10 and 20, so a test can tell which rows are left after a deletion.
// The one line runs through 1, 2, 3 and 4, which shows the order of its columns.
ViewDisplaySettings MarksRecord() {
    ViewDisplaySettings r;
    r.markCount = 3;
    for (int i = 0; i < 3; ++i)
        r.marks[static_cast<std::size_t>(i)] = {static_cast<std::int16_t>(10 * i), 5, 0, 0, 0x0000FFu, 0};
    r.lineCount = 1;
    r.lines[0] = {1, 2, 0, 0, 3, 4, 0, 0, 0x00FF00u, 0};
    return r;
}

TEST(MarkListPage, CellEditsCheckCharactersThenTheImageRange) {
    struct Case {
        const char* text;
        int width;
        bool accepted;
        int messageId;
        const char* limit;
    } cases[] = {
        {"979", 980, true, 0, ""},       {"980", 980, false, 531, "979"}, {"489", 490, true, 0, ""},
        {"490", 490, false, 531, "489"}, {"-5", 980, false, 531, "979"},  {"1a", 980, false, 358, ""},
        {"", 980, false, 358, ""},       {"-", 980, false, 531, "979"},   {"0", 980, true, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Reporting<MarkListPageModel> marks(MarksRecord(), GraphPage::Marks);
        marks.page.CellEditStarted();
        const auto result = marks.page.CellEdited(1, 1, c.text, c.width);
        EXPECT_TRUE(result.handled);
        EXPECT_EQ(result.accepted, c.accepted);
        EXPECT_EQ(result.messageId, c.messageId);
        EXPECT_EQ(result.limitText, c.limit);
        EXPECT_EQ(result.cellText, c.accepted ? std::string(c.text) : std::string("10"));
        // Only accepted texts reach std::stoi, which would throw on an empty text or a lone minus.
        EXPECT_EQ(marks.page.Entries()[1].coordinates[0], c.accepted ? std::stoi(c.text) : 10);
        // A refused edit also ends the editing state.
        EXPECT_FALSE(marks.page.EditInProgress());
    }
    Reporting<MarkListPageModel> marks(MarksRecord(), GraphPage::Marks);
    EXPECT_FALSE(marks.page.CellEdited(0, 0, "5", 980).handled) << "the number column";
    EXPECT_FALSE(marks.page.CellEdited(0, 3, "5", 980).handled) << "the colour column";
    Reporting<MarkListPageModel> lines(MarksRecord(), GraphPage::TwoPointLines);
    EXPECT_TRUE(lines.page.CellEdited(0, 4, "7", 980).handled);
    // Column 0 holds the row number, so column 4 is coordinate 3.
    EXPECT_EQ(lines.page.Entries()[0].coordinates[3], 7);
    EXPECT_EQ(lines.page.RowTexts(0), (std::vector<std::string>{"1", "1", "2", "3", "7"}));
}

TEST(MarkListPage, AnEditRefusedDuringValidationHoldsTheDialog) {
    Reporting<MarkListPageModel> lines(MarksRecord(), GraphPage::TwoPointLines);
    int field = -1;
    lines.page.CellEditStarted();
    // This has to come before the edit ends: it marks the coming refusal as one that must hold the
    // dialog, which Validate then reports with code 20.
    lines.page.FinishingForValidation();
    lines.page.CellEdited(0, 2, "x", 980);
    EXPECT_EQ(lines.page.Validate(field), 20);
    // Asking clears the pending refusal; otherwise the dialog could not be closed on the next try.
    EXPECT_EQ(lines.page.Validate(field), 0) << "only once";
    lines.page.CellEdited(0, 2, "y", 980); // refused outside a validation: nothing pending
    EXPECT_EQ(lines.page.Validate(field), 0);
}

TEST(MarkListPage, DeleteColourAndTheirButtons) {
    Reporting<MarkListPageModel> marks(MarksRecord(), GraphPage::Marks);
    EXPECT_FALSE(marks.page.DeleteEnabled({}));
    EXPECT_TRUE(marks.page.DeleteEnabled({2}));
    EXPECT_TRUE(marks.page.Recolor({0, 1, 2}, 0x123456u));
    for (const auto& e : marks.page.Entries())
        EXPECT_EQ(e.color, 0x123456u);
    EXPECT_FALSE(marks.page.Recolor({0}, 0x123456u)) << "the same colour changes nothing";
    // Both indexes refer to the list as it was before the call. Removing row 0 first and then
    // using 2 on the shortened list would miss the last mark.
    marks.page.DeleteSelected({0, 2});
    ASSERT_EQ(marks.page.Entries().size(), 1u);
    EXPECT_EQ(marks.page.Entries()[0].coordinates[0], 10);
    marks.page.DeleteAll();
    EXPECT_FALSE(marks.page.DeleteAllEnabled());
    // Recolouring, deleting two rows and deleting all report once each; the recolouring without
    // effect adds nothing.
    EXPECT_EQ(marks.reports, 3);
}

TEST(MarkListPage, CollectConvertsToFullPixelsAndKeepsTheRecordWithoutData) {
    ProjectSettings settings;
    DisplayProjectLink link{&settings, [] {}};
    ViewDisplaySettings record = MarksRecord();
    // The sizes 980 and 490 give a factor of 2, so 100 and 50 become 200 and 100 below. The holder
    // keeps plain pointers, so record and link must outlive it.
    DisplaySettingsRef holder{&record, 980, 490, &link};
    Reporting<MarkListPageModel> marks(record, GraphPage::Marks);
    marks.page.CellEdited(0, 1, "100", 490);
    marks.page.CellEdited(0, 2, "50", 490);
    EXPECT_EQ(marks.page.Collect(record, &holder), 0);
    EXPECT_EQ(record.markCount, 3);
    EXPECT_EQ(record.marks[0].fullX, 200);
    EXPECT_EQ(record.marks[0].fullY, 100);

    // Without a holder Collect gives 7, and with sizes of zero, which allow no conversion, it
    // gives 4. The three marks in the record survive the second case.
    EXPECT_EQ(marks.page.Collect(record, nullptr), 7);
    DisplaySettingsRef noData{&record, 0, 0, &link};
    EXPECT_EQ(marks.page.Collect(record, &noData), 4);
    EXPECT_EQ(record.markCount, 3) << "nothing is lost when no data is shown";
    marks.page.DeleteAll();
    EXPECT_EQ(marks.page.Collect(record, &noData), 0) << "an empty list needs no conversion";
    EXPECT_EQ(record.markCount, 0);
}

// The pitch counts in thousandths, so 50 is shown as 0.05. The range has 0.3 in its first two
// columns and 0.4 in the last two.
ViewDisplaySettings DiagramRecord() {
    ViewDisplaySettings r;
    r.diagramColorSpace = 0;
    r.diagramGridShown = 1;
    r.diagramGridPitch = 50;
    r.rangeColor = 0x00FF00FF;
    r.rangeFixed = 1;
    r.range = {0.3f, 0.3f, 0.4f, 0.4f};
    return r;
}

TEST(ChromaticityPage, PitchIsStoredInThousandthsAndCheckedWhileTheGridShows) {
    struct Case {
        const char* text;
        // Usable pitches run from 0.001 to 0.999. Unlike on the other pages, empty and unreadable
        // text gets the same code as a value out of range.
        int code;
    } cases[] = {{"0.05", 0}, {"0", 24}, {"1", 24}, {"0.999", 0}, {"0.0009", 24}, {"", 24}, {"x", 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Reporting<ChromaticityPageModel> page(DiagramRecord());
        page.page.TypePitch(c.text);
        int field = 0;
        EXPECT_EQ(page.page.Validate(field), c.code);
        if (c.code) {
            EXPECT_EQ(field, ChromaticityPageModel::kPitchField);
        }
    }
    Reporting<ChromaticityPageModel> page(DiagramRecord());
    page.page.TypePitch("0.05");
    ViewDisplaySettings record = DiagramRecord();
    // A pitch of 7 in the target makes sure that the 50 found later really comes from the page.
    record.diagramGridPitch = 7;
    page.page.Collect(record, nullptr);
    EXPECT_EQ(record.diagramGridPitch, 50);

    // clearing the grid box puts the last valid pitch back and makes the pitch not count
    page.page.TypePitch("0.07");
    page.page.SetGridShown(false);
    page.page.TypePitch("0");
    int field = 0;
    EXPECT_EQ(page.page.Validate(field), 0);
    // The 0 was typed while the grid was hidden and never became a valid pitch, so 0.07 returns.
    page.page.SetGridShown(true);
    EXPECT_EQ(page.page.PitchText(), "0.07");
}

TEST(ChromaticityPage, RangeCellsAreCheckedByColumnWhileFixed) {
    Reporting<ChromaticityPageModel> page(DiagramRecord(), ',');
    EXPECT_EQ(page.page.CellText(2), "0,4000");
    for (int column = 0; column < 4; ++column) {
        SCOPED_TRACE(column);
        Reporting<ChromaticityPageModel> p(DiagramRecord());
        p.page.CellEdited(column, "1.2");
        // The value is out of range but is still taken and formatted; only Validate objects, with
        // 25 to 28 for columns 0 to 3.
        EXPECT_EQ(p.page.CellText(column), "1.2000");
        int field = 0;
        EXPECT_EQ(p.page.Validate(field), 25 + column);
        EXPECT_EQ(field, ChromaticityPageModel::kRangeField);
        // The order matters: the restore happens at the click, so the 1.2 typed after it stays in
        // the cell and shows that neither Validate nor Collect looks at it.
        p.page.SetRangeFixed(false); // the box click restores the value
        EXPECT_EQ(p.page.CellText(column), column < 2 ? "0.3000" : "0.4000");
        p.page.CellEdited(column, "1.2");
        EXPECT_EQ(p.page.Validate(field), 0) << "not checked while not fixed";
        ViewDisplaySettings record = DiagramRecord();
        p.page.Collect(record, nullptr);
        EXPECT_FLOAT_EQ(record.range[static_cast<std::size_t>(column)], column < 2 ? 0.3f : 0.4f)
            << "stored only while fixed";
    }
}

TEST(ChromaticityPage, ChangesReportApplyOnlyWhenTheyDiffer) {
    Reporting<ChromaticityPageModel> page(DiagramRecord());
    page.page.SetRangeColor(0x00FF00FF);
    page.page.SetColorSpace(0);
    // The cell shows four decimals, so this text differs from it; the comparison goes by value and
    // reports nothing.
    page.page.CellEdited(0, "0.3");
    EXPECT_EQ(page.reports, 0);
    page.page.SetRangeColor(0x000000FF);
    page.page.SetColorSpace(1);
    page.page.CellEdited(0, "0.31");
    EXPECT_EQ(page.reports, 3);
    ViewDisplaySettings record = DiagramRecord();
    page.page.Collect(record, nullptr);
    EXPECT_EQ(record.diagramColorSpace, 1);
    EXPECT_EQ(record.rangeColor, 0x000000FFu);
    EXPECT_FLOAT_EQ(record.range[0], 0.31f);
}

} // namespace
} // namespace zy
