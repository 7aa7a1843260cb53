// The program's dialogs walked from the keyboard as the user walks them, opened through the
// program's own menus with a project, its data and the simulated instrument: Tab until the focus
// comes back, Shift+Tab back the same way, every control the user can operate visited once, in
// reading order, and marked on the screen while it holds the focus; Return and Escape in an open
// drop-down list stay in the list, Escape in a cell edit keeps the cell's value.
#include "ProgramUnderTest.h"
#include "SimulatedInstrument.h"
#include "gui/GuiTest.h"
#include "gui/MessageBoxCatcher.h"
#include "gui/ModalScript.h"

#include "app/controls/CListCtrlEdit.h"
#include "app/controls/CListCtrlEx.h"
#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyCMBox.h"
#include "app/controls/CZyDList.h"
#include "app/controls/CZyDynamicTab.h"
#include "app/controls/CZyListCtrl.h"
#include "app/controls/CZyRDButton.h"
#include "app/controls/CZyTabFlow.h"
#include "app/controls/CZyXSlider.h"
#include "app/controls/CZyYSlider.h"
#include "app/controls/ColorSwatchButton.h"
#include "app/controls/CustomPropertyGridCtrl.h"
#include "app/controls/ModalLoopStack.h"
#include "app/controls/MyFreezableListCtrl.h"
#include "app/controls/MyTabCtrl.h"
#include "app/controls/SkinnedButton.h"
#include "app/controls/SkinnedToggle.h"
#include "app/controls/TextResolution.h"
#include "app/controls/UserDecimal.h"
#include "app/controls/ZyDialog.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/CZy2DProject.h"
#include "app/core/CommandIds.h"
#include "app/core/DataFile.h"
#include "app/core/MenuItemIds.h"
#include "app/data/window/ColorGamutEdit.h"
#include "app/data/window/ColorGamutManage.h"
#include "app/data/window/DataSetting.h"
#include "app/data/window/UserCalibEdit.h"
#include "app/data/window/UserCalibTypeSelection.h"
#include "app/frame/CommandRules.h"
#include "app/frame/CommandTable.h"
#include "app/frame/window/CMainFrame.h"
#include "app/frame/window/CZy2DwView.h"
#include "app/frame/window/CommandWnd.h"
#include "app/frame/window/DataListCtrl.h"
#include "app/frame/window/DataListWnd.h"
#include "app/frame/window/DataPropertyWnd.h"
#include "app/frame/window/NewProjectDlg.h"
#include "app/frame/window/OptionsDlg.h"
#include "app/frame/window/OptionsUnitDlg.h"
#include "app/frame/window/ToolbarCustomizer.h"
#include "app/measure/window/MeasureConditionPage.h"
#include "app/measure/window/MeasureFinderPage.h"
#include "app/measure/window/MeasurementDialog.h"
#include "app/measure/window/MeasurementProgress.h"
#include "app/measure/window/Measureparam_Detailed_Panel.h"
#include "app/measure/window/MesumentSyncFreq.h"
#include "app/measure/window/ProgressDialog.h"
#include "app/measure/window/upkeep/MaintenanceInfo.h"
#include "app/mura/window/CMuraDialog.h"
#include "app/mura/window/CMuraImageView.h"
#include "app/mura/window/CMuraProcessingOptions.h"
#include "app/mura/window/CMuraProgress.h"
#include "app/spot/window/EvaluationConditionSetting.h"
#include "app/spot/window/EvaluationRangeSetting.h"
#include "app/spot/window/NewLayout.h"
#include "app/spot/window/SpotAdvancedSettings.h"
#include "app/spot/window/SpotResultDisplay.h"
#include "app/spot/window/SpotSetting.h"
#include "app/spot/window/SpotUserCalibration.h"
#include "app/views/window/CColorShift.h"
#include "app/views/window/CGraphSettingsDlg.h"
#include "app/views/window/CImgViewDlg.h"
#include "app/views/window/CObservationTabToolbarDlg.h"
#include "app/views/window/CSpot.h"
#include "app/views/window/CToneSetting.h"
#include "app/views/window/MarkListPageWindow.h"
#include "extlibs/zy5kusba/Zy5kSim.h"
#include "platform/x11/ScreenGrab.h"
#include "sdk/Zy2DSDK.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/combo.h>
#include <wx/display.h>
#include <wx/docview.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/propgrid/propgrid.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/vlbox.h>

#include <algorithm>
#include <chrono>
#include <cxxabi.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

using namespace zy;
namespace fs = std::filesystem;

namespace {

constexpr int kSerial = 21000001;

void Press(wxWindow& window, int id) {
    wxWindow* button = window.FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

std::string TypeName(const wxWindow* window) {
    if (window == nullptr) return "(none)";
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*window).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name != nullptr ? name : typeid(*window).name();
    std::free(name);
    if (out.rfind("zy::", 0) == 0) out.erase(0, 4);
    const wxString label = window->GetLabel();
    if (!label.empty() && label.size() < 30)
        out += " \"" + label.utf8_string() + "\"";
    else if (window->GetId() > 0)
        out += " #" + std::to_string(window->GetId());
    // a window without a name of its own: where it lies
    if (out == "wxWindow" && window->GetParent() != nullptr) {
        const wxRect r = window->GetRect();
        out += " " + std::to_string(r.width) + "x" + std::to_string(r.height) + " in " +
               TypeName(window->GetParent());
    }
    return out;
}

// The focused window when it lies in `dialog` (a drop-down's list counts as its box's).
wxWindow* FocusIn(wxWindow& dialog) {
    wxWindow* focus = wxWindow::FindFocus();
    for (wxWindow* w = focus; w != nullptr; w = w->GetParent())
        if (w == &dialog) return focus;
    return nullptr;
}

// The controls that the user operates, as the user sees them: each must hold the focus at some stop
// of the Tab cycle (itself or a window inside it, as an edit box's text field).
bool IsOperable(wxWindow* w) {
    // a tab control's row of tabs (its pages hold controls of their own)
    if (auto* tabs = dynamic_cast<MyTabCtrl*>(w->GetParent()); tabs != nullptr && tabs->Row() == w)
        return true;
    return dynamic_cast<wxTextCtrl*>(w) != nullptr || dynamic_cast<wxComboCtrl*>(w) != nullptr ||
           dynamic_cast<SkinnedButton*>(w) != nullptr || dynamic_cast<SkinnedToggle*>(w) != nullptr ||
           dynamic_cast<CZyTabFlow*>(w) != nullptr || dynamic_cast<CZyXSlider*>(w) != nullptr ||
           dynamic_cast<CZyYSlider*>(w) != nullptr || dynamic_cast<CZyListCtrl*>(w) != nullptr ||
           dynamic_cast<wxPropertyGrid*>(w) != nullptr ||
           // the toolkit's own controls
           dynamic_cast<wxButton*>(w) != nullptr || dynamic_cast<wxCheckBox*>(w) != nullptr ||
           dynamic_cast<wxRadioButton*>(w) != nullptr || dynamic_cast<wxChoice*>(w) != nullptr ||
           dynamic_cast<wxListBox*>(w) != nullptr || dynamic_cast<wxListCtrl*>(w) != nullptr ||
           dynamic_cast<wxSpinCtrl*>(w) != nullptr || dynamic_cast<wxSlider*>(w) != nullptr;
}

// A radio whose group has another radio checked that takes the keyboard: the group is reached at
// that one, and the arrows move within it.
bool AnotherRadioChecked(wxWindow* w) {
    const auto usable = [](wxWindow* r) { return r->IsShownOnScreen() && r->IsEnabled(); };
    if (auto* radio = dynamic_cast<CZyRDButton*>(w); radio && radio->GetCheck() != 1) {
        int steps = 0;
        for (RadioRingNode* n = radio->Next(); n != nullptr && n != radio && steps < 1024;
             n = n->Next(), ++steps)
            if (auto* other = dynamic_cast<CZyRDButton*>(n); other && other->GetCheck() == 1 && usable(other))
                return true;
    }
    if (auto* radio = dynamic_cast<wxRadioButton*>(w); radio && !radio->GetValue())
        for (wxRadioButton* b = radio->GetFirstInGroup(); b != nullptr; b = b->GetNextInGroup())
            if (b != radio && b->GetValue() && usable(b)) return true;
    return false;
}

void Operable(wxWindow* w, std::vector<wxWindow*>& out) {
    for (wxWindow* child : w->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShownOnScreen() || !child->IsEnabled()) continue;
        if (AnotherRadioChecked(child)) continue;
        // a read-only text the user cannot change is no stop of its own
        if (auto* text = dynamic_cast<wxTextCtrl*>(child); text != nullptr && !text->IsEditable()) continue;
        // a grid that only displays results neither
        if (dynamic_cast<wxPropertyGrid*>(child) != nullptr && !child->AcceptsFocus()) continue;
        if (IsOperable(child)) {
            out.push_back(child);
            continue; // the parts of a control are the control's
        }
        Operable(child, out);
    }
}

bool Holds(wxWindow* control, wxWindow* stop) {
    return stop == control || control->IsDescendant(stop);
}

bool SamePicture(const wxImage& a, const wxImage& b);

// The stop's picture on the screen, with a margin for marks drawn around it, once the screen has
// settled (two grabs alike).
wxImage Picture(wxWindow* stop) {
    wxWindow* top = wxGetTopLevelParent(stop);
    wxRect rect(stop->ClientToScreen(wxPoint(0, 0)), stop->GetClientSize());
    rect.Inflate(2);
    rect.Intersect(wxRect(top->ClientToScreen(wxPoint(0, 0)), top->GetClientSize()));
    const wxRect inTop(top->ScreenToClient(rect.GetPosition()), rect.GetSize());
    top->Update();
    wxImage last = guitest::Grab(top).GetSubImage(inTop);
    for (int grab = 0; grab < 20; ++grab) {
        wxImage now = guitest::Grab(top).GetSubImage(inTop);
        if (SamePicture(now, last)) break;
        last = now;
    }
    return last;
}

bool SamePicture(const wxImage& a, const wxImage& b) {
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

// How far a focus mark shows on a window's two outer rows and columns, from its pictures without
// and with the focus (Picture: a margin of 2 round it): the pixels whose colours moved by more than
// `step` (the sum over red, green and blue), and all the pixels of that edge.
std::pair<int, int> MarkedEdge(const wxImage& without, const wxImage& with, int step) {
    EXPECT_EQ(without.GetSize(), with.GetSize());
    if (without.GetSize() != with.GetSize()) return {0, 0};
    int edge = 0, marked = 0;
    const int w = with.GetWidth(), h = with.GetHeight();
    for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w - 2; ++x) {
            if (x > 3 && x < w - 4 && y > 3 && y < h - 4) continue;
            ++edge;
            const int moved = std::abs(without.GetRed(x, y) - with.GetRed(x, y)) +
                              std::abs(without.GetGreen(x, y) - with.GetGreen(x, y)) +
                              std::abs(without.GetBlue(x, y) - with.GetBlue(x, y));
            if (moved > step) ++marked;
        }
    return {marked, edge};
}

// One press of Tab (Shift+Tab: the X server's ISO_Left_Tab) and the focus change it brings.
wxWindow* PressTab(wxWindow& dialog, bool back) {
    wxWindow* before = wxWindow::FindFocus();
    wxUIActionSimulator().Char(WXK_TAB, back ? wxMOD_SHIFT : wxMOD_NONE);
    guitest::WaitFor([&] { return wxWindow::FindFocus() != before; }, 10000);
    return FocusIn(dialog);
}

struct Walk {
    std::vector<wxWindow*> stops; // from the first stop after the start, the start last
    bool cameBack = false;
    std::vector<std::string> faults;
};

