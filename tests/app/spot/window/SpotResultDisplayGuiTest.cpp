/*
 * Shows the page of spot results over a small evaluated condition and checks its rows, columns,
 * copying, splitter and response to input. A fixture loads the range library, binds its
 * calculations into static hooks, fills an image and builds table, model and page on top of one
 * another. Tests change the displayed items through the table and then call ShowPage(), or let the
 * page apply them itself. The current range and the count of item changes are fixture values that
 * the page writes back to, which is how tests see its effects.
 */
#include "app/spot/window/SpotResultDisplay.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyDynamicTab.h"
#include "app/controls/LanguageTexts.h"
#include "app/controls/MyFreezableListCtrl.h"
#include "app/core/ColorImage.h"
#include "app/core/SpotAdvanceSettingLists.h"
#include "app/core/SpotLayoutInstance.h"
#include "app/res/LanguageLibrary.h"
#include "app/spot/EvalRangeSpotLibrary.h"
#include "app/spot/window/MessageIdRecorder.h"
#include "gui/GuiTest.h"
#include "gui/Languages.h"
#include "platform/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/dialog.h>

#include <memory>

using namespace zy;

namespace {

// Two ranges of a 3 x 3 grid on a uniform image, evaluated through the real range library.
struct PageFixture {
    platform::DynamicLibrary library;
    ColorImage image;
    EvaluationCondition condition;
    DataOutputSettings output;
    // The model is built on this table, so the table is declared first and is destroyed after the
    // model.
    std::unique_ptr<SpotResultTable> table;
    std::unique_ptr<SpotResultPageModel> model;
    // Shared with the page: it opens on the second range because of this value, and selecting a
    // tab replaces it.
    std::vector<int> currentRanges{1};
    int needsEvaluation = 1;
    int itemsChanged = 0;
    // The owner dialog is the page's parent and deletes it, so both are plain pointers.
    wxDialog* owner = nullptr;
    SpotResultDisplay* page = nullptr;
    MessageIdRecorder messages;

    explicit PageFixture(const TextSource* texts) {
        library.Load("Zy2DEvalRange_Spot", reinterpret_cast<const void*>(&EvalRangeSpotLibrary::Bind));
        // The library has to be bound before its entry points are read for the two static hooks
        // below.
        EvalRangeSpotLibrary::Bind(library);
        SpotLayoutInstance::BindLayoutCalculation(EvalRangeSpotLibrary::EntryPoints().gridLayout);
        ColorImage::BindSpotValuesCalculation(EvalRangeSpotLibrary::EntryPoints().spotValuesInvalidPixel);
        std::vector<float> plane(980 * 980);
        // Values rise along each line from 100.0 at the left to 197.9 in column 979 (100 + 979 *
        // 0.1), so spots further right get larger results. X, Y and Z share the plane and are
        // equal at each pixel.
        for (std::size_t i = 0; i < plane.size(); ++i)
            plane[i] = 100.0f + float(i % 980) * 0.1f;
        image.SetXyzPlanes(980, 980, plane.data(), plane.data(), plane.data());
        condition.rangeDef.ranges = {tagEvalRangeRect{0, 0, 299, 299}, tagEvalRangeRect{300, 300, 599, 599}};
        // The count is kept apart from the list and has to match its length.
        condition.rangeDef.rangeCount = 2;
        condition.spotLayout.layoutKind = 1;
        // Two ranges with nine spots each, as the 3 x 3 grid makes them.
        ResetSpotAdvanceSettings(condition.advancedSettings, 2, 9);
        table = std::make_unique<SpotResultTable>(SpotResultDisplay::TableTexts(texts), output);
        model = std::make_unique<SpotResultPageModel>(condition, image, needsEvaluation, *table);
        owner = new wxDialog(nullptr, wxID_ANY, "page", wxPoint(40, 40), wxSize(900, 520));
        page = new SpotResultDisplay(owner, *model, *table, texts, messages, currentRanges, itemsChanged);
        page->SetSize(owner->GetClientSize());
        page->ShowPage();
    }
    ~PageFixture() {
        // The window goes first, since it uses the model and table. The static hooks are then
        // cleared before the library is unbound, because they point to its functions and would
        // outlast this fixture.
        owner->Destroy();
        ColorImage::BindSpotValuesCalculation(nullptr);
        SpotLayoutInstance::BindLayoutCalculation(nullptr);
        EvalRangeSpotLibrary::Unbind();
    }
};

} // namespace

