/*
 * Runs the graph settings dialog with its pages, both modeless and through ShowModal, and checks
 * tabs, refused input, Apply, OK, Cancel and layout in several languages. The fixture holds the
 * display record the dialog edits and replaces the view, the message boxes and the project link
 * with recorders. Modal tests queue their steps in a ModalScript before ShowModal, because that
 * call returns when the dialog has closed. Some tests send button events directly, others use real
 * clicks where the movement of the focus matters. The last tests walk through every tab of every
 * view mode for caption checks and pictures.
 */
#include "RecordedMessages.h"
#include "gui/CaptionedButtons.h"
#include "gui/CutTexts.h"
#include "gui/DpiChild.h"
#include "gui/GuiTest.h"
#include "gui/Languages.h"
#include "gui/ModalScript.h"

#include "app/controls/CEditInplace.h"
#include "app/controls/CListCtrlEdit.h"
#include "app/controls/CListCtrlEx.h"
#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyCMBox.h"
#include "app/controls/CZyRDButton.h"
#include "app/controls/LanguageTexts.h"
#include "app/controls/MyTabCtrl.h"
#include "app/controls/TextResolution.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/ProjectSettings.h"
#include "app/res/LanguageLibrary.h"
#include "app/views/DrawingLibrary.h"
#include "app/views/ViewDisplaySettings.h"
#include "app/views/window/CChromaticityDiagram.h"
#include "app/views/window/CColorShift.h"
#include "app/views/window/CGraphSettingsDlg.h"
#include "app/views/window/CSpot.h"
#include "app/views/window/CToneSetting.h"
#include "app/views/window/ColorPaletteWindow.h"
#include "app/views/window/GraphSettingsLauncher.h"
#include "app/views/window/MarkListPageWindow.h"

#include <wx/button.h>
#include <wx/textctrl.h>

#include <glib.h>
#include <gtest/gtest.h>

#include <cstring>

#include <memory>

namespace zy {
namespace {

// Stands in for the active data view: it keeps each operation with its value in the order sent and
// answers 0.
class RecordingView : public GraphSettingsView {
public:
    int ObservationCommand(int operation, long value) override {
        calls.push_back({operation, value});
        return 0;
    }
    std::vector<std::pair<int, long>> calls;
};

// Sends the button's event straight to the dialog. No mouse is involved and the focus stays where
// it is, so a cell editor is not closed by it; tests that depend on the focus use guitest::Click
// or mouse events instead.
void Press(wxWindow& dialog, int id) {
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(dialog.FindWindow(id));
    dialog.ProcessWindowEvent(event);
}

// A tab change as the tab row asks for it; false when the dialog refused it.
bool ChangeTab(CGraphSettingsDlg& dialog, int tab) {
    MyTabCtrl* tabs = dialog.Tabs();
    // The event carries the wanted tab and the present one, so the dialog can check the page being
    // left before anything moves.
    wxBookCtrlEvent changing(wxEVT_NOTEBOOK_PAGE_CHANGING, tabs->GetId(), tab, tabs->GetSelection());
    changing.SetEventObject(tabs);
    tabs->ProcessWindowEvent(changing);
    // An event counts as allowed until a handler vetoes it. On a veto the selection is not touched
    // and the old page stays.
    if (!changing.IsAllowed()) return false;
    tabs->SetSelection(tab);
    return true;
}

// Gives null both when the id is missing and when the window is of another type, so most callers
// assert the result before using it.
template <typename T> T* Find(wxWindow& parent, int id) {
    return dynamic_cast<T*>(parent.FindWindow(id));
}

// The order of the members matters: m_texts refers to m_library, m_link to m_settings and
// m_modified, and m_holder to m_record and m_link. Each is declared after what it refers to, so it
// is built later and destroyed earlier.
class GraphSettings : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so no test runs without its texts
        // or drawing library.
        ASSERT_TRUE(m_library.Load(LanguageLibrary::FileName(0x0409))) << m_library.Error();
        ASSERT_EQ(m_drawing.Load(), 0);
        m_record.quantity = 3;
        // Both limits are manual and equal to the measured extremes, 5 and 20, so a test that
        // types another limit makes a real change.
        m_record.upperLimitAutomatic = 0;
        m_record.lowerLimitAutomatic = 0;
        m_record.upperLimit = 20.0f;
        m_record.lowerLimit = 5.0f;
        m_record.measuredMaximum = 20.0f;
        m_record.measuredMinimum = 5.0f;
        m_record.colorShiftShown = 1;
        m_record.referenceMode = 1;
        m_record.referenceX = 0.3127f;
        m_record.referenceY = 0.329f;
    }
    void TearDown() override {
        // Dialogs held by a unique_ptr are gone by now. Any window left over is queued for
        // deletion, and the pumped events complete it before the next test starts.
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        guitest::Pump(30);
    }
    // Rows in the marks and lines lists, two-digit numbers and three-digit coordinates among them.
    void FillMarksAndLines() {
        m_record.markCount = 12;
        // Mark numbers reach 12; the first coordinate runs from 100 to 100 + 30 * 11 = 430 and the
        // second from 0 to 220, which gives the narrow columns their widest texts.
        for (int i = 0; i < m_record.markCount; ++i)
            m_record.marks[std::size_t(i)] =
                PointMark{std::int16_t(100 + 30 * i), std::int16_t(20 * i), 0, 0, 0x0000FF, 0};
        m_record.lineCount = 3;
        // 979 is the last pixel index of the 980-pixel image that m_holder describes, so the lines
        // stay inside it.
        for (int i = 0; i < m_record.lineCount; ++i)
            m_record.lines[std::size_t(i)] = TwoPointLine{std::int16_t(10 * i),        240, 0, 0,        979,
                                                          std::int16_t(240 + 100 * i), 0,   0, 0x00FF00, 0};
    }
    // Builds a dialog on the fixture's record without showing it. The texts may be null, which
    // leaves the tab captions empty. The caller owns the dialog, and it must not outlive the
    // fixture whose members the services use.
    std::unique_ptr<CGraphSettingsDlg> Make(int mode, const TextSource* texts) {
        CGraphSettingsDlg::Services services;
        services.pages.drawing = &m_drawing;
        // Looked up at each call, so a test can take the view away through m_viewPresent after the
        // dialog has been made.
        services.activeView = [this]() -> GraphSettingsView* { return m_viewPresent ? &m_view : nullptr; };
        services.showInternalError = [this](int code) { m_internalErrors.push_back(code); };
        auto dialog = std::make_unique<CGraphSettingsDlg>(nullptr, texts, m_messages, services);
        dialog->SetViewMode(mode);
        dialog->SetSettings(&m_record, &m_holder);
        // Called by hand so that a dialog which is never shown has its tabs and values too. The
        // mode and the record are given first, so the setup finds both.
        dialog->InitDialog();
        return dialog;
    }