// Tab (or Shift+Tab) until the focus is back where it started.
Walk WalkTabs(wxWindow& dialog, bool back) {
    // a modal dialog ends hidden; a modeless one is walked while it is on the screen
    Walk walk;
    wxWindow* start = FocusIn(dialog);
    if (start == nullptr) {
        walk.faults.push_back("the focus is not in the dialog when it opens");
        return walk;
    }
    wxImage previous = Picture(start);
    wxWindow* at = start;
    for (int press = 0; press < 150 && dialog.IsShown(); ++press) {
        wxWindow* next = PressTab(dialog, back);
        if (next == nullptr || next == &dialog) {
            walk.faults.push_back(
                (next == nullptr ? "the focus left the dialog after " : "no control has the focus after ") +
                TypeName(at));
            return walk;
        }
        if (next == at && at == start && walk.stops.empty()) {
            // a window of one stop: Tab keeps it there (the check of the operable controls tells
            // whether that is all)
            walk.stops.push_back(next);
            walk.cameBack = true;
            return walk;
        }
        if (next == at) {
            walk.faults.push_back("the focus stays on " + TypeName(at));
            return walk;
        }
        // the stop left behind looks different now: it showed its focus (an edit shows it with its
        // caret, which blinks; a read-only field has none)
        auto* edit = dynamic_cast<wxTextCtrl*>(at);
        if ((edit == nullptr || !edit->IsEditable()) && SamePicture(previous, Picture(at)))
            walk.faults.push_back("no focus mark on " + TypeName(at));
        previous = Picture(next);
        walk.stops.push_back(next);
        if (next == start) {
            walk.cameBack = true;
            return walk;
        }
        if (std::count(walk.stops.begin(), walk.stops.end(), next) > 1) {
            walk.faults.push_back("the walk loops at " + TypeName(next) + " without coming back");
            return walk;
        }
        at = next;
    }
    walk.faults.push_back("the walk never comes back");
    return walk;
}

// The dialog as it opens: a control has the keyboard and shows it, and the first Tab moves it on.
void ExpectMarkedAtOpen(wxDialog& dialog) {
    const std::string name = TypeName(&dialog);
    wxWindow* start = FocusIn(dialog);
    if (start == nullptr || start == &dialog) {
        ADD_FAILURE() << name << ": no control has the keyboard as it opens";
        return;
    }
    // a window of one control (a box with its OK) has no other stop to compare with
    std::vector<wxWindow*> operable;
    Operable(&dialog, operable);
    if (operable.size() < 2) return;
    guitest::MouseTo(&dialog, wxPoint(2, dialog.GetClientSize().y - 2));
    const wxImage with = Picture(start);
    // pictured as it opens: screenshots/focus-open-<class>[-144dpi].png
    guitest::SaveScreenshot(&dialog, "focus-open-" + name.substr(0, name.find(' ')) +
                                         (TextDpi(&dialog) >= 144 ? "-144dpi" : ""));
    wxWindow* next = PressTab(dialog, false);
    if (next == nullptr || next == start || next == &dialog) {
        ADD_FAILURE() << name << ": the first Tab leaves the keyboard on " << TypeName(start) << " for "
                      << TypeName(next);
        return;
    }
    auto* edit = dynamic_cast<wxTextCtrl*>(start);
    if ((edit == nullptr || !edit->IsEditable()) && SamePicture(with, Picture(start)))
        ADD_FAILURE() << name << ": no focus mark on " << TypeName(start) << " as it opens";
}

std::string Describe(const std::vector<wxWindow*>& stops) {
    std::string out;
    for (wxWindow* stop : stops)
        out += "\n  " + TypeName(stop);
    return out;
}

// The dialog pictured with the focus on the first stop that `shown` picks (for the review of the
// focus marks), at the screen's resolution: screenshots/keyboard-<name>[-144dpi].png.
void PictureStop(wxDialog& dialog, const Walk& walk, const std::string& name,
                 const std::function<bool(wxWindow*)>& shown) {
    const auto stop = std::find_if(walk.stops.begin(), walk.stops.end(), shown);
    if (stop == walk.stops.end()) return;
    for (int press = 0; press < int(walk.stops.size()) && FocusIn(dialog) != *stop; ++press)
        PressTab(dialog, false);
    ASSERT_EQ(*stop, FocusIn(dialog));
    dialog.Update();
    guitest::WaitForPaint();
    // a large dialog is pictured by its page that holds the stop
    wxWindow* pictured = &dialog;
    if (dialog.GetSize().x > 1000)
        for (wxWindow* w = *stop; w != nullptr && w != &dialog; w = w->GetParent())
            if (w->GetParent() == &dialog) pictured = w;
    guitest::SaveScreenshot(pictured, "keyboard-" + name + (TextDpi(&dialog) >= 144 ? "-144dpi" : ""));
}

// The steps of the Tab cycle against the reading order of the controls that share a window: back
// up to a control above in the same column, or left to one in the same row. Taken round, the
// controls of one window in reading order go against it once, where the cycle starts over.
std::vector<std::string> AgainstReadingOrder(const std::vector<wxWindow*>& stops) {
    // an edit box's text field stands for its box
    std::vector<wxWindow*> controls;
    for (wxWindow* stop : stops)
        controls.push_back(dynamic_cast<ZyEditBox*>(stop->GetParent()) != nullptr ? stop->GetParent() : stop);
    std::vector<wxWindow*> parents;
    for (wxWindow* control : controls)
        if (std::find(parents.begin(), parents.end(), control->GetParent()) == parents.end())
            parents.push_back(control->GetParent());
    std::vector<std::string> out;
    for (wxWindow* parent : parents) {
        std::vector<wxWindow*> group;
        for (wxWindow* control : controls)
            if (control->GetParent() == parent) group.push_back(control);
        if (group.size() < 3) continue;
        std::vector<std::string> back;
        for (std::size_t i = 0; i < group.size(); ++i) {
            const wxRect a = group[i]->GetRect(), b = group[(i + 1) % group.size()]->GetRect();
            const bool sameColumn = b.x < a.GetRight() && a.x < b.GetRight();
            const bool sameRow = b.y < a.GetBottom() && a.y < b.GetBottom();
            if ((sameColumn && !sameRow && b.GetBottom() <= a.y) || (sameRow && b.GetRight() <= a.x))
                back.push_back(TypeName(group[i]) + " -> " + TypeName(group[(i + 1) % group.size()]));
        }
        if (back.size() > 1) out.insert(out.end(), back.begin(), back.end());
    }
    return out;
}

// Shift+Tab from where the walk forward ended: the same stops in the opposite order.
void ExpectShiftTabRetraces(wxWindow& top, const Walk& forward, const std::string& name) {
    const Walk backward = WalkTabs(top, true);
    for (const std::string& fault : backward.faults)
        ADD_FAILURE() << name << ", Shift+Tab: " << fault << "; stops:" << Describe(backward.stops);
    if (!backward.cameBack) return;
    std::vector<wxWindow*> expected(forward.stops.rbegin() + 1, forward.stops.rend());
    expected.push_back(forward.stops.back());
    EXPECT_EQ(Describe(expected), Describe(backward.stops)) << name << ": Shift+Tab does not retrace Tab";
}

// Walks the dialog both ways from where its focus is and checks the cycle; its size, for the log.
std::size_t CheckTabCycle(wxDialog& dialog, const std::string& name,
                          const std::function<bool(wxWindow*)>& pictured = {}) {
    // the pointer rests on the dialog's own background: without a window manager the window under
    // it gets the keys, and a view that takes the keyboard on hovering must not be under it
    guitest::MouseTo(&dialog, wxPoint(2, dialog.GetClientSize().y - 2));
    // the walk starts on a stop the keyboard reached
    PressTab(dialog, false);
    const Walk forward = WalkTabs(dialog, false);
    for (const std::string& fault : forward.faults)
        ADD_FAILURE() << name << ", Tab: " << fault << "; stops:" << Describe(forward.stops);
    if (!forward.cameBack) return forward.stops.size();
    std::vector<wxWindow*> operable;
    Operable(&dialog, operable);
    for (wxWindow* control : operable)
        EXPECT_TRUE(std::any_of(forward.stops.begin(), forward.stops.end(),
                                [&](wxWindow* stop) { return Holds(control, stop); }))
            << name << ": Tab never reaches " << TypeName(control) << "; stops:" << Describe(forward.stops);
    ExpectShiftTabRetraces(dialog, forward, name);
    std::fprintf(stderr, "walk: %s: %zu stops:%s\n", name.c_str(), forward.stops.size(),
                 Describe(forward.stops).c_str());
    for (const std::string& step : AgainstReadingOrder(forward.stops))
        ADD_FAILURE() << name << ": Tab goes against the reading order: " << step;
    if (pictured) PictureStop(dialog, forward, name, pictured);
    return forward.stops.size();
}

// A tab chosen from the keyboard on the tab row, which keeps the focus.
void SelectTab(MyTabCtrl* tabs, int tab) {
    ASSERT_GT(tabs->GetPageCount(), tab);
    tabs->Row()->SetFocus();
    guitest::WaitFor([&] { return wxWindow::FindFocus() == tabs->Row(); });
    while (tabs->GetSelection() != tab) {
        const int before = tabs->GetSelection();
        guitest::Key(tabs, tabs->GetSelection() < tab ? WXK_RIGHT : WXK_LEFT);
        ASSERT_TRUE(guitest::WaitFor([&] { return tabs->GetSelection() != before; }));
    }
    guitest::WaitForPaint();
}

// A click of the left button in the middle of a control.
void Click(wxWindow* control) {
    ASSERT_NE(control, nullptr);
    const wxPoint centre(control->GetClientSize().x / 2, control->GetClientSize().y / 2);
    guitest::MouseDown(control, centre);
    guitest::MouseUp(control, centre);
}

class KeyboardWalkTest : public testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(m_root);
        ASSERT_EQ("", test::StartSimulatedInstrument(m_root / "calib", kSerial));
        ProgramOptions options = test::WriteProgramSettings(m_root, "0409", m_root / "calib");
        m_program = std::make_unique<ProgramRoot>();
        ASSERT_TRUE(m_program->Build(options));
        m_frame = m_program->MainFrame();
        m_frame->SetSize(20, 20, 1200, 820);
        wxTheApp->SetTopWindow(m_frame);
        m_frame->Show();
        guitest::ShowAndPaint(m_frame);
        {
            ModalScript script;
            script.Then([](wxDialog& d) { Press(d, ZyDialog::kIdOk); });
            Choose(cmd::FileNew);
            ASSERT_EQ(0, script.Unexpected());
        }
        // the maintenance window a connection asks for stands aside (the walk puts it back)
        m_maintenance = *m_frame->Commands().Find(cmd::MaintenanceInfo);
        m_frame->Commands().Add(cmd::MaintenanceInfo, CommandRule::FrameConnected, [] {});
        {
            ModalScript script;
            script.Then([](wxDialog& d) { Press(d, ZyDialog::kIdOk); });
            Choose(cmd::InstrumentConnect);
            ASSERT_EQ(kSerial, Zy2DSDK_IsConnectInstrument());
            m_frame->PollConnectedFlag();
        }
        ASSERT_NO_FATAL_FAILURE(test::WriteRampData(ProjectFolder() / "DATA0001.dzy", kSerial, 0.05f));
        m_frame->RescanDataFolder();
        guitest::WaitFor([this] { return List() != nullptr && !List()->RowTexts(0).empty(); });
        ASSERT_NE(List(), nullptr);
        List()->SelectRow(0);
        List()->OpenSelectedData();
        guitest::WaitFor([this] { return View() != nullptr && View()->PanelHasData(); });
        ASSERT_NE(View(), nullptr);
        ASSERT_TRUE(View()->PanelHasData());
    }
    void TearDown() override { test::EndProgramRun(m_program.get(), m_frame, m_root); }

    void Choose(int command) {
        ASSERT_TRUE(test::ChooseMenuItem(*m_frame, command, true));
        guitest::WaitForPaint();
    }
    fs::path ProjectFolder() const {
        std::string folder;
        m_program->Project()->GetProjectFolder(folder);
        return folder;
    }
    int DataFiles() const {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(ProjectFolder()))
            count += entry.path().extension() == ".dzy" ? 1 : 0;
        return count;
    }
    DataListWnd* List() const {
        return dynamic_cast<DataListWnd*>(m_frame->GetDataPane(DataWndBase::DataList));
    }
    CZy2DwView* View() const {
        wxDocManager* docs = m_program->DocManager();
        if (docs == nullptr || docs->GetCurrentDocument() == nullptr) return nullptr;
        return dynamic_cast<CZy2DwView*>(docs->GetCurrentDocument()->GetFirstView());
    }

    // The program's dialog opened by `open`, the steps run in it once it is on the screen (a dark-count
    // progress on the way ends by itself), then cancelled if still open.
    // Each further dialog of the program that opens (one opened from the first) takes the next step.
    void InDialog(const std::function<void()>& open, const std::function<void(wxDialog&)>& step,
                  std::vector<std::function<void(wxDialog&)>> nested = {}) {
        struct Script : wxModalDialogHook {
            std::function<void(wxDialog&)> step;
            std::vector<std::function<void(wxDialog&)>> nested;
            int unexpected = 0;
            int* colorDialogs = nullptr;
            int Enter(wxDialog* dialog) override {
                // message boxes are the catcher's; progress windows end by themselves
                if (dynamic_cast<wxMessageDialogBase*>(dialog) != nullptr ||
                    dynamic_cast<ProgressDialog*>(dialog) != nullptr ||
                    dynamic_cast<CMuraProgress*>(dialog) ||
                    dynamic_cast<MeasurementProgress*>(dialog) != nullptr)
                    return wxID_NONE;
                if (dynamic_cast<wxColourDialog*>(dialog) != nullptr) {
                    ++*colorDialogs;
                    return wxID_CANCEL;
                }
                if (dynamic_cast<CMuraProcessingOptions*>(dialog) != nullptr) {
                    dialog->CallAfter([dialog] { Press(*dialog, ZyDialog::kIdOk); });
                    return wxID_NONE;
                }
                if (!step) {
                    ++unexpected;
                    return wxID_CANCEL;
                }
                dialog->CallAfter([dialog, once = std::move(step)] {
                    guitest::ShowAndPaint(dialog);
                    guitest::WaitForPaint(); // its own start: a live image, a first run
                    ExpectMarkedAtOpen(*dialog);
                    once(*dialog);
                    if (dialog->IsModal()) dialog->EndModal(ZyDialog::kIdCancel);
                });
                step = nullptr;
                if (!nested.empty()) {
                    step = std::move(nested.front());
                    nested.erase(nested.begin());
                }
                return wxID_NONE;
            }
            void Exit(wxDialog*) override {}
        } script;
        script.step = step;
        script.nested = std::move(nested);
        script.colorDialogs = &m_colorDialogs;
        script.Register();
        open();
        guitest::WaitForPaint();
        script.Unregister();
        EXPECT_EQ(0, script.unexpected);
        EXPECT_FALSE(script.step) << "a dialog did not open";
    }
    void InMeasurementDialog(int page, const std::function<void(MeasurementDialog&)>& step) {
        InDialog([this] { Choose(cmd::MeasureDialog); },
                 [page, step](wxDialog& d) {
                     auto& measurement = static_cast<MeasurementDialog&>(d);
                     measurement.StepRow()->SetCurSel(page);
                     guitest::WaitForPaint();
                     step(measurement);
                 });
    }
    void InGraphSettings(int viewMode, const std::function<void(CGraphSettingsDlg&)>& step) {
        View()->Toolbar()->SelectViewMode(viewMode);
        guitest::WaitForPaint();
        InDialog([this] { View()->Panel()->RunCommand(cmd::PanelGraphSettings); },
                 [step](wxDialog& d) { step(static_cast<CGraphSettingsDlg&>(d)); });
    }

    fs::path m_root = fs::temp_directory_path() / ("zy_keyboard_walk_" + std::to_string(::getpid()));
    std::unique_ptr<ProgramRoot> m_program;
    CMainFrame* m_frame = nullptr;
    guitest::MessageBoxCatcher m_boxes;
    int m_colorDialogs = 0;
    CommandTable::Row m_maintenance;
};

