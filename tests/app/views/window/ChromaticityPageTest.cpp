/*
 * Puts the chromaticity settings page into a real frame, works it with keys, mouse events and a
 * box click, and checks what it shows, refuses and hands back. The fixture fills the page from a
 * display record whose range is fixed. Validate then returns a code and names the refused field,
 * FixUp leads back to that field, and Collect writes the page's values into the record. Many steps
 * act through queued events, so the tests wait before they look.
 */
#include "gui/GuiTest.h"

#include "app/controls/CListCtrlEx.h"
#include "app/controls/CZyCKBox.h"
#include "app/controls/ZyEditBox.h"
#include "app/views/ViewDisplaySettings.h"
#include "app/views/window/CChromaticityDiagram.h"

#include <wx/frame.h>
#include <wx/panel.h>

#include <gtest/gtest.h>

namespace zy {
namespace {

// The frame owns the panel and the panel owns the page, so the raw pointers are not deleted by
// hand and are dead after TearDown.
class ChromaticityPage : public testing::Test {
protected:
    void SetUp() override {
        m_frame = new wxFrame(nullptr, wxID_ANY, "chromaticity", wxPoint(40, 40), wxSize(640, 340));
        auto* dialog = new wxPanel(m_frame);
        GraphSettingsServices services;
        // Answers a click on the swatch at once with m_chosen, where a real chooser would hold the
        // test in a dialog.
        services.chooseColor = [this](wxWindow*, std::uint32_t) { return m_chosen; };
        m_page = new CChromaticityDiagram(dialog, services);
        m_page->SetSize(10, 10, 600, 300);
        m_page->SetChangeReport([this] { ++reports; });
        m_record.diagramGridPitch = 50;
        m_record.rangeFixed = 1;
        m_record.range = {0.3f, 0.3f, 0.4f, 0.4f};
        m_page->Fill(m_record);
        guitest::ShowAndPaint(m_frame);
    }
    void TearDown() override {
        // Destroy queues a top-level window for deletion; the pumped events carry it out, so none
        // is left for the next test.
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        guitest::Pump(30);
    }

    std::optional<std::uint32_t> m_chosen = 0x00FF00FFu;
    wxFrame* m_frame = nullptr;
    CChromaticityDiagram* m_page = nullptr;
    ViewDisplaySettings m_record;
    int reports = 0;
};

TEST_F(ChromaticityPage, ATypedRangeCellIsCheckedAndStoredOnlyWhileFixed) {
    EXPECT_EQ(m_page->RangeTable()->GetItemText(0, 2), "0.4000");
    EXPECT_EQ(m_page->PitchBox()->GetValue(), "0.05");
    ASSERT_EQ(m_page->RangeTable()->BeginCellEdit(0, 2), 1);
    guitest::WaitFor([&] { return m_page->RangeTable()->GetModel().EditOpen(); });
    EXPECT_EQ(m_page->CellEditor()->GetValue(), "0.4000");
    // With the old text selected the first key replaces it; otherwise 1.2 would be added to
    // 0.4000.
    m_page->CellEditor()->TextCtrl()->SelectAll();
    for (char k : std::string("1.2"))
        guitest::Key(m_page->CellEditor()->TextCtrl(), k);
    guitest::SaveScreenshot(m_frame, "graph-chromaticity-page-editing");
    // OK with the editor still open: the typed value is the one checked
    int field = 0;
    EXPECT_EQ(m_page->Validate(field), 27);
    EXPECT_EQ(field, ChromaticityPageModel::kRangeField);
    EXPECT_EQ(m_page->RangeTable()->GetItemText(0, 2), "1.2000");
    EXPECT_GE(reports, 1);
    m_page->FixUp(field, 27);
    guitest::WaitForPaint();
    EXPECT_TRUE(m_page->RangeTable()->GetModel().EditOpen());
    EXPECT_EQ(m_page->RangeTable()->GetModel().EditColumn(), 2);
    guitest::Key(m_page->CellEditor()->TextCtrl(), WXK_ESCAPE);
    guitest::WaitFor([&] { return !m_page->RangeTable()->GetModel().EditOpen(); });
    // the keyboard goes on from the cell just left: F2 opens it again, not the first one
    EXPECT_EQ(m_page->RangeTable()->GetGridCursorCol(), 2);
    // wxGrid takes its keys in the inner grid window, so F2 is sent there and not to the table.
    guitest::Key(m_page->RangeTable()->GetGridWindow(), WXK_F2);
    guitest::WaitFor([&] { return m_page->RangeTable()->GetModel().EditOpen(); });
    EXPECT_EQ(m_page->RangeTable()->GetModel().EditColumn(), 2);
    guitest::Key(m_page->CellEditor()->TextCtrl(), WXK_ESCAPE);
    guitest::WaitFor([&] { return !m_page->RangeTable()->GetModel().EditOpen(); });

    // the box click puts the last accepted value back and the table greys out
    m_page->RangeFixedBox()->SetCheck(0);
    // The box is already cleared when this event arrives, so the handler reads the new state.
    wxCommandEvent click(wxEVT_CHECKBOX, m_page->RangeFixedBox()->GetId());
    m_page->RangeFixedBox()->HandleWindowEvent(click);
    guitest::WaitForPaint();
    EXPECT_EQ(m_page->RangeTable()->GetItemText(0, 2), "0.4000");
    EXPECT_FALSE(m_page->RangeTable()->IsEnabled());
    EXPECT_EQ(m_page->Validate(field), 0);
    guitest::SaveScreenshot(m_frame, "graph-chromaticity-page");
}

TEST_F(ChromaticityPage, PitchAndColourReachTheRecord) {
    m_page->PitchBox()->SetValue("0.07");
    guitest::WaitForPaint();
    int field = 0;
    EXPECT_EQ(m_page->Validate(field), 0);
    m_page->PitchBox()->SetValue("1");
    EXPECT_EQ(m_page->Validate(field), 24);
    EXPECT_EQ(field, ChromaticityPageModel::kPitchField);
    // A valid pitch goes back in before Collect; the record keeps thousandths, so 0.07 arrives as
    // 70.
    m_page->PitchBox()->SetValue("0.07");
    guitest::MouseDown(m_page->ColorSwatch(), {3, 3});
    guitest::MouseUp(m_page->ColorSwatch(), {3, 3});
    guitest::WaitForPaint();
    m_page->Collect(m_record, nullptr);
    EXPECT_EQ(m_record.diagramGridPitch, 70);
    EXPECT_EQ(m_record.rangeColor, 0x00FF00FFu);
}

} // namespace
} // namespace zy