    LanguageLibrary m_library;
    views::DrawingLibrary m_drawing;
    LanguageTexts m_texts{m_library};
    ViewDisplaySettings m_record;
    ProjectSettings m_settings;
    int m_modified = 0;
    // m_modified counts how often the project was reported as changed; tests use it to tell a
    // stored change from one that reached the record alone.
    DisplayProjectLink m_link{&m_settings, [this] { ++m_modified; }};
    DisplaySettingsRef m_holder{&m_record, 980, 980, &m_link};
    RecordingView m_view;
    RecordedMessages m_messages;
    bool m_viewPresent = true;
    std::vector<int> m_internalErrors;
};

TEST_F(GraphSettings, OkWithoutShownDataReportsTheKeptMarksAndLines) {
    m_record.markCount = 1;
    m_record.marks[0].imageX = 12;
    m_holder.fullSize = 0; // no data shown
    auto dialog = Make(1, &m_texts);
    // The missing data do not hold the dialog open: the transfer succeeds, code 4 is reported, and
    // the mark in the record is kept instead of being overwritten.
    EXPECT_TRUE(dialog->TransferDataFromWindow());
    EXPECT_EQ(m_internalErrors, (std::vector<int>{4}));
    EXPECT_EQ(m_record.markCount, 1);
}

TEST_F(GraphSettings, TabsOfEachViewModeStartWithTheTonePage) {
    // Indexed by view mode: modes 0 and 3 have two tabs, modes 1 and 2 have three.
    const int counts[] = {2, 3, 3, 2};
    for (int mode = 0; mode < 4; ++mode) {
        auto dialog = Make(mode, &m_texts);
        ASSERT_EQ(dialog->Tabs()->GetPageCount(), counts[mode]) << mode;
        EXPECT_EQ(dialog->Tabs()->GetPageText(0), "Tone");
        EXPECT_NE(dialog->Page(GraphPage::Tone), nullptr);
        // Nothing has been edited yet, so there is nothing to apply.
        EXPECT_FALSE(dialog->ApplyButton()->IsEnabled());
    }
    // a caption that does not load still gets its tab
    auto bare = Make(2, nullptr);
    EXPECT_EQ(bare->Tabs()->GetPageCount(), 3);
    EXPECT_EQ(bare->Tabs()->GetPageText(2), "");
}