// The drop-down boxes of `dialog` with two items or more, the editor of a property grid's chosen
// row included.
std::vector<wxOwnerDrawnComboBox*> DropDowns(wxDialog& dialog) {
    std::vector<wxWindow*> operable;
    Operable(&dialog, operable);
    std::vector<wxOwnerDrawnComboBox*> out;
    for (wxWindow* w : operable) {
        if (auto* grid = dynamic_cast<wxPropertyGrid*>(w)) {
            // the grid chooses a row as it takes the focus
            grid->SetFocus();
            guitest::WaitForPaint();
            w = grid->GetEditorControl();
        }
        auto* box = dynamic_cast<wxOwnerDrawnComboBox*>(w);
        if (box != nullptr && box->GetCount() >= 2) out.push_back(box);
    }
    return out;
}

// A drop-down list opened with the mouse, Down (Up on its last item), Return: the item is chosen,
// only the list closes, and nothing else happens (no measurement, no OK). Escape in an open list
// closes the list and keeps the dialog. `required`: the dialog has such a list.
void ChooseInEveryList(wxDialog& dialog, const std::string& name, bool required = true) {
    if (!dialog.IsModal()) return;
    const std::vector<wxOwnerDrawnComboBox*> boxes = DropDowns(dialog);
    for (wxOwnerDrawnComboBox* box : boxes) {
        SCOPED_TRACE(name + ": " + TypeName(box));
        const wxPoint at(box->GetClientSize().x - 6, box->GetClientSize().y / 2);
        guitest::MouseDown(box, at);
        guitest::MouseUp(box, at);
        ASSERT_TRUE(guitest::WaitFor([&] { return box->IsPopupShown(); })) << "the list does not open";
        // the item the open list highlights (an edit field's text picks it)
        auto* list = dynamic_cast<wxVListBoxComboPopup*>(box->GetPopupControl());
        ASSERT_NE(list, nullptr);
        const int before = list->GetSelection();
        const bool up = before == int(box->GetCount()) - 1;
        guitest::Key(box, up ? WXK_UP : WXK_DOWN);
        guitest::Key(box, WXK_RETURN);
        ASSERT_TRUE(guitest::WaitFor([&] { return !box->IsPopupShown() || !dialog.IsModal(); }));
        guitest::WaitForPaint();
        ASSERT_TRUE(dialog.IsModal()) << "Return in the list closed the dialog";
        EXPECT_EQ(up ? before - 1 : before + 1, box->GetSelection());
        // Escape in the open list closes only the list
        guitest::MouseDown(box, at);
        guitest::MouseUp(box, at);
        ASSERT_TRUE(guitest::WaitFor([&] { return box->IsPopupShown(); })) << "the list does not open again";
        guitest::Key(box, WXK_ESCAPE);
        ASSERT_TRUE(guitest::WaitFor([&] { return !box->IsPopupShown() || !dialog.IsModal(); }));
        guitest::WaitForPaint();
        ASSERT_TRUE(dialog.IsModal()) << "Escape in the list closed the dialog";
    }
    if (required) {
        EXPECT_FALSE(boxes.empty()) << name << ": no drop-down list";
    }
    std::fprintf(stderr, "lists: %s: %zu\n", name.c_str(), boxes.size());
}

// A cell of each editable table typed into and left with Escape: the dialog stays, the cell shows
// its old value and the edit is over.
void EscapeInEveryCell(wxDialog& dialog, const std::string& name) {
    if (!dialog.IsModal()) return;
    std::vector<wxWindow*> operable;
    Operable(&dialog, operable);
    int cells = 0;
    // the keys go to the edit once it holds the focus, the typed digit shows before Escape
    const auto typeAndEscape = [](wxWindow* editor) {
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(guitest::WaitFor([&] { return Holds(editor, wxWindow::FindFocus()); }))
            << "the edit does not take the keys";
        auto* text = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
        ASSERT_NE(text, nullptr);
        text->SelectAll();
        guitest::Key(text, '7');
        ASSERT_TRUE(guitest::WaitFor([&] { return text->GetValue() == "7"; })) << "the typing does not show";
        guitest::Key(text, WXK_ESCAPE);
        guitest::WaitForPaint();
    };
    for (wxWindow* w : operable) {
        auto* list = dynamic_cast<CListCtrlEx*>(w);
        if (list == nullptr || list->GetItemCount() == 0) continue;
        for (int column = 0; column < list->GetColumnCount(); ++column) {
            const wxString before = list->GetCellValue(0, column);
            if (list->BeginCellEdit(0, column) != 1) continue;
            ++cells;
            SCOPED_TRACE(name + ": " + TypeName(list) + ", column " + std::to_string(column));
            typeAndEscape(wxWindow::FindFocus());
            ASSERT_TRUE(dialog.IsModal()) << "Escape in the cell closed the dialog";
            EXPECT_FALSE(list->GetModel().EditOpen());
            EXPECT_EQ(before, list->GetCellValue(0, column));
            break; // a column of each table
        }
    }
    if (auto* calibration = dynamic_cast<UserCalibEdit*>(&dialog)) {
        wxTextCtrl* cell = calibration->Cell(0, 0, 0);
        const wxString before = cell->GetValue();
        ++cells;
        SCOPED_TRACE(name + ": a matrix cell");
        Click(cell);
        typeAndEscape(cell);
        ASSERT_TRUE(dialog.IsModal()) << "Escape in the matrix cell closed the dialog";
        EXPECT_EQ(before, cell->GetValue());
    }
    std::fprintf(stderr, "cells: %s: %d\n", name.c_str(), cells);
}

std::vector<wxString> RowTexts(CListCtrlEx* list, int row) {
    std::vector<wxString> out;
    for (int column = 0; column < list->GetColumnCount(); ++column)
        out.push_back(list->GetCellValue(row, column));
    return out;
}

// The text that the keys type into while `editor` holds them (its field, or a drop-down's own).
wxTextEntry* TypedInto(wxWindow* editor) {
    wxWindow* focus = wxWindow::FindFocus();
    if (editor == nullptr || focus == nullptr || !Holds(editor, focus)) return nullptr;
    if (auto* text = dynamic_cast<wxTextCtrl*>(focus)) return text;
    return dynamic_cast<wxTextEntry*>(editor);
}

// Each table's cell opened from the keyboard, without a mouse: Return (in a list; on a property
// grid's closed cell Return is the dialog's), F2 and a typed digit (which goes in). Escape then ends
// only that edit: the dialog stays, the cell shows its old value and the keys are the table's again.
void OpenCellsFromTheKeyboard(wxDialog& dialog, const std::string& name) {
    if (!dialog.IsModal()) return;
    std::vector<wxWindow*> operable;
    Operable(&dialog, operable);
    int tables = 0;
    for (wxWindow* w : operable) {
        auto* list = dynamic_cast<CListCtrlEx*>(w);
        auto* grid = dynamic_cast<CustomPropertyGridCtrl*>(w);
        if (list != nullptr && (list->GetItemCount() == 0 || !list->EditsCells())) continue;
        if (list == nullptr && grid == nullptr) continue;
        ++tables;
        for (int key : {int(WXK_RETURN), int(WXK_F2), int('5')}) {
            if (grid != nullptr && key == WXK_RETURN) continue;
            SCOPED_TRACE(name + ": " + TypeName(w) + ", key " + std::to_string(key));
            wxWindow* keys = list != nullptr ? list->GetGridWindow() : w;
            keys->SetFocus();
            ASSERT_TRUE(guitest::WaitFor([&] { return Holds(w, wxWindow::FindFocus()); }));
            // the old value: the row's cells, the grid's chosen value
            const int row = list != nullptr ? std::max(0, list->GetGridCursorRow()) : 0;
            const std::vector<wxString> before =
                list != nullptr ? RowTexts(list, row)
                                : std::vector<wxString>{grid->GetSelection()->GetValueAsString()};
            const int typed = key == '5' && before.front() == "5" ? '2' : key;
            guitest::Key(keys, typed);
            const auto editor = [&]() -> wxWindow* {
                if (list != nullptr)
                    return list->GetModel().EditOpen() ? list->GetModel().OpenEditor() : nullptr;
                return grid->EditorHasFocus() ? grid->GetEditorControl() : nullptr;
            };
            ASSERT_TRUE(guitest::WaitFor([&] { return TypedInto(editor()) != nullptr || !dialog.IsModal(); }))
                << "no editor takes the keys";
            ASSERT_TRUE(dialog.IsModal()) << "the key closed the dialog";
            wxTextEntry* text = TypedInto(editor());
            ASSERT_NE(text, nullptr);
            if (key == '5')
                EXPECT_TRUE(guitest::WaitFor([&] { return text->GetValue() == wxString(wxChar(typed)); }))
                    << "the typed digit is not in the editor: " << text->GetValue();
            guitest::Key(keys, WXK_ESCAPE);
            ASSERT_TRUE(guitest::WaitFor([&] { return editor() == nullptr || !dialog.IsModal(); }));
            guitest::Pump(50);
            ASSERT_TRUE(dialog.IsModal()) << "Escape in the editor closed the dialog";
            EXPECT_TRUE(Holds(w, wxWindow::FindFocus())) << "the keys are not the table's";
            if (list != nullptr) {
                EXPECT_EQ(before, RowTexts(list, row));
            } else {
                EXPECT_EQ(before.front(), grid->GetSelection()->GetValueAsString());
                // the editor shows it too
                if (auto* entry = dynamic_cast<wxTextEntry*>(grid->GetEditorControl()))
                    EXPECT_EQ(before.front(), entry->GetValue());
            }
        }
    }
    std::fprintf(stderr, "tables: %s: %d\n", name.c_str(), tables);
}

