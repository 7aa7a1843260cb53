/*
 * Runs the page that lists point marks inside a real frame and checks cell editing, the colour and
 * delete buttons, and the focus frame. The fixture fills the page with three marks and replaces
 * texts, message boxes and the colour choice with its own members, so a test can read what the
 * user would have seen. Input is partly simulated keys and pointer moves and partly events sent by
 * hand. Results may arrive later through the event loop, which is why many checks first wait for a
 * condition.
 */
#include "RecordedMessages.h"
#include "gui/DpiChild.h"
#include "gui/GuiTest.h"

#include "app/controls/CEditInplace.h"
#include "app/controls/CListCtrlEdit.h"
#include "app/controls/CZyBTButton.h"
#include "app/controls/TextSource.h"
#include "app/views/ViewDisplaySettings.h"
#include "app/views/window/CAnyTwoPoints.h"
#include "app/views/window/CMark.h"

#include <wx/frame.h>
#include <wx/panel.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace zy {
namespace {

// Holds just the texts these tests compare; any other id gives nullopt. The two %s of 531 are
// filled in by the code under test, with the lowest and highest value.
class FixedTexts : public TextSource {
public:
    std::optional<std::string> String(unsigned id) const override {
        static const std::map<unsigned, std::string> texts = {
            {418, "Cross section"}, {358, "Enter a number."}, {531, "Enter a value from %s to %s."}};
        const auto it = texts.find(id);
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
    UiLanguage Language() const override { return UiLanguage::English; }
};

// The page gets pointers to m_texts and m_boxes and callbacks that use this object, so the windows
// must be gone before the fixture is.
class MarksPage : public testing::Test {
protected:
    void SetUp() override {
        m_frame = new wxFrame(nullptr, wxID_ANY, "marks", wxPoint(40, 40), wxSize(640, 320));
        auto* dialog = new wxPanel(m_frame);
        GraphSettingsServices services;
        services.texts = &m_texts;
        services.messages = &m_boxes;
        // Reads m_chosen at the time of the call and opens no dialog.
        services.chooseColor = [this](wxWindow*, std::uint32_t) { return m_chosen; };
        m_page = new CMark(dialog, services);
        m_page->SetSize(10, 10, 600, 260);
        m_page->SetImageWidth([] { return 490; });
        m_page->SetChangeReport([this] { ++reports; });
        // Row i shows 100 + i in column 1 and 50 in column 2. With the width of 490 set above, 0
        // to 489 is accepted.
        ViewDisplaySettings record;
        record.markCount = 3;
        for (int i = 0; i < 3; ++i)
            record.marks[static_cast<std::size_t>(i)] = {
                static_cast<std::int16_t>(100 + i), 50, 0, 0, 0xFFu, 0};
        m_page->Fill(record);
        guitest::ShowAndPaint(m_frame);
    }
    void TearDown() override {
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        // Destroy on a top-level window only schedules the deletion, so the event loop has to run
        // for the page to go away while the members it points to still exist.
        guitest::Pump(30);
    }
    // Types into a cell and leaves the editor open; the caller decides how the edit ends. The keys
    // replace the old text: "489" typed over "101" ends as 489. A failed ASSERT in here leaves
    // this helper, not the calling test.
    void EditCell(int row, int col, const std::string& keys) {
        CListCtrlEdit* list = m_page->List();
        const wxRect cell = list->CellRectInList(row, col);
        // EditLabel is given a row and no column, so the column is conveyed by the pointer resting
        // on the cell.
        guitest::MouseTo(list, cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2));
        ASSERT_TRUE(list->EditLabel(row));
        // Keys sent before the editor has the focus could be lost.
        guitest::WaitFor([&] { return wxWindow::FindFocus() == list->Editor()->TextCtrl(); });
        for (char k : keys)
            guitest::Key(list->Editor()->TextCtrl(), k);
        guitest::WaitForPaint();
    }