TEST_F(GraphSettings, RefusedToneCountKeepsTheDialogOpenAndFixesTheList) {
    std::vector<RecordedMessages::Box>& boxes = m_messages.boxes;
    auto dialog = Make(0, &m_texts);
    guitest::ShowAndPaint(dialog.get());
    auto* tones = Find<CZyCMBox>(*dialog, CToneSetting::kIdTones);
    ASSERT_NE(tones, nullptr);
    // An empty count is refused with string 358 and replaced by 2, while 300 is refused with a
    // text that names 256 and is cut to it. Each refusal adds one box and leaves the dialog open
    // with a usable value.
    tones->SetValue("");
    Press(*dialog, ZyDialog::kIdOk);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, m_texts.String(358).value());
    EXPECT_EQ(tones->GetValue(), "2");
    EXPECT_TRUE(dialog->IsShown());
    tones->SetValue("300");
    Press(*dialog, ZyDialog::kIdOk);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[1].text.find("256"), std::string::npos);
    EXPECT_EQ(tones->GetValue(), "256");
    // typed letters never reach the list
    tones->SetValue("4x");
    EXPECT_EQ(tones->GetValue(), "256");
    tones->SetSelection(6);
    // wxWidgets sends no event for a selection set by code, so the pick is reported by hand. Entry
    // 6 stands for 4 tones: the palette shows 4 cells, and the record holds 4 after OK.
    wxCommandEvent picked(wxEVT_COMBOBOX, CToneSetting::kIdTones);
    picked.SetInt(6);
    picked.SetEventObject(tones);
    tones->ProcessWindowEvent(picked);
    guitest::WaitFor([&] { return dialog->ApplyButton()->IsEnabled(); });
    auto* tone = static_cast<CToneSetting*>(dialog->Page(GraphPage::Tone));
    EXPECT_EQ(tone->Palette()->Model().CellCount(), 4);
    EXPECT_TRUE(dialog->ApplyButton()->IsEnabled());
    Press(*dialog, ZyDialog::kIdOk);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->GetReturnCode(), ZyDialog::kIdOk);
    EXPECT_EQ(m_record.tones, 4);
    // The tone count is not a range limit, so the range code stays 0 although the record changed.
    EXPECT_EQ(dialog->RangeChangeCode(), 0);
}

TEST_F(GraphSettings, InvalidColorShiftPageKeepsItsTabAndTheSpotTabNeverBlocks) {
    std::vector<RecordedMessages::Box>& boxes = m_messages.boxes;
    auto dialog = Make(2, &m_texts);
    guitest::ShowAndPaint(dialog.get());
    EXPECT_TRUE(ChangeTab(*dialog, 1)); // spot
    EXPECT_TRUE(ChangeTab(*dialog, 2)); // colour shift
    auto* reference = Find<ZyEditBox>(*dialog, CColorShift::kIdReference1);
    ASSERT_NE(reference, nullptr);
    // 0 is not accepted here. Leaving the tab is refused with string 532, the box is set to 0.9999
    // and tab 2 stays selected.
    reference->TextCtrl()->SetValue("0");
    EXPECT_FALSE(ChangeTab(*dialog, 0));
    EXPECT_EQ(dialog->Tabs()->GetSelection(), 2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("0.9999"), std::string::npos);
    EXPECT_EQ(boxes[0].id, 532);
    EXPECT_EQ(boxes[0].icon, MessageIcon::Error);
    EXPECT_EQ(reference->GetValue(), "0.9999");
    // The same change succeeds now, because the refusal has already put a valid value into the
    // box.
    EXPECT_TRUE(ChangeTab(*dialog, 0));
}