// The dialog walked, then its drop-down lists and cells tried.
void WalkAndTry(wxDialog& dialog, const std::string& name,
                const std::function<bool(wxWindow*)>& pictured = {}) {
    CheckTabCycle(dialog, name, pictured);
    ChooseInEveryList(dialog, name, false);
    EscapeInEveryCell(dialog, name);
    OpenCellsFromTheKeyboard(dialog, name);
}

TEST_F(KeyboardWalkTest, TabAndShiftTabVisitEveryControlOfEveryDialogAndComeBack) {
    // pictured: the finder page's icon-only rotation buttons, the condition page's focus slider
    const std::function<bool(wxWindow*)> pictured[3] = {
        [](wxWindow* w) { return dynamic_cast<CZyRDButton*>(w) != nullptr; },
        [](wxWindow* w) { return dynamic_cast<CZyYSlider*>(w) != nullptr; },
        {}};
    const char* pages[3] = {"measurement-finder", "measurement-condition", "measurement-perform"};
    for (int page : {0, 1, 2})
        InMeasurementDialog(page, [&, page](MeasurementDialog& d) {
            CheckTabCycle(d, pages[page], pictured[page]);
            if (page != 0) return;
            // the rotation buttons: the arrows move along the group, Space chooses
            auto* radio = dynamic_cast<CZyRDButton*>(FocusIn(d));
            for (int press = 0; press < 40 && radio == nullptr; ++press)
                radio = dynamic_cast<CZyRDButton*>(PressTab(d, false));
            ASSERT_NE(radio, nullptr);
            guitest::Key(radio, WXK_RIGHT);
            auto* next = dynamic_cast<CZyRDButton*>(FocusIn(d));
            ASSERT_NE(next, nullptr);
            EXPECT_NE(radio, next);
            EXPECT_EQ(radio->Next(), next);
            if (next->GetCheck() == 1) guitest::Key(next, WXK_RIGHT);
            next = dynamic_cast<CZyRDButton*>(FocusIn(d));
            ASSERT_NE(next, nullptr);
            guitest::Key(next, WXK_SPACE);
            EXPECT_TRUE(guitest::WaitFor([&] { return next->GetCheck() == 1; }));
            EXPECT_TRUE(d.IsModal());
        });
    InGraphSettings(0, [&](CGraphSettingsDlg& d) {
        SelectTab(d.Tabs(), 0);
        // pictured: the focus on a colour swatch
        CheckTabCycle(d, "graph-tone",
                      [](wxWindow* w) { return dynamic_cast<ColorSwatchButton*>(w) != nullptr; });
        SelectTab(d.Tabs(), 1);
        // contours on: the level box is walked too
        Click(d.Page(GraphPage::Contour)->FindWindow(476));
        CheckTabCycle(d, "graph-contour", [](wxWindow* w) {
            return dynamic_cast<wxComboCtrl*>(w) != nullptr ||
                   dynamic_cast<wxComboCtrl*>(w->GetParent()) != nullptr;
        });
    });
    InGraphSettings(3, [&](CGraphSettingsDlg& d) {
        SelectTab(d.Tabs(), 1);
        // a fixed range: its table is walked too
        Click(d.Page(GraphPage::Chromaticity)->FindWindow(995));
        CheckTabCycle(d, "graph-chromaticity",
                      [](wxWindow* w) { return dynamic_cast<ColorSwatchButton*>(w) != nullptr; });
        // Space and Return on the colour swatch ask for a colour, as a click does
        for (int key : {WXK_SPACE, WXK_RETURN}) {
            const int asked = m_colorDialogs;
            guitest::Key(&d, key);
            EXPECT_TRUE(guitest::WaitFor([&] { return m_colorDialogs > asked; })) << key;
            EXPECT_TRUE(d.IsModal());
        }
        EscapeInEveryCell(d, "graph-chromaticity");
        OpenCellsFromTheKeyboard(d, "graph-chromaticity");
    });
    InDialog([this] { Choose(cmd::MuraEvaluation); },
             [](wxDialog& d) {
                 auto& mura = static_cast<CMuraDialog&>(d);
                 guitest::WaitFor([&] { return mura.Results() != nullptr; }, 30000);
                 guitest::WaitForPaint();
                 CheckTabCycle(d, "mura");
                 // the pointer resting on the data view gives it the keyboard
                 CMuraImageView* view = mura.View(0);
                 guitest::MouseTo(view, wxPoint(view->GetClientSize().x / 2, view->GetClientSize().y / 2));
                 EXPECT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == view; }));
             });
    InDialog([this] { Choose(cmd::Options); }, [](wxDialog& d) { WalkAndTry(d, "options"); });
    InDialog([this] { List()->RunMenuCommand(DataListWnd::MenuDataSettings); },
             [](wxDialog& d) { WalkAndTry(d, "data settings"); });
    InDialog([this] { List()->RunMenuCommand(DataListWnd::MenuEvaluation); },
             [](wxDialog& d) { WalkAndTry(d, "evaluation condition"); });
}

// The other windows of the program, each opened the way its user opens it: a menu command, a page
// of the evaluation condition, a button of an open dialog.
TEST_F(KeyboardWalkTest, TabAndShiftTabWalkTheProgramsOtherWindows) {
    const auto walk = [](const std::string& name) { return [name](wxDialog& d) { WalkAndTry(d, name); }; };
    const auto command = [this](int id) { return [this, id] { Choose(id); }; };
    const auto evaluation = [this] { List()->RunMenuCommand(DataListWnd::MenuEvaluation); };
    const auto onPage = [](int page, std::function<void(EvaluationConditionSetting&)> then) {
        return [page, then](wxDialog& d) {
            auto& setting = static_cast<EvaluationConditionSetting&>(d);
            setting.SelectPage(page);
            guitest::WaitForPaint();
            if (then) then(setting);
        };
    };
    struct Window {
        std::string name;
        std::function<void()> open;
        std::vector<std::function<void(wxDialog&)>> steps; // the last one walks
    };
    const std::vector<Window> windows = {
        {"data output", command(cmd::DataOutputSettings), {[](wxDialog& d) {
             // pictured: the focus on the settings grid
             WalkAndTry(d, "data-output",
                        [](wxWindow* w) { return dynamic_cast<wxPropertyGrid*>(w) != nullptr; });
         }}},
        {"user calibration", command(cmd::UserCalibration), {walk("user calibration")}},
        {"user calibration edit",
         command(cmd::UserCalibration),
         {[](wxDialog& d) {
              static_cast<UserCalibTypeSelection&>(d).Choose(2);
              Press(d, ZyDialog::kIdOk);
          },
          walk("user calibration edit")}},
        {"maintenance",
         [this, command] {
             m_frame->Commands().Add(m_maintenance);
             command(cmd::MaintenanceInfo)();
         },
         {walk("maintenance")}},
        {"self-diagnosis start",
         [this, command] {
             m_frame->Commands().Add(m_maintenance);
             command(cmd::MaintenanceInfo)();
         },
         {[](wxDialog& d) { Press(d, MaintenanceInfo::IdStartDiagnosis); }, walk("self-diagnosis start")}},
        {"new project", command(cmd::FileNew), {walk("new project")}},
        {"start", [this] { m_frame->Dispatch(cmd::StartDialog); }, {walk("start")}},
        {"windows", command(cmd::WindowsDialog), {walk("windows")}},
        {"about", command(cmd::AppAbout), {walk("about")}},
        {"measurement sync",
         command(cmd::MeasureDialog),
         {[](wxDialog& d) {
              auto& measurement = static_cast<MeasurementDialog&>(d);
              measurement.StepRow()->SetCurSel(0);
              guitest::WaitForPaint();
              Press(*measurement.PageWindow(0), MeasureFinderPage::IdSyncButton);
          },
          [](wxDialog& d) {
              // synchronisation on by the arrow: the Hz box takes the keyboard, and a valid value
              // lets Tab go on
              auto& sync = static_cast<MesumentSyncFreq&>(d);
              sync.OffButton()->SetFocus();
              ASSERT_TRUE(guitest::WaitFor([&] { return FocusIn(d) == sync.OffButton(); }));
              if (sync.OnButton()->GetCheck() != 1) {
                  wxUIActionSimulator().Char(WXK_DOWN);
                  ASSERT_TRUE(guitest::WaitFor([&] { return sync.OnButton()->GetCheck() == 1; }))
                      << "Down does not check the radio";
              }
              ASSERT_TRUE(guitest::WaitFor([&] { return Holds(sync.FrequencyBox(), FocusIn(d)); }));
              WalkAndTry(d, "measurement sync");
          }}},
        {"evaluation spots",
         evaluation,
         {onPage(EvaluationConditionSetting::SpotPage,
                 [](EvaluationConditionSetting& s) { WalkAndTry(s, "evaluation spots"); })}},
        {"evaluation results",
         evaluation,
         {onPage(EvaluationConditionSetting::ResultPage,
                 [](EvaluationConditionSetting& s) {
                     // pictured: the focus on the results' tab row
                     WalkAndTry(s, "evaluation-results",
                                [](wxWindow* w) { return dynamic_cast<CZyDynamicTab*>(w) != nullptr; });
                 })}},
        {"range settings",
         evaluation,
         {onPage(EvaluationConditionSetting::RangePage,
                 [](EvaluationConditionSetting& s) {
                     s.RangeSetting()->Command(EvaluationRangeSetting::kIdSettings);
                 }),
          walk("range settings")}},
        {"new layout",
         evaluation,
         {onPage(EvaluationConditionSetting::SpotPage,
                 [](EvaluationConditionSetting& s) { s.SpotsSetting()->Command(SpotSetting::kIdNewLayout); }),
          walk("new layout")}},
        {"new shape",
         evaluation,
         {onPage(EvaluationConditionSetting::SpotPage,
                 [](EvaluationConditionSetting& s) { s.SpotsSetting()->Command(SpotSetting::kIdNewShape); }),
          walk("new shape")}},
        {"colour table",
         evaluation,
         {onPage(EvaluationConditionSetting::ResultPage,
                 [](EvaluationConditionSetting& s) {
                     Press(*s.ResultDisplay(), SpotResultDisplay::kIdColorTable);
                 }),
          walk("colour table")}},
        {"spot advanced",
         evaluation,
         {onPage(EvaluationConditionSetting::SpotPage,
                 [](EvaluationConditionSetting& s) {
                     // a 3 x 3 grid, its first spot chosen in the results
                     s.SpotsSetting()->Command(SpotSetting::kIdNewLayout);
                     s.SelectPage(EvaluationConditionSetting::ResultPage);
                     guitest::WaitForPaint();
                     MyFreezableListCtrl* list = s.ResultDisplay()->List();
                     ASSERT_GT(list->GetItemCount(), 0);
                     list->ClearSelection();
                     list->SelectItem(0);
                     Press(*s.ResultDisplay(), SpotResultDisplay::kIdAdvanced);
                 }),
          [](wxDialog& layout) {
              auto& l = static_cast<NewLayout&>(layout);
              for (int id : {int(NewLayout::kIdRows), int(NewLayout::kIdColumns)}) {
                  l.Box(id)->TextCtrl()->ChangeValue(wxString());
                  l.Box(id)->TextCtrl()->WriteText("3");
              }
              Press(layout, ZyDialog::kIdOk);
          },
          [](wxDialog& d) {
              WalkAndTry(d, "spot advanced");
              // the calibration page, switched on: its tables too
              auto& advanced = static_cast<SpotAdvancedSettings&>(d);
              SelectTab(advanced.Tabs(), 1);
              if (!advanced.CalibrationPage()->Switch()->IsChecked())
                  Click(advanced.CalibrationPage()->Switch());
              ASSERT_TRUE(
                  guitest::WaitFor([&] { return advanced.CalibrationPage()->Switch()->IsChecked(); }));
              WalkAndTry(d, "spot advanced, calibration");
          }}},
    };
    for (const Window& window : windows) {
        SCOPED_TRACE(window.name);
        std::vector<std::function<void(wxDialog&)>> nested(window.steps.begin() + 1, window.steps.end());
        InDialog(window.open, window.steps.front(), nested);
    }
    // the toolbar customiser stays open beside the main window
    Choose(cmd::ToolbarCustomize);
    auto* customizer =
        dynamic_cast<ToolbarCustomizer*>(wxWindow::FindWindowByName(ToolbarCustomizer::WindowName));
    ASSERT_NE(customizer, nullptr);
    guitest::ShowAndPaint(customizer);
    customizer->Raise();
    customizer->SetFocus();
    guitest::WaitForPaint();
    CheckTabCycle(*customizer, "toolbar customiser");
    customizer->Close();
    guitest::Pump(50);
}