    FixedTexts m_texts;
    RecordedMessages m_boxes;
    // Differs from the 0xFF the marks start with, so a colour change can be seen.
    std::optional<std::uint32_t> m_chosen = 0x00FF00u;
    wxFrame* m_frame = nullptr;
    CMark* m_page = nullptr;
    int reports = 0;
};

TEST_F(MarksPage, CellEditsAreCheckedAgainstTheShownImage) {
    // One more than the last valid position in an image 490 wide.
    EditCell(0, 1, "490");
    guitest::SaveScreenshot(m_frame, "graph-marks-page-editing");
    guitest::Key(m_page->List()->Editor()->TextCtrl(), WXK_RETURN);
    // The wait may time out, so the size is asserted again before the box is read.
    guitest::WaitFor([&] { return m_boxes.boxes.size() == 1u; });
    ASSERT_EQ(m_boxes.boxes.size(), 1u);
    EXPECT_EQ(m_boxes.boxes[0].text, "Enter a value from 0 to 489.");
    EXPECT_EQ(m_boxes.boxes[0].id, 531);
    EXPECT_EQ(m_boxes.boxes[0].icon, MessageIcon::Warning);
    // The refused 490 is gone and the old value is back.
    EXPECT_EQ(m_page->List()->GetItemText(0, 1), "100");

    EditCell(0, 2, "1a");
    guitest::Key(m_page->List()->Editor()->TextCtrl(), WXK_RETURN);
    guitest::WaitFor([&] { return m_boxes.boxes.size() == 2u; });
    ASSERT_EQ(m_boxes.boxes.size(), 2u);
    EXPECT_EQ(m_boxes.boxes[1].text, "Enter a number.");

    // a value typed and left open when OK is pressed still counts
    EditCell(1, 1, "489");
    int field = -1;
    // No Return was sent: Validate itself has to take over the open editor's text, and 489 is the
    // highest value that passes.
    EXPECT_EQ(m_page->Validate(field), 0);
    EXPECT_EQ(m_page->List()->GetItemText(1, 1), "489");
    EXPECT_EQ(m_page->Model().Entries()[1].coordinates[0], 489);
    EXPECT_GE(reports, 1); // typing is already a change (Apply)
    EditCell(1, 1, "-5");
    EXPECT_EQ(m_page->Validate(field), 19) << "a refused value holds the dialog";
}

TEST_F(MarksPage, ColourAndDeleteWorkOnTheSelectedRows) {
    // Filling the page selects no row, so Delete has nothing to act on, while Delete All needs
    // only rows in the list.
    EXPECT_FALSE(m_page->DeleteButton()->IsEnabled());
    EXPECT_TRUE(m_page->DeleteAllButton()->IsEnabled());
    for (int row = 0; row < 3; ++row)
        m_page->List()->SelectItem(row);
    guitest::WaitFor([&] { return m_page->ColorButton()->IsEnabled(); });
    EXPECT_TRUE(m_page->ColorButton()->IsEnabled());
    // A click made by hand; as a command event it also travels up from the button to its parents.
    wxCommandEvent click(wxEVT_BUTTON, m_page->ColorButton()->GetId());
    m_page->ColorButton()->HandleWindowEvent(click);
    guitest::WaitForPaint();
    for (const auto& e : m_page->Model().Entries())
        EXPECT_EQ(e.color, 0x00FF00u);
    // The selection must be empty here, or the deletion below would take all three rows and not
    // just row 1.
    EXPECT_EQ(m_page->List()->GetSelectedCount(), 0);
    guitest::SaveScreenshot(m_frame, "graph-marks-page");

    m_page->List()->SelectItem(1);
    guitest::WaitForPaint();
    wxCommandEvent erase(wxEVT_BUTTON, m_page->DeleteButton()->GetId());
    m_page->DeleteButton()->HandleWindowEvent(erase);
    guitest::WaitFor([&] { return m_page->List()->GetItemCount() == 2; });
    EXPECT_EQ(m_page->List()->GetItemCount(), 2);
    // Of 100, 101 and 102 the middle one is gone, so 102 moves up to row 1 and its number becomes
    // 2.
    EXPECT_EQ(m_page->List()->GetItemText(1, 1), "102");
    EXPECT_EQ(m_page->List()->GetItemText(1, 0), "2");
}

// A double click on a coordinate starts its edit and takes the row's selection away, so Delete and
// Colour follow the rows still selected, after the edit too.
TEST_F(MarksPage, ADoubleClickEditLeavesTheRowUnselected) {
    CListCtrlEdit* list = m_page->List();
    list->SelectItem(1); // the double click's first click
    guitest::WaitFor([&] { return m_page->DeleteButton()->IsEnabled(); });
    EXPECT_TRUE(m_page->DeleteButton()->IsEnabled());
    const wxRect cell = list->CellRectInList(1, 1);
    guitest::MouseTo(list, cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2));
    // The event names the cell itself; the pointer is put there as well, as in EditCell.
    wxGridEvent twice(list->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, list, 1, 1);
    list->GetEventHandler()->ProcessEvent(twice);
    guitest::WaitFor([&] { return list->IsEditing(); });
    ASSERT_TRUE(list->IsEditing());
    EXPECT_EQ(list->GetSelectedCount(), 0);
    EXPECT_FALSE(m_page->DeleteButton()->IsEnabled());
    EXPECT_FALSE(m_page->ColorButton()->IsEnabled());
    for (char k : std::string("120"))
        guitest::Key(list->Editor()->TextCtrl(), k);
    guitest::Key(list->Editor()->TextCtrl(), WXK_RETURN);
    // Waiting for the committed text makes sure the selection is checked after the edit has ended,
    // not during it.
    guitest::WaitFor([&] { return list->GetItemText(1, 1) == "120"; });
    EXPECT_EQ(list->GetItemText(1, 1), "120");
    EXPECT_EQ(list->GetSelectedCount(), 0);
    EXPECT_FALSE(m_page->DeleteButton()->IsEnabled());
    EXPECT_FALSE(m_page->ColorButton()->IsEnabled());
    EXPECT_TRUE(m_page->DeleteAllButton()->IsEnabled());
    guitest::SaveScreenshot(m_frame, "graph-marks-page-after-double-click-edit");
    // a row selected afterwards enables them again
    list->SelectItem(2);
    guitest::WaitFor([&] { return m_page->DeleteButton()->IsEnabled(); });
    EXPECT_TRUE(m_page->DeleteButton()->IsEnabled());
    EXPECT_TRUE(m_page->ColorButton()->IsEnabled());
}