// With the arrows off every control of the colour-shift page is disabled and looks it: the radio
// that stays chosen keeps its dot (greyed), the boxes take the disabled frame.
TEST_F(GraphSettings, ColorShiftPageWithTheArrowsOffLooksDisabled) {
    guitest::UseChildFontResolution();
    guitest::ForEachLanguage([&](LanguageTexts& texts, const char* suffix) {
        SCOPED_TRACE(suffix);
        auto dialog = Make(2, &texts);
        guitest::ShowAndPaint(dialog.get());
        EXPECT_TRUE(ChangeTab(*dialog, 2));
        auto* shown = Find<CZyCKBox>(*dialog, CColorShift::kIdShown);
        ASSERT_NE(shown, nullptr);
        auto* ratio = Find<ZyEditBox>(*dialog, CColorShift::kIdRatio);
        ASSERT_NE(ratio, nullptr);
        // Switched on explicitly first, so that the two colours read below are surely those of an
        // enabled box. They are the baseline for the comparison after the arrows are switched off.
        shown->SetCheck(1);
        wxCommandEvent on(wxEVT_CHECKBOX, CColorShift::kIdShown);
        on.SetEventObject(shown);
        shown->ProcessWindowEvent(on);
        ASSERT_TRUE(ratio->IsEnabled());
        const wxColour enabledText = ratio->TextCtrl()->GetForegroundColour();
        const wxColour enabledField = ratio->TextCtrl()->GetBackgroundColour();
        shown->SetCheck(0);
        wxCommandEvent click(wxEVT_CHECKBOX, CColorShift::kIdShown);
        click.SetEventObject(shown);
        shown->ProcessWindowEvent(click);
        guitest::WaitForPaint();
        auto* median = Find<CZyRDButton>(*dialog, CColorShift::kIdMedian);
        auto* entered = Find<CZyRDButton>(*dialog, CColorShift::kIdEntered);
        ASSERT_NE(median, nullptr);
        ASSERT_NE(entered, nullptr);
        EXPECT_FALSE(median->IsEnabled());
        // Which radio is chosen follows from the record, so it is read from the buttons; the other
        // one then serves as the picture without a dot.
        CZyRDButton* chosen = median->GetCheck() ? median : entered;
        CZyRDButton* other = median->GetCheck() ? entered : median;
        ASSERT_EQ(chosen->GetCheck(), 1);
        // the chosen one is drawn unlike the other: its dot stays
        const wxImage dot = chosen->CurrentPicture(), empty = other->CurrentPicture();
        ASSERT_TRUE(dot.IsOk());
        ASSERT_TRUE(empty.IsOk());
        // wxImage stores three bytes per pixel, hence the factor 3. A result other than 0 means
        // that the two disabled radios still look different.
        EXPECT_NE(0, std::memcmp(dot.GetData(), empty.GetData(),
                                 std::size_t(dot.GetWidth()) * dot.GetHeight() * 3));
        for (int id : {CColorShift::kIdRatio, CColorShift::kIdLimit, CColorShift::kIdReference1}) {
            auto* box = Find<ZyEditBox>(*dialog, id);
            ASSERT_NE(box, nullptr);
            EXPECT_FALSE(box->IsEnabled()) << id;
            EXPECT_EQ(box->FrameId(), ZyEditBox::kFrameDisabled) << id;
            EXPECT_NE(box->TextCtrl()->GetForegroundColour(), enabledText) << id;
            EXPECT_NE(box->TextCtrl()->GetBackgroundColour(), enabledField) << id;
        }
        guitest::SaveScreenshot(dialog.get(),
                                std::string("graph-color-shift-arrows-off-") + suffix + guitest::DpiSuffix());
    });
}

TEST_F(GraphSettings, ApplyTellsTheViewStoresAndSwitchesItselfOff) {
    auto dialog = Make(0, &m_texts);
    guitest::ShowAndPaint(dialog.get());
    auto* upper = Find<ZyEditBox>(*dialog, CToneSetting::kIdUpper);
    ASSERT_NE(upper, nullptr);
    // SetValue on a wxTextCtrl sends a text event as typing does, so the page reacts by itself.
    // 20.00 is the same number as the stored 20, and Apply stays off because the value counts, not
    // its spelling.
    upper->TextCtrl()->SetValue("20.00"); // the stored value again
    EXPECT_FALSE(dialog->ApplyButton()->IsEnabled());
    upper->TextCtrl()->SetValue("18");
    EXPECT_TRUE(dialog->ApplyButton()->IsEnabled());
    Press(*dialog, CGraphSettingsDlg::kIdApply);
    EXPECT_FALSE(dialog->ApplyButton()->IsEnabled());
    // The order is part of the check: operation 22 first, then 5 with the value 5, then 16.
    EXPECT_EQ(m_view.calls, (std::vector<std::pair<int, long>>{{22, 0}, {5, 5}, {16, 0}}));
    EXPECT_EQ(m_record.upperLimit, 18.0f);
    EXPECT_EQ(m_modified, 1);
    // Cancel after Apply closes the dialog but does not take back what was applied: the limit
    // stays 18.
    Press(*dialog, ZyDialog::kIdCancel);
    EXPECT_EQ(dialog->GetReturnCode(), ZyDialog::kIdCancel);
    EXPECT_EQ(m_record.upperLimit, 18.0f);
}

TEST_F(GraphSettings, EscapeInAPageCancels) {
    auto dialog = Make(2, &m_texts);
    ModalScript script;
    script.Then([](wxDialog& d) {
        auto* spot = Find<wxWindow>(d, CSpot::kIdInvalidShown);
        auto& dlg = static_cast<CGraphSettingsDlg&>(d);
        ChangeTab(dlg, 1);
        guitest::WaitForPaint();
        // The key goes to a control inside the page and not to the dialog, so the test shows that
        // Escape finds its way up from there.
        spot->SetFocus();
        guitest::Key(spot, WXK_ESCAPE);
    });
    EXPECT_EQ(dialog->ShowModal(), ZyDialog::kIdCancel);
    EXPECT_EQ(script.Unexpected(), 0);
}