// A control that gives itself up while it has the keyboard hands it on: Apply in the measurement
// dialog to the default button, whose Escape and Return then act; Next at the end of the mura
// window's list to the stop after it. The step row's first arrow after Tab switches the page.
TEST_F(KeyboardWalkTest, AControlThatGivesUpTheKeyboardHandsItOn) {
    // Apply pressed from the keyboard (its first press disables it), then a key of the dialog
    const auto apply = [](MeasurementDialog& d) {
        wxWindow* start = d.FindWindow(ZyDialog::kIdOk);
        ASSERT_NE(start, nullptr);
        guitest::MouseTo(&d, wxPoint(2, d.GetClientSize().y - 2));
        const wxImage unfocused = Picture(start);
        d.EnableApply();
        d.ApplyButton()->SetFocus();
        ASSERT_TRUE(guitest::WaitFor([&] { return FocusIn(d) == d.ApplyButton(); }));
        wxUIActionSimulator().Char(WXK_SPACE);
        ASSERT_TRUE(guitest::WaitFor([&] { return !d.ApplyButton()->IsEnabled(); })) << "Apply did not apply";
        EXPECT_TRUE(guitest::WaitFor([&] { return FocusIn(d) == start; }))
            << "the keyboard went to " << TypeName(FocusIn(d));
        EXPECT_FALSE(SamePicture(unfocused, Picture(start))) << "the default button shows no mark";
    };
    InMeasurementDialog(1, [&](MeasurementDialog& d) {
        apply(d);
        wxUIActionSimulator().Char(WXK_ESCAPE);
        EXPECT_TRUE(guitest::WaitFor([&] { return !d.IsModal(); })) << "Escape after Apply does not cancel";
    });
    const int measured = DataFiles();
    InMeasurementDialog(2, [&](MeasurementDialog& d) {
        apply(d);
        wxUIActionSimulator().Char(WXK_RETURN);
        EXPECT_TRUE(guitest::WaitFor([&] { return !d.IsModal(); })) << "Return after Apply does not start";
    });
    EXPECT_TRUE(guitest::WaitFor([&] { return DataFiles() == measured + 1; }, 60000)) << "no measurement";

    // the step row: Tab onto it from Cancel, and the first Right shows the next page
    InMeasurementDialog(1, [](MeasurementDialog& d) {
        wxWindow* cancel = d.FindWindow(ZyDialog::kIdCancel);
        cancel->SetFocus();
        ASSERT_TRUE(guitest::WaitFor([&] { return FocusIn(d) == cancel; }));
        for (int press = 0; press < 5 && FocusIn(d) != d.StepRow(); ++press)
            PressTab(d, false);
        ASSERT_EQ(d.StepRow(), FocusIn(d));
        wxUIActionSimulator().Char(WXK_RIGHT);
        EXPECT_TRUE(guitest::WaitFor([&] { return d.StepRow()->GetCurSel() == 2; }))
            << "the first Right after Tab does not switch the page";
    });

    // the mura window over two data, Next pressed by Space until its list ends
    ASSERT_NO_FATAL_FAILURE(test::WriteRampData(ProjectFolder() / "DATA0009.dzy", kSerial, 0.08f));
    m_frame->RescanDataFolder();
    ASSERT_TRUE(guitest::WaitFor([this] { return List()->List()->GetItemCount() >= 2; }));
    List()->List()->SelectItem(0);
    List()->List()->SelectItem(1);
    ASSERT_TRUE(guitest::WaitFor([this] { return m_frame->SelectedDataPaths().size() >= 2; }));
    // run in the mura window's own loop once its first evaluation is done (a step of InDialog runs
    // inside the loops of the options and the progress, which cannot end under it)
    struct MuraScript : wxModalDialogHook {
        CMuraDialog* mura = nullptr;
        int Enter(wxDialog* dialog) override {
            if (dynamic_cast<CMuraProcessingOptions*>(dialog) != nullptr) return ZyDialog::kIdOk;
            if (auto* m = dynamic_cast<CMuraDialog*>(dialog)) mura = m;
            return wxID_NONE;
        }
        void Exit(wxDialog*) override {}
    } script;
    script.Register();
    bool ran = false;
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        CMuraDialog* mura = script.mura;
        if (ran || mura == nullptr || !mura->IsModal() || mura->Results() == nullptr ||
            ModalLoopStack::Instance().Above(*mura) != nullptr)
            return;
        ran = true;
        poll.Stop();
        CMuraDialog& d = *mura;
        guitest::WaitForPaint();
        wxWindow* next = d.FindWindow(CMuraDialog::kNext);
        guitest::MouseTo(&d, wxPoint(2, d.GetClientSize().y - 2));
        next->SetFocus();
        EXPECT_TRUE(guitest::WaitFor([&] { return FocusIn(d) == next; }));
        for (int press = 0; press < 5 && next->IsEnabled(); ++press) {
            const int at = d.DataList().CurrentIndex();
            wxUIActionSimulator().Char(WXK_SPACE);
            EXPECT_TRUE(guitest::WaitFor([&] { return d.DataList().CurrentIndex() != at; }, 30000));
            guitest::WaitFor([&] { return ModalLoopStack::Instance().Above(d) == nullptr; }, 60000);
            guitest::WaitForPaint();
        }
        EXPECT_FALSE(next->IsEnabled());
        wxWindow* ok = d.FindWindow(ZyDialog::kIdOk);
        EXPECT_TRUE(guitest::WaitFor([&] { return FocusIn(d) == ok; }))
            << "the keyboard went to " << TypeName(FocusIn(d));
        EXPECT_EQ(d.FindWindow(ZyDialog::kIdCancel), PressTab(d, false));
        d.EndModal(ZyDialog::kIdCancel);
    });
    poll.Start(50);
    Choose(cmd::MuraEvaluation);
    poll.Stop();
    script.Unregister();
    EXPECT_TRUE(ran) << "the mura window did not come to its first results";
}

// The options' two unit radios, their page shown.
std::pair<CZyRDButton*, CZyRDButton*> UnitRadios(OptionsDlg& options) {
    SelectTab(options.Tabs(), 1);
    return {dynamic_cast<CZyRDButton*>(options.UnitPage()->FindWindow(OptionsUnitDlg::kIdFirstUnit)),
            dynamic_cast<CZyRDButton*>(options.UnitPage()->FindWindow(OptionsUnitDlg::kIdSecondUnit))};
}

// Up and Down in a radio group check the radio they move to (the options' unit), and OK keeps it.
TEST_F(KeyboardWalkTest, ArrowsInARadioGroupCheckTheRadio) {
    const int before = m_program->Settings().Brightness;
    InDialog([this] { Choose(cmd::Options); },
             [](wxDialog& d) {
                 auto& options = static_cast<OptionsDlg&>(d);
                 const auto [first, second] = UnitRadios(options);
                 ASSERT_NE(first, nullptr);
                 ASSERT_NE(second, nullptr);
                 CZyRDButton* checked = first->GetCheck() == 1 ? first : second;
                 CZyRDButton* other = checked == first ? second : first;
                 guitest::MouseTo(&d, wxPoint(2, d.GetClientSize().y - 2));
                 checked->SetFocus();
                 ASSERT_TRUE(guitest::WaitFor([&] { return FocusIn(d) == checked; }));
                 wxUIActionSimulator().Char(WXK_DOWN);
                 ASSERT_TRUE(guitest::WaitFor([&] { return FocusIn(d) == other; }));
                 EXPECT_TRUE(guitest::WaitFor([&] { return other->GetCheck() == 1; }))
                     << "Down leaves it unchecked";
                 EXPECT_EQ(0, checked->GetCheck());
                 wxUIActionSimulator().Char(WXK_RETURN);
                 EXPECT_TRUE(guitest::WaitFor([&] { return !d.IsModal(); }));
                 EXPECT_EQ(ZyDialog::kIdOk, d.GetReturnCode());
             });
    EXPECT_EQ(before == 1 ? 0 : 1, m_program->Settings().Brightness);
}

// The colour swatches of the graph settings pages, reached from the keyboard: each is a stop of the
// Tab cycle, and Space or Return on it asks for a colour as a click does.
TEST_F(KeyboardWalkTest, EverySwatchIsATabStopWhoseKeysAskForAColour) {
    struct Page {
        int viewMode;
        int tab;
        GraphPage page;
        std::vector<int> swatches;
    };
    const std::vector<Page> pages = {
        {0,
         0,
         GraphPage::Tone,
         {CToneSetting::kIdOverColor, CToneSetting::kIdUnderColor, CToneSetting::kIdErrorColor}},
        {2, 1, GraphPage::Spot, {CSpot::kIdSpotColor, CSpot::kIdCalibratedColor}},
        {2, 2, GraphPage::ColorShift, {CColorShift::kIdSwatch}},
    };
    for (const Page& page : pages)
        InGraphSettings(page.viewMode, [&](CGraphSettingsDlg& d) {
            SelectTab(d.Tabs(), page.tab);
            wxWindow* pageWindow = d.Page(page.page);
            if (page.page == GraphPage::ColorShift) {
                // the fixed colour of a shown colour shift
                if (!static_cast<CZyCKBox*>(pageWindow->FindWindow(CColorShift::kIdShown))->IsChecked())
                    Click(pageWindow->FindWindow(CColorShift::kIdShown));
                Click(pageWindow->FindWindow(CColorShift::kIdFixedColor));
                ASSERT_TRUE(guitest::WaitFor(
                    [&] { return pageWindow->FindWindow(CColorShift::kIdSwatch)->IsEnabled(); }));
            }
            for (int id : page.swatches) {
                wxWindow* swatch = pageWindow->FindWindow(id);
                ASSERT_NE(swatch, nullptr) << id;
                SCOPED_TRACE(TypeName(swatch));
                for (int press = 0; press < 60 && FocusIn(d) != swatch; ++press)
                    PressTab(d, false);
                ASSERT_EQ(swatch, FocusIn(d)) << "Tab never reaches the swatch";
                for (int key : {WXK_SPACE, WXK_RETURN}) {
                    const int asked = m_colorDialogs;
                    guitest::Key(swatch, key);
                    EXPECT_TRUE(guitest::WaitFor([&] { return m_colorDialogs > asked; })) << key;
                    ASSERT_TRUE(d.IsModal());
                }
            }
        });
}

// The mura window's data view, along whose edge lie the trim's dark outline (the default trim is the
// whole image) and the picture's dark side: its focus frame still stands out there, its dots far
// from what lies under them.
TEST_F(KeyboardWalkTest, TheMuraDataViewShowsItsFocusOverAWholeImageTrim) {
    InDialog([this] { Choose(cmd::MuraEvaluation); },
             [](wxDialog& d) {
                 auto& mura = static_cast<CMuraDialog&>(d);
                 guitest::WaitFor([&] { return mura.Results() != nullptr; }, 30000);
                 CMuraImageView* view = mura.View(0);
                 // the pointer away from the view, which takes the keyboard on hovering
                 guitest::MouseTo(&d, wxPoint(2, d.GetClientSize().y - 2));
                 wxWindow* other = d.FindWindow(CMuraDialog::kDefault);
                 other->SetFocus();
                 ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == other; }));
                 const wxImage without = Picture(view);
                 view->SetFocus();
                 ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == view; }));
                 const wxImage with = Picture(view);
                 const auto [marked, edge] = MarkedEdge(without, with, 3 * 96);
                 EXPECT_GT(marked, edge / 5) << "the focus frame hardly shows: " << marked << " of " << edge;
                 guitest::SaveScreenshot(&d, std::string("keyboard-mura-data-view") +
                                                 (TextDpi(&d) >= 144 ? "-144dpi" : ""));
             });
}

TEST_F(KeyboardWalkTest, ReturnAndEscapeInAnOpenListStayInTheList) {
    const int measured = DataFiles();
    for (int page : {1, 2})
        InMeasurementDialog(page, [page](MeasurementDialog& d) {
            ChooseInEveryList(d, "measurement page " + std::to_string(page));
        });
    guitest::WaitForPaint();
    EXPECT_EQ(measured, DataFiles()) << "a measurement ran";
    InGraphSettings(0, [](CGraphSettingsDlg& d) {
        SelectTab(d.Tabs(), 1);
        // contours on: the level box opens
        Click(d.Page(GraphPage::Contour)->FindWindow(476));
        ChooseInEveryList(d, "graph settings, contour");
    });
    // the spot page's new layout, opened from the evaluation condition
    InDialog([this] { List()->RunMenuCommand(DataListWnd::MenuEvaluation); },
             [](wxDialog& d) {
                 auto& setting = static_cast<EvaluationConditionSetting&>(d);
                 setting.SelectPage(EvaluationConditionSetting::SpotPage);
                 guitest::WaitForPaint();
                 setting.SpotsSetting()->Command(SpotSetting::kIdNewLayout);
                 EXPECT_TRUE(d.IsModal());
             },
             {[](wxDialog& layout) { ChooseInEveryList(layout, "new layout"); }});
    // the mura window's details
    InDialog([this] { Choose(cmd::MuraEvaluation); },
             [](wxDialog& d) {
                 auto& mura = static_cast<CMuraDialog&>(d);
                 guitest::WaitFor([&] { return mura.Results() != nullptr; }, 30000);
                 Press(d, CMuraDialog::kDetail);
                 EXPECT_TRUE(d.IsModal());
             },
             {[](wxDialog& detail) { ChooseInEveryList(detail, "mura details"); }});
}