TEST(SpotResultDisplay, ShowsTheSharedRangeAndCopiesTheSelectedRows) {
    PageFixture f(nullptr);
    MyFreezableListCtrl* list = f.page->List();
    EXPECT_EQ(1, f.page->RangeTabs()->GetCurSel());
    EXPECT_EQ(2u, f.page->RangeTabs()->Captions().size());
    ASSERT_EQ(6, list->GetColumnCount());
    // Nine spot rows are followed by five statistic rows, so row 9 is the first statistic.
    ASSERT_EQ(14, list->GetItemCount());
    EXPECT_EQ("1", list->GetItemText(0, 0));
    EXPECT_EQ("{{583}}", list->GetItemText(9, 0));
    EXPECT_FALSE(f.page->AdvancedButton()->IsEnabled());

    // a spot row and a statistic row: no settings
    list->SelectItem(0);
    list->SelectItem(9);
    EXPECT_FALSE(f.model->CanEditSelection(1, list->GetSelectedItems()));

    f.page->SelectRange(0);
    // Selecting a tab also changes the list shared with the rest of the program, not just the
    // page's own view.
    EXPECT_EQ((std::vector<int>{0}), f.currentRanges);

    // One colour value and no statistics: only spot rows remain, so a selection of several rows
    // can have its settings edited.
    f.table->SetItems({3}, {});
    f.page->ShowPage();
    list = f.page->List();
    // Three columns are present besides the colour values, so one value gives 4; the seven values
    // of the next test give 10.
    ASSERT_EQ(4, list->GetColumnCount());
    list->ClearSelection();
    list->SelectItem(0);
    list->SelectItem(2);
    EXPECT_TRUE(f.model->CanEditSelection(0, list->GetSelectedItems()));
    const std::string expected = SpotResultTable::CopyText(f.page->Rows(), {0, 2});
    // A line break for each of the two selected rows.
    EXPECT_EQ(2, std::count(expected.begin(), expected.end(), '\n'));
    ASSERT_TRUE(f.page->CopySelectedRows());
    // Another program may hold the clipboard at this moment; the comparison is then left out
    // instead of failing the test.
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        wxTheClipboard->GetData(data);
        wxTheClipboard->Close();
        EXPECT_EQ(expected, data.GetText().utf8_string());
    }
}

// A colour value added through Display items lands at the end of the value columns, beyond the
// list's width: it is scrolled into view and the list shows its scroll bar.
TEST(SpotResultDisplay, AnAddedColumnIsScrolledIntoView) {
    PageFixture f(nullptr);
    f.table->SetItems({0, 1, 2, 3, 4, 5}, {0, 1});
    f.page->ShowPage();
    guitest::ShowAndPaint(f.owner);
    MyFreezableListCtrl* list = f.page->List();
    // Item 12 is the seventh in the list. Column 0 comes before the values, so the new one is
    // column 7.
    f.page->ApplyDisplayItems({0, 1, 2, 3, 4, 5, 12}, {0, 1});
    // The result of the wait is not used: after a timeout the checks below tell which of the two
    // conditions was missed.
    guitest::WaitFor([&] { return list->GetColumnCount() == 10 && list->IsVisible(0, 7, true); });
    ASSERT_EQ(list->GetColumnCount(), 10);
    EXPECT_EQ(f.itemsChanged, 1);
    // the added dominant-wavelength column is the seventh value column
    EXPECT_TRUE(list->IsVisible(0, 7, true));
    int horizontal = 0, vertical = 0;
    list->GetScrollPixelsPerUnit(&horizontal, &vertical);
    EXPECT_GT(horizontal, 0) << "the list scrolls sideways";
    // A thumb shorter than the range means that there is something to scroll to, which is when the
    // bar shows.
    EXPECT_GT(list->GetScrollRange(wxHORIZONTAL), list->GetScrollThumb(wxHORIZONTAL))
        << "its scroll bar shows";
    guitest::SaveScreenshot(f.page, "spot_result_page_added_column");
}