// Fix range, X1 = 1.2, OK: refused with string 531, and the user is left in X1's editor. Escape ends
// that edit and keeps the dialog; the next Escape cancels the dialog.
TEST_F(GraphSettings, ARefusedRangeCellKeepsItsEditorAndEscapeStillCancels) {
    m_record.rangeFixed = 1;
    m_record.range = {0.3f, 0.3f, 0.4f, 0.4f};
    auto dialog = Make(3, &m_texts);
    ModalScript script;
    // the box is a modal window of its own, as the program's, closed by the script
    m_messages.whileShown = [] {
        wxDialog box(nullptr, wxID_ANY, "box", wxDefaultPosition, wxSize(200, 100));
        new wxButton(&box, wxID_OK, "OK");
        box.ShowModal();
    };
    // Filled in by the script and checked after ShowModal. An ASSERT inside the script leaves just
    // its lambda, so a step that was not reached shows up as a flag that is still false.
    bool editing = false, editEnded = false, keptOpen = false, closedByEscape = false;
    script.Then([&](wxDialog& d) {
        auto& graph = static_cast<CGraphSettingsDlg&>(d);
        EXPECT_TRUE(ChangeTab(graph, 1));
        guitest::WaitForPaint();
        auto* page = static_cast<CChromaticityDiagram*>(graph.Page(GraphPage::Chromaticity));
        ASSERT_EQ(page->RangeTable()->BeginCellEdit(0, 0), 1);
        // The editor gets the focus through later events; keys sent before that could miss it.
        guitest::WaitFor([&] { return wxWindow::FindFocus() == page->CellEditor()->TextCtrl(); });
        wxTextCtrl* editor = page->CellEditor()->TextCtrl();
        editor->SelectAll();
        for (char k : std::string("1.2"))
            guitest::Key(editor, k);
        wxWindow* ok = d.FindWindow(ZyDialog::kIdOk);
        // A real press and release in the middle of the button, since the click has to meet the
        // open editor as a user's would.
        guitest::MouseDown(ok, wxPoint(ok->GetClientSize().x / 2, ok->GetClientSize().y / 2));
        guitest::MouseUp(ok, wxPoint(ok->GetClientSize().x / 2, ok->GetClientSize().y / 2));
        guitest::WaitForPaint();
        // All three must hold: the table counts the cell as open, the editor is visible, and the
        // focus is in it, so that the user can go on typing.
        editing = page->RangeTable()->GetModel().EditOpen() && page->CellEditor()->IsShownOnScreen() &&
                  wxWindow::FindFocus() == editor;
        guitest::Key(editor, WXK_ESCAPE);
        guitest::WaitFor([&] { return !page->RangeTable()->GetModel().EditOpen(); });
        editEnded = !page->RangeTable()->GetModel().EditOpen();
        keptOpen = d.IsShown();
        guitest::Key(&d, WXK_ESCAPE);
        guitest::WaitFor([&] { return !d.IsShown(); });
        closedByEscape = !d.IsShown();
        // Without this a dialog that ignored Escape would block the run. It ends with OK, so the
        // expected Cancel below fails.
        if (d.IsModal()) d.EndModal(ZyDialog::kIdOk); // the test goes on to report it
    });
    // This step belongs to the message box, which opens while the first step is still handling its
    // click on OK. The two therefore nest: the box is closed here, and then the first step goes
    // on.
    script.Then([](wxDialog& box) {
        wxWindow* ok = box.FindWindow(wxID_OK);
        guitest::MouseDown(ok, wxPoint(5, 5));
        guitest::MouseUp(ok, wxPoint(5, 5));
        if (box.IsModal()) box.EndModal(wxID_OK);
    });
    EXPECT_EQ(dialog->ShowModal(), ZyDialog::kIdCancel);
    ASSERT_EQ(m_messages.boxes.size(), 1u);
    EXPECT_EQ(m_messages.boxes[0].id, 531);
    EXPECT_TRUE(editing) << "the refused cell's editor has the focus";
    EXPECT_TRUE(editEnded);
    EXPECT_TRUE(keptOpen);
    EXPECT_TRUE(closedByEscape);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.Unexpected(), 0);
}