// ---- The main window ----------------------------------------------------------------------------

// The pane of the main window that holds w: its index in the frame's keyboard order, -1 for none.
int PaneOf(const CMainFrame& frame, const wxWindow* w) {
    const std::vector<wxWindow*> panes = frame.KeyboardPanes();
    for (std::size_t i = 0; i < panes.size(); ++i)
        for (const wxWindow* up = w; up != nullptr; up = up->GetParent())
            if (up == panes[i]) return static_cast<int>(i);
    return -1;
}

// The data view's stops in the order the strip and the panel give them: the current tab and the
// quantity box, then the panel's limit boxes, edits and slider, the region list while spots are the
// region, the spot tabs and the result table in spot mode. Those the view shows enabled.
std::vector<wxWindow*> ViewStops(CZy2DwView& view) {
    CObservationTabToolbarDlg* strip = view.Toolbar();
    CImgViewDlg* panel = view.Panel();
    const int tabs[4] = {ObservationToolState::TabPseudoColor, ObservationToolState::TabCrossSection,
                         ObservationToolState::TabSpot, ObservationToolState::TabChromaticity};
    const int mode = view.DisplaySettings().viewMode;
    std::vector<wxWindow*> wanted{strip->Control(tabs[mode]),
                                  strip->Control(ObservationToolState::ComboQuantity),
                                  panel->FindWindow(CImgViewDlg::kUpperBoxId),
                                  panel->UpperEdit()->TextCtrl(),
                                  panel->FindWindow(CImgViewDlg::kSliderId),
                                  panel->FindWindow(CImgViewDlg::kLowerBoxId),
                                  panel->LowerEdit()->TextCtrl()};
    if (mode <= 1 && view.DisplaySettings().regionMode == 1) wanted.push_back(panel->RegionList());
    if (mode == 2) {
        wanted.push_back(panel->SpotTabs());
        wanted.push_back(panel->ResultList());
    }
    std::vector<wxWindow*> stops;
    for (wxWindow* w : wanted)
        if (w != nullptr && w->IsShownOnScreen() && w->IsEnabled()) stops.push_back(w);
    return stops;
}

// The walk from a click on the first data row (its date, which opens no editor): Tab round the main window
// and back to the row, Shift+Tab the same way back; every pane and every control of the panes outside the
// view visited, the view's stops as the strip and the panel give them, each stop marked while it has the
// keyboard.
Walk CheckMainWindowCycle(CMainFrame& frame, DataListWnd& list, CZy2DwView& view, const std::string& name) {
    // a click on the data row gives the list the keyboard; the pointer then rests on the command
    // pane's empty end, away from the picture, which takes the keyboard under the pointer
    const wxRect row = list.List()->CellToRect(0, 1);
    const wxPoint at =
        list.List()->CalcScrolledPosition(row.GetPosition()) + wxPoint(row.width / 2, row.height / 2);
    guitest::Click(list.List()->GetGridWindow(), at);
    EXPECT_TRUE(guitest::WaitFor([&] { return Holds(list.List(), wxWindow::FindFocus()); }))
        << name << ": the click leaves the keyboard on " << TypeName(wxWindow::FindFocus());
    guitest::Pump(200);
    wxWindow* commands = frame.GetCommandPane();
    guitest::MouseTo(commands, wxPoint(commands->GetClientSize().x - 4, 4));
    guitest::Pump(100);
    const Walk forward = WalkTabs(frame, false);
    for (const std::string& fault : forward.faults)
        ADD_FAILURE() << name << ", Tab: " << fault << "; stops:" << Describe(forward.stops);
    std::fprintf(stderr, "walk: main window, %s: %zu stops:%s\n", name.c_str(), forward.stops.size(),
                 Describe(forward.stops).c_str());
    if (!forward.cameBack) return forward;
    // every pane, and every control of the panes outside the view
    const std::vector<wxWindow*> panes = frame.KeyboardPanes();
    EXPECT_EQ(5u, panes.size()) << name;
    for (wxWindow* pane : panes) {
        EXPECT_TRUE(std::any_of(forward.stops.begin(), forward.stops.end(),
                                [&](wxWindow* stop) { return Holds(pane, stop); }))
            << name << ": Tab never reaches the pane " << TypeName(pane);
        if (pane == frame.GetClientWindow()) continue;
        std::vector<wxWindow*> operable;
        Operable(pane, operable);
        for (wxWindow* control : operable)
            EXPECT_TRUE(std::any_of(forward.stops.begin(), forward.stops.end(),
                                    [&](wxWindow* stop) { return Holds(control, stop); }))
                << name << ": Tab never reaches " << TypeName(control);
    }
    // the panes in reading order, each once, from the data list on
    std::vector<int> order;
    for (wxWindow* stop : forward.stops)
        if (order.empty() || order.back() != PaneOf(frame, stop)) order.push_back(PaneOf(frame, stop));
    EXPECT_EQ((std::vector<int>{2, 3, 4, 0, 1}), order) << name << ": the panes out of reading order";
    // the view's stops as its strip and panel give them
    std::vector<wxWindow*> inView;
    for (wxWindow* stop : forward.stops)
        if (Holds(frame.GetClientWindow(), stop)) inView.push_back(stop);
    EXPECT_EQ(Describe(ViewStops(view)), Describe(inView)) << name << ": the data view's stops";
    ExpectShiftTabRetraces(frame, forward, name);
    return forward;
}

// The main window pictured with the keyboard in each pane (the command pane's first button, the data
// list, the strip's tab, the preview's first button, the property rows):
// screenshots/keyboard-main-<pane>[-144dpi].png.
void PictureMainWindow(CMainFrame& frame, DataListWnd& list, const Walk& walk) {
    const char* names[5] = {"command", "list", "view-tab", "preview", "properties"};
    std::vector<int> pictured;
    for (wxWindow* stop : walk.stops) {
        const int pane = PaneOf(frame, stop);
        if (pane < 0 || std::count(pictured.begin(), pictured.end(), pane) > 0) continue;
        // the data list by its rows, not its buttons
        if (pane == 1 && !Holds(list.List(), stop)) continue;
        for (int press = 0; press < int(walk.stops.size()) && FocusIn(frame) != stop; ++press)
            PressTab(frame, false);
        ASSERT_EQ(stop, FocusIn(frame));
        frame.Update();
        guitest::Pump(100);
        guitest::SaveScreenshot(&frame, std::string("keyboard-main-") + names[pane] +
                                            (TextDpi(&frame) >= 144 ? "-144dpi" : ""));
        pictured.push_back(pane);
    }
}

// The main window as wide as a large screen allows: the strip's row whole in every view mode.
void WidenMainWindow(CMainFrame& frame) {
    const wxRect screen = wxDisplay(0u).GetClientArea();
    frame.SetSize(20, 20, std::min(1700 * TextDpi(&frame) / 96, screen.width - 40),
                  std::min(900 * TextDpi(&frame) / 96, screen.height - 40));
    guitest::Pump(300);
}

TEST_F(KeyboardWalkTest, TabAndShiftTabWalkTheMainWindowInEveryViewMode) {
    WidenMainWindow(*m_frame);
    const char* modes[4] = {"pseudo colour", "cross section", "spot", "chromaticity"};
    for (int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(modes[mode]);
        ASSERT_EQ(0, View()->Toolbar()->SelectViewMode(mode));
        guitest::Pump(200);
        const Walk walk = CheckMainWindowCycle(*m_frame, *List(), *View(), modes[mode]);
        if (mode == 0 && walk.cameBack) PictureMainWindow(*m_frame, *List(), walk);
    }
    // the spots as the region: the region list takes the keyboard after the limits
    ASSERT_EQ(0, View()->Toolbar()->SelectViewMode(0));
    auto* regions = dynamic_cast<CZyDList*>(View()->Toolbar()->Control(ObservationToolState::ListRegion));
    ASSERT_NE(regions, nullptr);
    regions->SetSelection(1);
    wxCommandEvent chosen(EVT_ZY_DLIST_SELECT);
    chosen.SetInt(ObservationToolState::ListRegion);
    chosen.SetEventObject(regions);
    View()->Toolbar()->ProcessWindowEvent(chosen);
    guitest::Pump(200);
    ASSERT_EQ(1, View()->DisplaySettings().regionMode);
    CheckMainWindowCycle(*m_frame, *List(), *View(), "pseudo colour, spot regions");
    // limits of the user's own: Space on each automatic box, and the limit edits take the keyboard
    CImgViewDlg* panel = View()->Panel();
    for (ZyEditBox* edit : {panel->UpperEdit(), panel->LowerEdit()}) {
        wxWindow* box = panel->FindWindow(edit == panel->UpperEdit() ? CImgViewDlg::kUpperBoxId
                                                                     : CImgViewDlg::kLowerBoxId);
        box->SetFocus();
        ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == box; }));
        guitest::Key(box, WXK_SPACE);
        ASSERT_TRUE(guitest::WaitFor([&] { return edit->TextCtrl()->IsEnabled(); }))
            << "the limit stays automatic";
    }
    CheckMainWindowCycle(*m_frame, *List(), *View(), "pseudo colour, limits typed");
}

// F6 and Shift+F6 go from pane to pane in reading order and round, each to the pane's first control.
TEST_F(KeyboardWalkTest, F6AndShiftF6MoveFromPaneToPane) {
    DataListWnd* list = List();
    const wxRect row = list->List()->CellToRect(0, 1);
    guitest::Click(list->List()->GetGridWindow(), list->List()->CalcScrolledPosition(row.GetPosition()) +
                                                      wxPoint(row.width / 2, row.height / 2));
    ASSERT_TRUE(guitest::WaitFor([&] { return Holds(list->List(), wxWindow::FindFocus()); }));
    wxWindow* commands = m_frame->GetCommandPane();
    guitest::MouseTo(commands, wxPoint(commands->GetClientSize().x - 4, 4));
    const auto press = [this](bool back) {
        wxWindow* before = wxWindow::FindFocus();
        wxUIActionSimulator().Char(WXK_F6, back ? wxMOD_SHIFT : wxMOD_NONE);
        guitest::WaitFor([&] { return wxWindow::FindFocus() != before; }, 2000);
        return PaneOf(*m_frame, FocusIn(*m_frame));
    };
    std::vector<int> forward, backward;
    for (int step = 0; step < 5; ++step)
        forward.push_back(press(false));
    EXPECT_EQ((std::vector<int>{2, 3, 4, 0, 1}), forward);
    // each pane entered at its first control: the view at its current tab
    for (int step = 0; step < 4; ++step)
        backward.push_back(press(true));
    EXPECT_EQ((std::vector<int>{0, 4, 3, 2}), backward);
    EXPECT_EQ(View()->Toolbar()->Control(ObservationToolState::TabPseudoColor), wxWindow::FindFocus());
}