TEST(SpotResultDisplay, SplitterKeepsAQuarterOnEitherSide) {
    PageFixture f(nullptr);
    const int width = f.page->GetClientSize().x;
    const wxRect before = f.page->SplitterRect();
    // With a splitter at the middle of a page 900 wide, a move of 300 would leave 150 on one side,
    // less than the quarter of 225. Such a drag is refused whole, not shortened to the limit.
    EXPECT_FALSE(f.page->DragSplitter(-width / 3));
    EXPECT_EQ(before, f.page->SplitterRect());
    EXPECT_FALSE(f.page->DragSplitter(width / 3));
    EXPECT_TRUE(f.page->DragSplitter(40));
    EXPECT_EQ(before.x + 40, f.page->SplitterRect().x);
}

TEST(SpotResultDisplay, Screenshots) {
    guitest::ForEachLanguage([&](LanguageTexts& texts, const char* suffix) {
        PageFixture f(&texts);
        f.table->SetItems({0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4});
        f.page->ShowPage();
        guitest::ShowAndPaint(f.owner);
        guitest::SaveScreenshot(f.page, std::string("spot_result_page_") + suffix);
    });
}

// A result is not an input: no editor opens on a value by a click on the selected row, a double
// click, Return, F2 or a typed digit. A click in the scrolled columns moves the one focus frame:
// the row it left keeps none (the picture equals a whole repaint of the list).
TEST(SpotResultDisplay, NoEditorOpensOnAResultAndOneFocusFrameShows) {
    PageFixture f(nullptr);
    f.table->SetItems({0, 1, 2, 3, 4, 5}, {0, 1});
    f.page->ShowPage();
    guitest::ShowAndPaint(f.owner);
    MyFreezableListCtrl* list = f.page->List();
    ASSERT_GE(list->GetItemCount(), 3);
    ASSERT_GE(list->GetColumnCount(), 3);
    // An editor can be the list's own box or the built-in cell control of wxGrid, so both are
    // looked at.
    const auto editing = [list] { return list->Editor() != nullptr || list->IsCellEditControlShown(); };
    const auto inCell = [list](int row, int col) {
        const wxRect cell = list->CellRectInList(row, col);
        return cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2);
    };
    std::chrono::steady_clock::time_point last;
    // Waits until the double-click time and 50 ms more have passed since the last click. Otherwise
    // two clicks on one cell would count as a double click and the case of a single click on a
    // selected row would not be tested.
    const auto click = [&](int row, int col) {
        const auto apart = std::chrono::milliseconds(guitest::DoubleClickMs() + 50);
        guitest::WaitFor([&] { return std::chrono::steady_clock::now() - last > apart; });
        guitest::Click(list, inCell(row, col));
        last = std::chrono::steady_clock::now();
        guitest::WaitForPaint();
    };
    const wxString before = list->GetItemText(1, 2);
    click(1, 2);
    ASSERT_EQ(std::vector<int>{1}, list->GetSelectedItems());
    click(1, 2);
    EXPECT_FALSE(editing()) << "a click on the selected row";
    // Sent directly and without the pause, so that the two do form a double click. The time is
    // then noted by hand for the next spaced click.
    guitest::Click(list, inCell(1, 2));
    guitest::Click(list, inCell(1, 2));
    last = std::chrono::steady_clock::now();
    guitest::WaitForPaint();
    EXPECT_FALSE(editing()) << "a double click";
    for (const int key : {int(WXK_RETURN), int(WXK_F2), int('5')}) {
        guitest::Key(list->GetGridWindow(), key);
        guitest::WaitForPaint();
        EXPECT_FALSE(editing()) << "key " << key;
    }
    // The typed digit must not have reached the cell either, even if no editor was seen.
    EXPECT_EQ(before, list->GetItemText(1, 2));

    click(0, 2);
    click(2, 3);
    ASSERT_EQ(std::vector<int>{2}, list->GetSelectedItems());
    // The clicks fall in the scrolled columns, while the frozen ones are a window of their own
    // that has to be redrawn too; a frame left behind would show there.
    wxWindow* frozen = list->GetFrozenColGridWindow();
    ASSERT_NE(frozen, nullptr);
    // Taken before the refresh. The refresh redraws everything, so any difference between the two
    // pictures is something the clicks failed to redraw.
    const wxImage shown = guitest::GrabSettled(frozen);
    list->Refresh();
    guitest::WaitForPaint();
    const wxImage whole = guitest::GrabSettled(frozen);
    EXPECT_EQ(wxRect(), guitest::ChangedArea(shown, whole)) << "a focus frame left on the row before";
}