// A mark's coordinate typed and left open counts when Apply or OK is clicked (a real click, which
// takes the focus and so ends the edit before the button acts); a refused one holds the dialog with
// the cell open on what was typed, Escape then drops only that edit and the keyboard stays on the
// cell just left.
TEST_F(GraphSettings, ApplyAndOkClickedWithAMarksCellOpenTakeOrRefuseTheTypedValue) {
    m_record.markCount = 1;
    m_record.marks[0] = {100, 50, 200, 100, 0xFFu, 0};
    auto dialog = Make(1, &m_texts);
    bool appliedByClick = false, refusedKeptOpen = false, editorHoldsTyped = false, escapedOnly = false;
    int cursorColumn = -1;
    ModalScript script;
    script.Then([&](wxDialog& d) {
        auto& graph = static_cast<CGraphSettingsDlg&>(d);
        EXPECT_TRUE(ChangeTab(graph, 1));
        guitest::WaitForPaint();
        auto* page = static_cast<MarkListPageWindow*>(graph.Page(GraphPage::Marks));
        CListCtrlEdit* list = page->List();
        // Opens a cell of the first row and types into it, leaving the editor open. The last wait
        // expects the keys alone as text, so what the cell held before must have been replaced.
        const auto type = [&](int column, const std::string& keys) {
            ASSERT_TRUE(list->EditCellLabel(0, column));
            guitest::WaitFor([&] { return wxWindow::FindFocus() == list->Editor()->TextCtrl(); });
            for (char k : keys)
                guitest::Key(list->Editor()->TextCtrl(), k);
            guitest::WaitFor([&] { return list->Editor()->GetValue() == keys; });
        };
        const auto click = [](wxWindow* button) {
            guitest::Click(button, wxPoint(button->GetClientSize().x / 2, button->GetClientSize().y / 2));
            guitest::WaitForPaint();
        };
        type(1, "200");
        EXPECT_TRUE(graph.ApplyButton()->IsEnabled()) << "a typed value is a change";
        click(graph.ApplyButton());
        // Column 1 is the mark's imageX. The value must have reached both the record and the list,
        // which shows that the click ended the edit before Apply collected it.
        appliedByClick = m_record.marks[0].imageX == 200 && list->GetItemText(0, 1) == "200";

        type(2, "999"); // the image is 980 wide
        click(d.FindWindow(ZyDialog::kIdOk));
        guitest::WaitFor([&] { return list->IsEditing(); });
        refusedKeptOpen = d.IsModal() && list->IsEditing() && list->EditColumn() == 2;
        editorHoldsTyped = list->IsEditing() && list->Editor()->GetValue() == "999" &&
                           wxWindow::FindFocus() == list->Editor()->TextCtrl();
        if (list->IsEditing()) guitest::Key(list->Editor()->TextCtrl(), WXK_ESCAPE);
        guitest::WaitFor([&] { return !list->IsEditing(); });
        // The cell goes back to 50, the value before the refused edit, and the dialog is still
        // running.
        escapedOnly = d.IsModal() && !list->IsEditing() && list->GetItemText(0, 2) == "50";
        cursorColumn = list->GetGridCursorCol();

        type(2, "60");
        click(d.FindWindow(ZyDialog::kIdOk));
        guitest::WaitFor([&] { return !d.IsModal(); });
        // Ends a dialog that OK did not close, so the run goes on; the Cancel code then fails the
        // expectation below.
        if (d.IsModal()) d.EndModal(ZyDialog::kIdCancel);
    });
    EXPECT_EQ(dialog->ShowModal(), ZyDialog::kIdOk);
    EXPECT_EQ(script.Unexpected(), 0);
    EXPECT_TRUE(appliedByClick);
    // Exactly one box, for 999: the accepted 200 and 60 caused none.
    ASSERT_EQ(m_messages.boxes.size(), 1u);
    EXPECT_EQ(m_messages.boxes[0].id, 531);
    EXPECT_TRUE(refusedKeptOpen) << "the refused value let the dialog close or its cell shut";
    EXPECT_TRUE(editorHoldsTyped);
    EXPECT_TRUE(escapedOnly);
    EXPECT_EQ(cursorColumn, 2) << "the keyboard went back to another cell";
    EXPECT_EQ(m_record.marks[0].imageX, 200);
    EXPECT_EQ(m_record.marks[0].imageY, 60);
}