// The strip's quantity box: its open list chooses with Return (the item chosen, x not X) and closes
// with Escape, and nothing else moves; the tab row shows which tab has the keyboard and Right switches the
// view mode.
TEST_F(KeyboardWalkTest, TheStripsListAndTabsWorkFromTheKeyboard) {
    CObservationTabToolbarDlg* strip = View()->Toolbar();
    auto* box = dynamic_cast<CZyCMBox*>(strip->Control(ObservationToolState::ComboQuantity));
    ASSERT_NE(box, nullptr);
    // the box whole: its list opens from its button
    WidenMainWindow(*m_frame);
    const wxPoint at(box->GetClientSize().x - 6, box->GetClientSize().y / 2);
    guitest::MouseDown(box, at);
    guitest::MouseUp(box, at);
    ASSERT_TRUE(guitest::WaitFor([&] { return box->IsPopupShown(); })) << "the list does not open";
    const int before = box->GetSelection();
    const bool up = before == int(box->GetCount()) - 1;
    guitest::Key(box, up ? WXK_UP : WXK_DOWN);
    guitest::Key(box, WXK_RETURN);
    EXPECT_TRUE(guitest::WaitFor([&] { return !box->IsPopupShown(); })) << "Return leaves the list open";
    // the item below Lv is x, which the box once took for X
    EXPECT_TRUE(guitest::WaitFor([&] { return box->GetSelection() == (up ? before - 1 : before + 1); }))
        << box->GetSelection();
    const int chosen =
        static_cast<int>(reinterpret_cast<std::intptr_t>(box->GetClientData(unsigned(box->GetSelection()))));
    EXPECT_TRUE(guitest::WaitFor([&] { return View()->DisplaySettings().quantity == chosen; }))
        << "the view does not show the chosen quantity";
    guitest::MouseDown(box, at);
    guitest::MouseUp(box, at);
    ASSERT_TRUE(guitest::WaitFor([&] { return box->IsPopupShown(); })) << "the list does not open again";
    guitest::Key(box, WXK_ESCAPE);
    EXPECT_TRUE(guitest::WaitFor([&] { return !box->IsPopupShown(); })) << "Escape leaves the list open";
    EXPECT_EQ(chosen, View()->DisplaySettings().quantity);

    // the tab row: the tab with the keyboard looks different, Right goes to the next mode's tab
    wxWindow* tab = strip->Control(ObservationToolState::TabPseudoColor);
    wxWindow* commands = m_frame->GetCommandPane();
    guitest::MouseTo(commands, wxPoint(commands->GetClientSize().x - 4, 4));
    guitest::Pump(100);
    const wxImage without = Picture(tab);
    tab->SetFocus();
    ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == tab; }));
    EXPECT_FALSE(SamePicture(without, Picture(tab))) << "the tab with the keyboard shows no mark";
    guitest::Key(tab, WXK_RIGHT);
    EXPECT_TRUE(guitest::WaitFor([&] { return View()->DisplaySettings().viewMode == 2; }));
    EXPECT_EQ(strip->Control(ObservationToolState::TabSpot), wxWindow::FindFocus());
}

// The place on the screen of the menu that `key` (Shift+F10, the menu key) opens over `owner`, read
// from inside the menu's own loop once it is drawn, then closed with Escape; empty when none opens.
wxRect MenuOpenedByKey(wxWindow* owner, int key) {
    const wxRect screen = wxDisplay(0u).GetGeometry();
    const wxImage closed = platform::GrabScreen(screen);
    bool opened = false, measured = false;
    wxRect menu;
    auto onOpen = [&](wxMenuEvent& event) {
        event.Skip();
        if (opened) return;
        opened = true;
        owner->CallAfter([&] {
            wxRect last;
            guitest::WaitFor(
                [&] {
                    const wxRect now = guitest::ChangedArea(closed, platform::GrabScreen(screen));
                    const bool settled = !now.IsEmpty() && now == last;
                    last = now;
                    return settled;
                },
                3000);
            menu = last;
            measured = true;
            wxUIActionSimulator().Char(WXK_ESCAPE);
        });
    };
    owner->Bind(wxEVT_MENU_OPEN, onOpen);
    wxUIActionSimulator().Char(key, key == WXK_F10 ? wxMOD_SHIFT : wxMOD_NONE);
    EXPECT_TRUE(guitest::WaitFor([&] { return measured; })) << "no menu opens";
    owner->Unbind(wxEVT_MENU_OPEN, onOpen);
    if (!measured) return wxRect();
    EXPECT_TRUE(guitest::WaitFor([&] {
        return guitest::ChangedArea(closed, platform::GrabScreen(screen)).IsEmpty();
    })) << "Escape leaves the menu open";
    return menu;
}

// The menu's top left lies by `item` (a control, a row), below it.
void ExpectMenuAt(const wxRect& menu, const wxRect& item) {
    EXPECT_FALSE(menu.IsEmpty());
    EXPECT_LE(std::abs(menu.GetLeft() - item.GetLeft()), 40) << "menu at " << menu.x << "," << menu.y;
    EXPECT_LE(std::abs(menu.GetTop() - item.GetTop()), 60) << "menu at " << menu.x << "," << menu.y;
}

// Shift+F10 and the menu key open the panel's menu at the control that has the keyboard, not at a
// corner of the screen.
TEST_F(KeyboardWalkTest, TheKeyboardOpensThePanelsMenuAtItsFocusedControl) {
    CImgViewDlg* panel = View()->Panel();
    wxWindow* box = panel->FindWindow(CImgViewDlg::kUpperBoxId);
    ASSERT_NE(box, nullptr);
    wxWindow* commands = m_frame->GetCommandPane();
    guitest::MouseTo(commands, wxPoint(commands->GetClientSize().x - 4, 4));
    guitest::Pump(100);
    for (int key : {int(WXK_F10), int(WXK_MENU)}) {
        SCOPED_TRACE(key);
        box->SetFocus();
        ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == box; }));
        guitest::Pump(100);
        const wxRect menu = MenuOpenedByKey(panel, key);
        if (menu.IsEmpty()) continue;
        ExpectMenuAt(menu, wxRect(box->ClientToScreen(wxPoint(0, 0)), box->GetSize()));
        EXPECT_TRUE(View()->Panel()->IsShownOnScreen());
    }
}

// The tab of a tab control that shows `page`; -1 when none does.
int TabOf(MyTabCtrl* tabs, wxWindow* page) {
    for (int tab = 0; tab < tabs->GetPageCount(); ++tab)
        if (tabs->GetPage(tab) == page || tabs->GetPage(tab)->IsDescendant(page)) return tab;
    return -1;
}

// Tab from where the focus is to `control`, which then looks different (its focus mark); pictured as
// screenshots/<picture>[-144dpi].png.
void ExpectMarkedWhenTabReaches(wxDialog& d, wxWindow* control, const std::string& picture) {
    guitest::MouseTo(&d, wxPoint(2, d.GetClientSize().y - 2));
    const wxImage without = Picture(control);
    for (int press = 0; press < 10 && !Holds(control, FocusIn(d)); ++press)
        PressTab(d, false);
    ASSERT_TRUE(Holds(control, FocusIn(d))) << "Tab never reaches " << TypeName(control);
    EXPECT_FALSE(SamePicture(without, Picture(control))) << TypeName(control) << " shows no focus";
    guitest::SaveScreenshot(&d, picture + (TextDpi(&d) >= 144 ? "-144dpi" : ""));
}

// Window > Windows has no Cancel button: Escape closes it all the same, activating nothing.
TEST_F(KeyboardWalkTest, EscapeClosesTheWindowsDialog) {
    InDialog([this] { Choose(cmd::WindowsDialog); },
             [](wxDialog& d) {
                 guitest::Key(&d, WXK_ESCAPE);
                 EXPECT_TRUE(guitest::WaitFor([&] { return !d.IsModal(); })) << "Escape leaves it open";
                 EXPECT_EQ(wxID_CANCEL, d.GetReturnCode());
             });
}

// The data list's delete asks first with Cancel the default, so Return keeps the file; a delete
// opens the row above; a title no file can have is refused at once, unasked.
TEST_F(KeyboardWalkTest, TheDataListKeepsAFileOnReturnAndOpensTheRowAbove) {
    for (const char* name : {"DATA0002.dzy", "DATA0003.dzy"})
        ASSERT_NO_FATAL_FAILURE(test::WriteRampData(ProjectFolder() / name, kSerial, 0.05f));
    m_frame->RescanDataFolder();
    ASSERT_TRUE(guitest::WaitFor([this] { return List()->List()->GetItemCount() == 3; }));
    const std::vector<std::string> titles = List()->RowTexts(0);
    ASSERT_EQ(3u, titles.size());
    const auto pathOf = [this](const std::string& title) {
        return (ProjectFolder() / (title + ".dzy")).string();
    };
    wxWindow* trash = List()->FindWindow(DataListWnd::ButtonId(DataListWnd::Delete));
    ASSERT_NE(trash, nullptr);
    List()->SelectEntry(pathOf(titles[2]));
    List()->OpenSelectedData();
    // the trash button, then Return on the question
    m_boxes.AnswerByKey(WXK_RETURN);
    const std::size_t asked = m_boxes.Shown().size();
    Press(*List(), trash->GetId());
    guitest::WaitForPaint();
    ASSERT_EQ(asked + 1, m_boxes.Shown().size());
    EXPECT_TRUE(m_boxes.Shown().back().buttons & wxCANCEL_DEFAULT);
    EXPECT_EQ(wxID_CANCEL, m_boxes.Shown().back().answer) << "Return is not Cancel";
    EXPECT_TRUE(fs::exists(pathOf(titles[2]))) << "Return sent the file to the trash";
    EXPECT_EQ(3, List()->List()->GetItemCount());
    // OK deletes it, and the row above opens
    m_boxes.Answer(wxID_OK);
    Press(*List(), trash->GetId());
    guitest::WaitForPaint();
    EXPECT_FALSE(fs::exists(pathOf(titles[2])));
    EXPECT_EQ((std::vector<std::string>{pathOf(titles[1])}), List()->GetSelectedPaths());
    EXPECT_EQ((std::vector<std::string>{pathOf(titles[1])}), m_frame->SelectedDataPaths());

    // a title ending in a backslash: the refusal alone, the file as it was
    const std::size_t before = m_boxes.Shown().size();
    List()->EditTitle(0, titles[0] + "\\");
    guitest::WaitForPaint();
    ASSERT_EQ(before + 1, m_boxes.Shown().size()) << "asked before the refusal";
    EXPECT_EQ(wxICON_ERROR, m_boxes.Shown().back().icon);
    EXPECT_TRUE(fs::exists(pathOf(titles[0])));
    EXPECT_EQ(titles[0], List()->RowTexts(0).front());
}

// In the colour gamut editor's value boxes Return ends the edit keeping the value and Escape drops it;
// neither closes the dialog nor loses its points. The empty point list shows the keyboard's mark.
TEST_F(KeyboardWalkTest, ReturnAndEscapeInAGamutValueEndOnlyItsEdit) {
    InDialog([this] { Choose(cmd::UserCalibration); },
             [](wxDialog& d) {
                 static_cast<UserCalibTypeSelection&>(d).Choose(4);
                 Press(d, ZyDialog::kIdOk);
             },
             {[](wxDialog& d) { Press(d, ColorGamutManage::IdAdd); },
              [](wxDialog& d) {
                  auto& edit = static_cast<ColorGamutEdit&>(d);
                  // the empty list with the keyboard looks different
                  CZyListCtrl* points = edit.PointList();
                  ASSERT_EQ(0, points->GetItemCount());
                  edit.NameBox()->SetFocus();
                  ASSERT_TRUE(guitest::WaitFor([&] { return FocusIn(d) == edit.NameBox(); }));
                  ExpectMarkedWhenTabReaches(d, points, "keyboard-gamut-empty-list");

                  edit.NameBox()->ChangeValue("Keys");
                  for (auto [x, y] : {std::pair{"0.1", "0.1"}, {"0.5", "0.1"}, {"0.5", "0.5"}}) {
                      edit.XBox()->ChangeValue(x);
                      edit.YBox()->ChangeValue(y);
                      Press(d, ColorGamutEdit::IdAddPoint);
                  }
                  ASSERT_EQ(3u, edit.Working().points.size());
                  wxTextCtrl* box = edit.CalibrationBox(0, 1);
                  const wxString before = box->GetValue();
                  Click(box);
                  ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == box; }));
                  box->SelectAll();
                  guitest::Key(box, '3');
                  ASSERT_TRUE(guitest::WaitFor([&] { return box->GetValue() == "3"; }));
                  guitest::Key(box, WXK_ESCAPE);
                  guitest::WaitForPaint();
                  ASSERT_TRUE(d.IsModal()) << "Escape in a value closed the dialog";
                  EXPECT_EQ(before, box->GetValue());
                  EXPECT_EQ(box, wxWindow::FindFocus());
                  box->SelectAll();
                  guitest::Key(box, '3');
                  ASSERT_TRUE(guitest::WaitFor([&] { return box->GetValue() == "3"; }));
                  guitest::Key(box, WXK_RETURN);
                  guitest::WaitForPaint();
                  ASSERT_TRUE(d.IsModal()) << "Return in a value closed the dialog";
                  EXPECT_EQ(UserDecimal::Format("%.4f", 3.0, UserDecimal::Separator()),
                            box->GetValue().utf8_string());
                  EXPECT_EQ(3u, edit.Working().points.size());
                  EXPECT_EQ("Keys", edit.NameBox()->GetValue());
              }});
}