// A focused list frames its current cell also on a selected row.
TEST_F(MarksPage, TheFocusShowsOnASelectedRow) {
    CListCtrlEdit* list = m_page->List();
    list->GetGridWindow()->SetFocus();
    // The current cell and the selected row are separate states; the test needs both on row 1.
    list->SetGridCursor(1, 1);
    list->SelectItem(1);
    guitest::WaitForPaint();
    const std::string suffix = guitest::At144DpiChild() ? "-144dpi" : "";
    guitest::SaveScreenshot(m_frame, "graph-marks-page-focus-on-selected-row" + suffix);
    // white dots along the inside of the current cell's top edge, none in the next cell of the row
    const wxImage cells = guitest::Grab(list->GetGridWindow());
    // Counts pure white pixels one line below the cell's top edge, leaving out three pixels at
    // each end so the side edges don't count. CellToRect gives unscrolled grid coordinates, which
    // match the grabbed picture as long as the list is not scrolled.
    const auto whiteInside = [&](int col) {
        const wxRect r = list->CellToRect(1, col);
        int white = 0;
        for (int x = r.x + 3; x < r.GetRight() - 3; ++x)
            if (cells.GetRed(x, r.y + 1) == 255 && cells.GetGreen(x, r.y + 1) == 255 &&
                cells.GetBlue(x, r.y + 1) == 255)
                ++white;
        return white;
    };
    EXPECT_GT(whiteInside(1), 5) << "no focus frame inside the current cell";
    // Column 2 is in the same selected row, so white caused by the selection itself would be
    // counted here too.
    EXPECT_EQ(whiteInside(2), 0);
}

} // namespace
} // namespace zy