// Fix range, Tab to the table, "0" (the cell opens), Return, Return, Escape, a click on OK (the
// range refused): all from the keyboard and the pointer, without a word from the toolkit.
TEST_F(GraphSettings, TheRangeTablesKeysAndARefusedOkLeaveNoToolkitCritical) {
    // Starts with the range not fixed, so that the click on the box has to switch the table on.
    m_record.rangeFixed = 0;
    m_record.range = {0.3f, 0.3f, 0.4f, 0.4f};
    auto dialog = Make(3, &m_texts);
    int criticals = 0;
    // GLib takes a plain function pointer, so the lambda captures nothing and reaches the counter
    // through its data argument.
    const auto count = [](const gchar* domain, GLogLevelFlags, const gchar* message, gpointer data) {
        ++*static_cast<int*>(data);
        ADD_FAILURE() << (domain != nullptr ? domain : "") << ": " << message;
    };
    const auto levels = GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL);
    std::vector<std::pair<const char*, guint>> handlers;
    // GLib handlers are set per log domain, so each one needs its own id for the removal later.
    for (const char* domain : {"GLib-GObject", "Gtk", "Gdk"})
        handlers.emplace_back(domain, g_log_set_handler(domain, levels, count, &criticals));
    bool refusedKeptOpen = false;
    ModalScript script;
    script.Then([&](wxDialog& d) {
        auto& graph = static_cast<CGraphSettingsDlg&>(d);
        EXPECT_TRUE(ChangeTab(graph, 1));
        guitest::WaitForPaint();
        auto* page = static_cast<CChromaticityDiagram*>(graph.Page(GraphPage::Chromaticity));
        CZyCKBox* fixed = page->RangeFixedBox();
        guitest::Click(fixed, wxPoint(6, fixed->GetClientSize().y / 2));
        guitest::WaitFor([&] { return page->RangeTable()->IsEnabled(); });
        // Looks up the focus anew for each key, because opening or closing a cell moves it to
        // another window.
        const auto key = [](int code) {
            wxWindow* focus = wxWindow::FindFocus();
            ASSERT_NE(focus, nullptr);
            guitest::Key(focus, code);
            guitest::WaitForPaint();
        };
        fixed->SetFocus();
        key(WXK_TAB);
        // The focus may sit on a window inside the table, such as the grid window or a cell
        // editor, so the parents are searched upwards.
        const auto inTable = [&] {
            for (wxWindow* w = wxWindow::FindFocus(); w != nullptr; w = w->GetParent())
                if (w == page->RangeTable()) return true;
            return false;
        };
        guitest::WaitFor(inTable);
        EXPECT_TRUE(inTable()) << "Tab from Fix range did not reach the table";
        key('0');
        EXPECT_TRUE(page->RangeTable()->GetModel().EditOpen());
        key(WXK_RETURN);
        key(WXK_RETURN);
        key(WXK_ESCAPE);
        wxWindow* ok = d.FindWindow(ZyDialog::kIdOk);
        guitest::Click(ok, wxPoint(ok->GetClientSize().x / 2, ok->GetClientSize().y / 2));
        guitest::WaitForPaint();
        refusedKeptOpen = d.IsModal();
        d.EndModal(ZyDialog::kIdCancel);
    });
    dialog->ShowModal();
    guitest::WaitForPaint();
    // The handlers point to the local counter and must be gone before this function returns.
    for (const auto& [domain, id] : handlers)
        g_log_remove_handler(domain, id);
    EXPECT_EQ(criticals, 0);
    EXPECT_TRUE(refusedKeptOpen);
    ASSERT_FALSE(m_messages.boxes.empty());
    EXPECT_EQ(m_messages.boxes[0].id, 531);
}

TEST_F(GraphSettings, LauncherRunsTheRecordsModeAndAnswersOkWithTheRangeCode) {
    GraphSettingsLaunch launch;
    launch.text = [this](int id) { return m_texts.String(static_cast<unsigned>(id)).value_or(""); };
    int sent = 0;
    // With no active view nothing may be sent; the counter in sendToActiveView proves it for both
    // runs.
    launch.hasActiveView = [] { return false; };
    launch.sendToActiveView = [&](int, long) { ++sent; };
    m_record.viewMode = 2;
    ModalScript script;
    // One step for each of the two launches below, used in that order. The first changes the lower
    // limit from 5 to 6 and ends with OK.
    script.Then([](wxDialog& d) {
        auto& dialog = static_cast<CGraphSettingsDlg&>(d);
        EXPECT_EQ(dialog.Tabs()->GetPageCount(), 3);
        Find<ZyEditBox>(d, CToneSetting::kIdLower)->TextCtrl()->SetValue("6");
        Press(d, ZyDialog::kIdOk);
    });
    script.Then([](wxDialog& d) {
        Find<ZyEditBox>(d, CToneSetting::kIdLower)->TextCtrl()->SetValue("7");
        Press(d, CGraphSettingsDlg::kIdApply); // no active view: collected, nothing sent or stored
        Press(d, ZyDialog::kIdCancel);
    });
    EXPECT_EQ(RunGraphSettingsDialog(nullptr, launch, m_messages, m_record, m_holder),
              std::optional<int>(kRangeLowerChanged));
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(m_modified, 0);
    EXPECT_EQ(m_record.lowerLimit, 6.0f);
    // Cancel gives no range code, yet the record holds 7, because Apply had already collected it.
    EXPECT_EQ(RunGraphSettingsDialog(nullptr, launch, m_messages, m_record, m_holder), std::nullopt);
    EXPECT_EQ(m_record.lowerLimit, 7.0f);
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(m_modified, 0);
    EXPECT_EQ(script.Unexpected(), 0);
}