// The marks page's coordinate cells open from the keyboard as every table's: F2, Return and a typed
// digit (which goes in), Escape ends only that edit. The empty two-point lines list shows the
// keyboard's mark.
TEST_F(KeyboardWalkTest, TheKeysOpenAMarksCoordinateCell) {
    InGraphSettings(1, [](CGraphSettingsDlg& d) {
        auto* marks = dynamic_cast<MarkListPageWindow*>(d.Page(GraphPage::Marks));
        auto* lines = dynamic_cast<MarkListPageWindow*>(d.Page(GraphPage::TwoPointLines));
        ASSERT_NE(marks, nullptr);
        ASSERT_NE(lines, nullptr);
        // a mark, as the view's tool places one
        ViewDisplaySettings record;
        record.markCount = 1;
        record.marks[0].imageX = 100;
        record.marks[0].imageY = 50;
        marks->Fill(record);
        const int marksTab = TabOf(d.Tabs(), marks);
        ASSERT_GE(marksTab, 0);
        SelectTab(d.Tabs(), marksTab);
        CListCtrlEdit* list = marks->List();
        ASSERT_EQ(1, list->GetItemCount());
        for (int key : {int(WXK_F2), int(WXK_RETURN), int('7')}) {
            SCOPED_TRACE(key);
            for (int press = 0; press < 10 && !Holds(list, FocusIn(d)); ++press)
                PressTab(d, false);
            ASSERT_TRUE(Holds(list, FocusIn(d)));
            // the X column
            list->SetGridCursor(0, 1);
            guitest::Key(list->GetGridWindow(), key);
            ASSERT_TRUE(guitest::WaitFor([&] { return list->IsEditing() || !d.IsModal(); }))
                << "no cell opens";
            ASSERT_TRUE(d.IsModal()) << "the key closed the dialog";
            EXPECT_EQ(1, list->EditColumn());
            auto* text = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
            ASSERT_NE(text, nullptr);
            EXPECT_TRUE(guitest::WaitFor([&] { return text->GetValue() == (key == '7' ? "7" : "100"); }))
                << text->GetValue();
            if (key == '7')
                guitest::SaveScreenshot(&d, std::string("keyboard-graph-marks-cell-typed") +
                                                (TextDpi(&d) >= 144 ? "-144dpi" : ""));
            guitest::Key(text, WXK_ESCAPE);
            ASSERT_TRUE(guitest::WaitFor([&] { return !list->IsEditing(); }));
            guitest::WaitForPaint();
            ASSERT_TRUE(d.IsModal()) << "Escape in the cell closed the dialog";
            EXPECT_EQ("100", list->GetCellValue(0, 1));
        }
        // the empty list of lines
        SelectTab(d.Tabs(), TabOf(d.Tabs(), lines));
        CListCtrlEdit* empty = lines->List();
        ASSERT_EQ(0, empty->GetItemCount());
        ExpectMarkedWhenTabReaches(d, empty, "keyboard-graph-lines-empty-list");
    });
}

// Tab enters a radio group at its checked radio and leaves it at once; Shift+Tab comes back to it.
TEST_F(KeyboardWalkTest, TabEntersARadioGroupAtItsCheckedRadio) {
    InDialog([this] { Choose(cmd::Options); },
             [](wxDialog& d) {
                 auto& options = static_cast<OptionsDlg&>(d);
                 const auto [first, second] = UnitRadios(options);
                 ASSERT_NE(first, nullptr);
                 ASSERT_NE(second, nullptr);
                 // the second unit checked, as by a click
                 Click(second);
                 ASSERT_TRUE(guitest::WaitFor([&] { return second->GetCheck() == 1; }));
                 SelectTab(options.Tabs(), 1);
                 ASSERT_EQ(options.Tabs()->Row(), FocusIn(d));
                 guitest::MouseTo(&d, wxPoint(2, d.GetClientSize().y - 2));
                 wxWindow* entered = PressTab(d, false);
                 EXPECT_EQ(second, entered) << TypeName(entered);
                 guitest::WaitForPaint();
                 guitest::SaveScreenshot(&d, std::string("keyboard-options-unit-checked-radio") +
                                                 (TextDpi(&d) >= 144 ? "-144dpi" : ""));
                 wxWindow* after = PressTab(d, false);
                 EXPECT_NE(first, after) << "Tab stays in the group";
                 EXPECT_NE(second, after);
                 EXPECT_EQ(second, PressTab(d, true)) << "Shift+Tab does not come back to the checked radio";
             });
}

// The properties pane, filled again by a measurement, shows its current row when F6 reaches it, and
// Shift+F10 and the menu key open its menu at that row.
TEST_F(KeyboardWalkTest, ThePropertiesPaneShowsItsRowAndItsMenuThereByKey) {
    auto* pane = dynamic_cast<DataPropertyWnd*>(m_frame->GetDataPane(DataWndBase::DataProperty));
    ASSERT_NE(pane, nullptr);
    auto* grid = dynamic_cast<wxPropertyGrid*>(pane->FindWindow(1));
    ASSERT_NE(grid, nullptr);
    // the pane had the keyboard before the measurement
    grid->SetFocus();
    ASSERT_TRUE(guitest::WaitFor([&] { return Holds(grid, wxWindow::FindFocus()); }));
    const int measured = DataFiles();
    InMeasurementDialog(2, [](MeasurementDialog& d) {
        guitest::Key(&d, WXK_RETURN);
        EXPECT_TRUE(guitest::WaitFor([&] { return !d.IsModal(); })) << "Return does not start";
    });
    ASSERT_TRUE(guitest::WaitFor([&] { return DataFiles() == measured + 1; }, 60000)) << "no measurement";
    guitest::WaitForPaint();
    // round the panes by F6 to the properties
    wxWindow* commands = m_frame->GetCommandPane();
    guitest::MouseTo(commands, wxPoint(commands->GetClientSize().x - 4, 4));
    for (int press = 0; press < 6 && !Holds(grid, FocusIn(*m_frame)); ++press) {
        wxWindow* before = wxWindow::FindFocus();
        wxUIActionSimulator().Char(WXK_F6);
        guitest::WaitFor([&] { return wxWindow::FindFocus() != before; }, 2000);
    }
    ASSERT_TRUE(Holds(grid, FocusIn(*m_frame))) << "F6 never reaches the properties";
    guitest::WaitForPaint();
    wxPGProperty* current = grid->GetSelection();
    ASSERT_NE(current, nullptr) << "no current row on arrival";
    wxRect row = grid->GetPropertyRect(current, current);
    row.SetPosition(grid->ClientToScreen(grid->CalcScrolledPosition(row.GetPosition())));
    EXPECT_TRUE(wxRect(grid->GetScreenPosition(), grid->GetClientSize()).Contains(row.GetTopLeft()))
        << "the current row is out of sight";
    guitest::SaveScreenshot(pane, std::string("keyboard-properties-current-row") +
                                      (TextDpi(pane) >= 144 ? "-144dpi" : ""));
    for (int key : {int(WXK_F10), int(WXK_MENU)}) {
        SCOPED_TRACE(key);
        ExpectMenuAt(MenuOpenedByKey(pane, key), row);
        EXPECT_TRUE(Holds(grid, wxWindow::FindFocus()));
    }
}

// The mura window's menu asked for from the keyboard opens at its picture that has the keyboard.
TEST_F(KeyboardWalkTest, TheKeyboardOpensTheMuraWindowsMenuAtItsPicture) {
    InDialog([this] { Choose(cmd::MuraEvaluation); },
             [](wxDialog& d) {
                 auto& mura = static_cast<CMuraDialog&>(d);
                 guitest::WaitFor([&] { return mura.Results() != nullptr; }, 30000);
                 guitest::WaitForPaint();
                 // the pointer resting on the picture gives it the keyboard
                 CMuraImageView* view = mura.View(0);
                 guitest::MouseTo(view, wxPoint(view->GetClientSize().x / 2, view->GetClientSize().y / 2));
                 ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == view; }));
                 const wxRect menu = MenuOpenedByKey(&d, WXK_F10);
                 ExpectMenuAt(menu, wxRect(view->ClientToScreen(wxPoint(0, 0)), view->GetSize()));
                 EXPECT_TRUE(d.IsModal());
             });
}

} // namespace

// A drop-down list used with the mouse (its list opened and an item clicked) is a Tab stop like any
// other: Tab gives it the focus and its mark, and takes the mark from the stop before. An edit's
// selection, given by Tab, goes when Tab leaves it.
TEST_F(KeyboardWalkTest, ADropDownUsedWithTheMouseTakesTheFocusFromTheKeyboardAgain) {
    InMeasurementDialog(1, [](MeasurementDialog& d) {
        Measureparam_Detailed_Panel* panel = static_cast<MeasureConditionPage*>(d.PageWindow(1))->Panel();
        using Panel = Measureparam_Detailed_Panel;
        // each click its own, never the second half of a double click
        const auto apart = std::chrono::milliseconds(guitest::DoubleClickMs() + 50);
        auto lastClick = std::chrono::steady_clock::now() - apart;
        for (int id : {Panel::IdExposureMode, Panel::IdShutter, Panel::IdType}) {
            auto* box = dynamic_cast<CZyCMBox*>(panel->FindWindow(id));
            ASSERT_NE(box, nullptr) << id;
            guitest::WaitFor([&] { return std::chrono::steady_clock::now() - lastClick > apart; });
            const wxPoint button(box->GetClientSize().x - 6, box->GetClientSize().y / 2);
            guitest::MouseDown(box, button);
            guitest::MouseUp(box, button);
            ASSERT_TRUE(guitest::WaitFor([&] { return box->IsPopupShown(); })) << id;
            wxWindow* list = box->GetPopupControl()->GetControl();
            guitest::WaitForPaint();
            // a fixed exposure (its shutter box then open to the mouse too), else the item chosen
            const int row = id == Panel::IdExposureMode ? 0 : std::max(box->GetSelection(), 0);
            auto* rows = dynamic_cast<wxVListBox*>(list);
            ASSERT_NE(rows, nullptr);
            rows->ScrollToRow(row);
            const wxRect rect = rows->GetItemRect(row);
            const wxPoint item(rect.x + 20, rect.y + rect.height / 2);
            guitest::MouseTo(list, item);
            guitest::MouseDown(list, item);
            guitest::MouseUp(list, item);
            lastClick = std::chrono::steady_clock::now();
            ASSERT_TRUE(guitest::WaitFor([&] { return !box->IsPopupShown(); })) << id;
            guitest::WaitForPaint();
        }
        // every stop takes the focus and shows it, the boxes just used too; pictured on the
        // exposure mode
        CheckTabCycle(d, "measurement-condition-after-mouse",
                      [&](wxWindow* w) { return w == panel->FindWindow(Panel::IdExposureMode); });
        auto* count = dynamic_cast<CZyCMBox*>(panel->FindWindow(Panel::IdCount));
        ASSERT_NE(count, nullptr);
        for (int press = 0; press < 40 && !count->HasFocus(); ++press)
            PressTab(d, false);
        ASSERT_TRUE(count->HasFocus());
        long from = 0, to = 0;
        count->GetTextCtrl()->GetSelection(&from, &to);
        EXPECT_EQ(0, from);
        EXPECT_EQ(long(count->GetValue().size()), to) << "Tab offers the whole count";
        EXPECT_TRUE(count->CurrentLook().focusBorder);
        PressTab(d, false);
        EXPECT_TRUE(guitest::WaitFor([&] { return !count->HasFocus(); }));
        count->GetTextCtrl()->GetSelection(&from, &to);
        EXPECT_EQ(from, to) << "the count stays selected after the focus left it";
        EXPECT_FALSE(count->CurrentLook().focusBorder);
        // the calibration file's read-only field, a stop of its own, is marked round its frame
        wxWindow* field = panel->FindWindow(Panel::IdCalibrationFile);
        ASSERT_NE(dynamic_cast<ZyEditBox*>(field), nullptr);
        const wxImage without = Picture(field);
        for (int press = 0; press < 40 && !Holds(field, FocusIn(d)); ++press)
            PressTab(d, false);
        ASSERT_TRUE(Holds(field, FocusIn(d)));
        const auto [marked, edge] = MarkedEdge(without, Picture(field), 3 * 64);
        EXPECT_GT(marked, edge / 3) << "the read-only field hardly shows its focus: " << marked << " of "
                                    << edge;
        guitest::SaveScreenshot(panel, std::string("keyboard-measurement-condition-read-only-field") +
                                           (TextDpi(&d) >= 144 ? "-144dpi" : ""));
    });
}