TEST_F(GraphSettings, ButtonsFitTheirCaptionsInThreeLanguages) {
    guitest::UseChildFontResolution();
    FillMarksAndLines();
    guitest::ForEachLanguage([&](LanguageTexts& texts, const char* suffix) {
        // Three spots give the spot page rows to show, as the marks and lines lists have theirs.
        m_record.spots.resize(3);
        // every page of every view mode, the marks and lines lists' narrow number columns too
        for (int mode = 0; mode < 4; ++mode) {
            auto dialog = Make(mode, &texts);
            dialog->SetPosition(wxPoint(40, 40));
            guitest::ShowAndPaint(dialog.get());
            // The same test runs at 96 dpi and again in the child at 144. If the font resolution
            // did not take effect, the checks below would measure the wrong size.
            ASSERT_EQ(TextDpi(dialog.get()), guitest::At144DpiChild() ? 144 : 96);
            for (int tab = 0; tab < int(dialog->Tabs()->GetPageCount()); ++tab) {
                // Selected directly and not through ChangeTab: no input is under test here, just
                // the layout of each page.
                dialog->Tabs()->SetSelection(tab);
                guitest::WaitForPaint();
                // The fault list is compared with an empty one, so a failure prints every caption
                // at fault and not merely a count.
                EXPECT_EQ(std::vector<std::string>{}, guitest::CaptionedButtonFaults(dialog.get()))
                    << suffix << " mode " << mode << " tab " << tab;
                // the lists' cells and captions whole
                EXPECT_EQ(std::vector<std::string>{}, guitest::CutListFaults(dialog.get()))
                    << suffix << " mode " << mode << " tab " << tab;
                // nothing of the page is cut off by its edges
                EXPECT_EQ(std::vector<std::string>{},
                          guitest::OutsidePageFaults(dialog->Tabs()->GetPage(tab)))
                    << suffix << " mode " << mode << " tab " << tab;
            }
            if (mode == 0 && guitest::At144DpiChild()) {
                dialog->Tabs()->SetSelection(0);
                guitest::WaitForPaint();
                guitest::SaveScreenshot(dialog.get(),
                                        std::string("graph_settings_mode0_tab0_") + suffix + "_144dpi");
            }
        }
    });
}

// The window tests of this program that lay out again at 144 dpi, in one child run.
TEST(ViewWindowsAt144Dpi, ButtonsAndRulers) {
    // Keeps a child that runs the whole suite from starting another child.
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    // The names are joined by colons as a gtest filter. A test that is renamed but not changed
    // here drops out of the child run without an error, since gtest ignores a name that matches
    // nothing.
    const guitest::ChildResult child =
        guitest::RunAt144Dpi("GraphSettings.ButtonsFitTheirCaptionsInThreeLanguages:ImageViewWindow."
                             "RulersBandAndLabelsFollowTheTextResolution:"
                             "GraphSettings.ColorShiftPageWithTheArrowsOffLooksDisabled:"
                             "MarksPage.TheFocusShowsOnASelectedRow");
    EXPECT_EQ(0, child.exitCode) << child.output;
}

// Run alone with GDK_DPI_SCALE=1.5 (as the 144-dpi child), it takes the 144-dpi pictures.
TEST_F(GraphSettings, Screenshots) {
    guitest::UseChildFontResolution();
    FillMarksAndLines();
    guitest::ForEachLanguage([&](LanguageTexts& texts, const char* suffix) {
        m_record.spots.resize(3);
        for (int mode = 0; mode < 4; ++mode) {
            auto dialog = Make(mode, &texts);
            dialog->SetPosition(wxPoint(40, 40));
            guitest::ShowAndPaint(dialog.get());
            const int tabs = dialog->Tabs()->GetPageCount();
            for (int tab = 0; tab < tabs; ++tab) {
                dialog->Tabs()->SetSelection(tab);
                guitest::WaitForPaint();
                // a run on a screen above 96 dpi keeps its own pictures
                const int ppi = std::max(dialog->GetDPI().y, TextDpi(dialog.get()));
                const std::string dpi = ppi > 96 ? "_" + std::to_string(ppi) + "dpi" : "";
                guitest::SaveScreenshot(dialog.get(), "graph_settings_mode" + std::to_string(mode) + "_tab" +
                                                          std::to_string(tab) + "_" + suffix + dpi);
            }
        }
    });
}

} // namespace
} // namespace zy
