/*
 * Shows one data file in the pseudo-colour view and acts as that view's host. The constructor
 * binds the spot calculations, prepares the image, creates the view and its controls, adds the
 * hosted windows and ends with a first rebuild. The mode and overlay controls write into one
 * shared settings record and then call Rebuild, which redraws the picture, refreshes the hosted
 * windows and sets the check boxes from the settings. Operations posted by the view are recorded
 * and listed. The screenshot run drives the same settings and mouse handlers in a fixed order,
 * each picture building on the state left by the one before.
 */
#include "tools/zy2d-pseudocolor/HarnessDataView.h"

#include "app/core/DataFile.h"
#include "app/core/EvalRangePixels.h"
#include "app/core/SpotLayoutInstance.h"
#include "app/views/DataViewOperations.h"
#include "app/views/window/PseudoColorView.h"

#include "platform/ProgramFolder.h"
#include "tools/harness/HarnessScreenshots.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdio>

namespace zy {

namespace {

// Integer division cuts off the fraction: 490 at 144 dpi gives 735, and 6 at 120 dpi gives 7, not
// 7.5.
int Scale(int pixels, int dpi) {
    return pixels * dpi / 96;
}

} // namespace

// The data pointer must not be null. It is moved into m_data first, so the body reads the file
// through the member; the parameter is empty by then.
HarnessDataView::HarnessDataView(std::unique_ptr<DataFile> data, const std::string& title, int dpi)
    : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(title)), m_data(std::move(data)), m_dpi(dpi) {
    const int n = m_data->dataSettings.dataSize;
    m_current.dataFile = m_data.get();
    m_link.settings = &m_project;
    // A callable that does nothing, because calling an empty std::function would throw.
    m_link.setModified = [] {};
    // The reference, the settings and the current data point at each other as members of this
    // frame, so they live and end together.
    m_ref.record = &m_settings;
    m_ref.fullSize = DataRecord::kPlaneEdge;
    m_ref.dataSize = n;
    m_ref.project = &m_link;
    m_settings.currentData = &m_current;
    m_settings.spotNumbersShown = 1;

    m_image.LoadColorLibrary();
    // The spot values come from the range library of the program's folder, as the program binds it.
    if (m_rangeLibrary.LoadPath(platform::ProgramFolder() / "libZy2DEvalRange_Spot.so")) {
        // Bound before EvaluateSpots runs below. If the library cannot be loaded, both bindings
        // are skipped and the constructor carries on.
        SpotLayoutInstance::BindLayoutCalculation(reinterpret_cast<SpotLayoutCalculation>(
            m_rangeLibrary.Symbol("Zy2DEvalRange_Spot_CalculateLayout")));
        ColorImage::BindSpotValuesCalculation(reinterpret_cast<SpotValuesCalculation>(
            m_rangeLibrary.Symbol("Zy2DEvalRange_Spot_CalculateCalibDataInvalidPixel")));
    }
    // The three planes lie one after another in a single buffer. Each starts kPlaneValues after
    // the one before, whatever the edge length n of this file is.
    float* planes = m_data->working.data();
    m_image.SetXyzPlanes(n, n, planes, planes + DataRecord::kPlaneValues,
                         planes + 2 * DataRecord::kPlaneValues);
    m_image.SetDisplayQuantity(m_settings.quantity);
    m_settings.spots = BuildSpotEntries(m_data->evaluationCondition, n);
    for (const SpotEntry& e : m_settings.spots) {
        ColorImage::ImageRegion region;
        // The tag carries the spot's number, which ties the image region to its entry in the
        // settings.
        region.tag = e.number;
        region.left = e.left, region.top = e.top, region.right = e.right, region.bottom = e.bottom;
        region.automaticUpper = region.automaticLower = 1;
        m_image.AddRegion(region);
    }
    EvaluationCondition& condition = m_data->evaluationCondition;
    m_image.EvaluateSpots(&condition.spotLayout, &condition.rangeDef, &condition.advancedSettings,
                          DataScale(n));
    m_library.Load();
    m_texts.Load(LanguageLibrary::FileName(0x0409));

    auto* panel = new wxPanel(this);
    m_view = new PseudoColorView(panel, wxID_ANY, &m_library);
    m_view->SetHost(this);
    m_view->SetDisplaySettings(&m_settings, &m_ref);
    m_view->SetColorImage(&m_image);
    const int side = Scale(490, dpi);
    m_view->SetMinSize(wxSize(side, side));
    m_view->SetSize(side, side);
    // The state is told its size directly, so the bitmap can be created without waiting for a size
    // event.
    m_view->State().SetClientSize(side, side);
    m_view->State().CreateImageBitmap(n);
    // Filled in once the view exists and before the hosted windows are created, since they keep a
    // reference to this member and read the pointers later.
    m_context = {m_data.get(), &m_image, &m_settings, m_view};

    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* right = new wxBoxSizer(wxVERTICAL);
    const int gap = Scale(6, dpi);
    wxSizer* tools = new wxBoxSizer(wxHORIZONTAL);
    // The helper may capture locals by reference because it is used only inside the constructor.
    // The click handler outlives it and so captures this and the tool number by value.
    const auto addTool = [&](const wxString& label, int tool) {
        auto* button = new wxButton(panel, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        button->Bind(wxEVT_BUTTON, [this, tool](wxCommandEvent&) {
            m_settings.tool = tool;
            // Takes the keyboard focus back from the button, so that keys go to the view.
            m_view->SetFocus();
        });
        tools->Add(button, 0, wxRIGHT, gap / 2);
    };
    addTool("Select", OBS_TOOL_NONE);
    addTool("Zoom in", OBS_TOOL_ZOOM_IN);
    addTool("Zoom out", OBS_TOOL_ZOOM_OUT);
    addTool("Pan", OBS_TOOL_PAN);
    addTool("Add mark", OBS_TOOL_ADD_MARK);
    addTool("Add line", OBS_TOOL_ADD_LINE);
    const wxString modes[] = {"Pseudo colour", "Cross section", "Spot"};
    m_modes = new wxRadioBox(panel, wxID_ANY, "View", wxDefaultPosition, wxDefaultSize, 3, modes, 3);
    // The order of the labels is the mode number: the selected index 0, 1 or 2 is used as the view
    // mode unchanged.
    m_modes->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent& e) { SetViewMode(e.GetInt()); });
    wxSizer* toggles = new wxBoxSizer(wxHORIZONTAL);
    // Each toggle has two halves: apply writes the setting when the user clicks, and shown reads
    // it back so that Rebuild can correct the box after a change made elsewhere.
    const auto addToggle = [&](const wxString& label, auto apply, auto shown) {
        auto* box = new wxCheckBox(panel, wxID_ANY, label);
        m_toggles.emplace_back(box, shown);
        box->Bind(wxEVT_CHECKBOX, [this, apply](wxCommandEvent& e) {
            apply(e.IsChecked() ? 1 : 0);
            Rebuild();
        });
        toggles->Add(box, 0, wxRIGHT, gap);
    };
    addToggle(
        "Colour", [this](int on) { m_settings.colorMode = std::int16_t(on); },
        [this] { return m_settings.colorMode != 0; });
    addToggle(
        "Contours", [this](int on) { m_settings.contoursShown = std::int16_t(on); },
        [this] { return m_settings.contoursShown != 0; });
    addToggle(
        "Grid", [this](int on) { m_settings.gridShown = on; }, [this] { return m_settings.gridShown != 0; });
    addToggle(
        "Colour shift", [this](int on) { m_settings.colorShiftShown = std::int16_t(on); },
        [this] { return m_settings.colorShiftShown != 0; });
    left->Add(tools, 0, wxALL, gap);
    left->Add(m_modes, 0, wxLEFT | wxRIGHT, gap);
    left->Add(toggles, 0, wxALL, gap);
    left->Add(m_view, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);

    right->Add(new wxStaticText(panel, wxID_ANY, "Operations received"), 0, wxTOP | wxRIGHT, gap);
    m_log = new wxListBox(panel, wxID_ANY, wxDefaultPosition, wxSize(Scale(180, dpi), Scale(120, dpi)));
    right->Add(m_log, 0, wxEXPAND | wxTOP | wxRIGHT, gap / 2);
    for (HarnessWindow& hosted : HarnessWindows()) {
        if (!hosted.create) continue;
        right->Add(new wxStaticText(panel, wxID_ANY, wxString::FromUTF8(hosted.title)), 0, wxTOP | wxRIGHT,
                   gap);
        wxWindow* window = hosted.create(panel, m_context);
        if (window == nullptr) continue;
        right->Add(window, 1, wxEXPAND | wxTOP | wxRIGHT, gap / 2);
        // Moved last, because the title and create are still read from the entry above. Keeping
        // the entry beside its window gives refresh the window it was made for.
        m_hosted.emplace_back(window, std::move(hosted));
    }
    columns->Add(left, 0);
    columns->Add(right, 1, wxEXPAND | wxBOTTOM, gap);
    panel->SetSizer(columns);
    columns->SetSizeHints(this);
    // Comes after the toggles and hosted windows are in their lists, as Rebuild walks through
    // both.
    Rebuild();
}

HarnessDataView::~HarnessDataView() {
    // The bindings are static and point into the library that m_rangeLibrary holds, so they are
    // cleared before that member is destroyed.
    SpotLayoutInstance::BindLayoutCalculation(nullptr);
    ColorImage::BindSpotValuesCalculation(nullptr);
}

void HarnessDataView::Rebuild() {
    m_view->State().CreateImageBitmap(m_image.Width());
    // A failure is reported, but the hosted windows and check boxes are still brought up to date.
    if (const int code = m_view->State().RebuildImage(); code != 0) ShowInternalError(code);
    UpdateCrossSections();
    // SetValue sends no check box event, so this does not call Rebuild again.
    for (auto& [box, shown] : m_toggles)
        box->SetValue(shown());
    m_view->Refresh(false);
}

void HarnessDataView::SetViewMode(int mode) {
    m_settings.viewMode = mode;
    // SetSelection sends no event either, so the radio box handler and the screenshot run can both
    // come through here.
    m_modes->SetSelection(mode);
    Rebuild();
}

void HarnessDataView::PostObservation(int operation, long value) {
    // Kept apart from the list box so that Operations() can return the numbers after the run.
    m_operations.emplace_back(operation, value);
    m_log->Append(wxString::Format("operation %d (%ld)", operation, value));
    m_log->SetSelection(int(m_log->GetCount()) - 1);
}

bool HarnessDataView::LoadText(int id, std::string& text) {
    const std::optional<std::string> found = m_texts.String(id);
    // Text keeps its old value when the string is not found.
    if (!found) return false;
    text = *found;
    return true;
}

void HarnessDataView::ShowWarning(int, const std::string& text) {
    wxMessageBox(wxString::FromUTF8(text), "zy2d-pseudocolor", wxOK | wxICON_WARNING, this);
}

void HarnessDataView::ShowInternalError(int code) {
    std::fprintf(stderr, "zy2d-pseudocolor: internal error %d\n", code);
}

// Refreshes every hosted window that has a refresh callback, the chromaticity diagram included,
// not just the cross sections. Reached from Rebuild and through the view's host interface.
int HarnessDataView::UpdateCrossSections() {
    for (auto& [window, hosted] : m_hosted)
        if (hosted.refresh) hosted.refresh(window, m_context);
    return 0;
}

// The cursor moved over the picture: the hosted windows repaint (the cross sections' cursor profile).
int HarnessDataView::InvalidateCrossSections() {
    for (auto& hosted : m_hosted) {
        hosted.first->Refresh(false);
        // The hosted panels are containers and the graphs are their direct children, so these are
        // repainted too. Nothing is recalculated here.
        for (wxWindow* child : hosted.first->GetChildren())
            child->Refresh(false);
    }
    return 0;
}

bool HarnessDataView::Shoot(const std::string& path) {
    return harness::Shoot(this, GetScreenRect(), path);
}

bool HarnessDataView::SaveScreenshots(const std::string& folder) {
    // With folder "out" at 144 dpi the first picture becomes
    // out/pseudocolor-mode0-contours-144dpi.png.
    const std::string suffix = "-" + std::to_string(m_dpi) + "dpi.png";
    const std::string base = folder + "/pseudocolor-";
    PseudoColorViewState& s = m_view->State();
    const int w = s.ClientWidth(), h = s.ClientHeight();
    bool ok = true;

    // Mode 0: colour picture with eight contour levels and the grid, the tip over the centre.
    m_settings.colorMode = 1;
    m_settings.contoursShown = 1;
    m_settings.gridShown = 1;
    // Called after the settings above are changed, because it also rebuilds the picture from them.
    SetViewMode(0);
    s.MouseMove(w / 2, h / 2, {});
    // Shoot stands before "&& ok", so a picture that fails does not keep the later ones from being
    // written.
    ok = Shoot(base + "mode0-contours" + suffix) && ok;

    // Mode 1: marks and lines added with the tools, one of each selected, the cross-hair at the pointer.
    m_settings.contoursShown = 0;
    m_settings.gridShown = 0;
    SetViewMode(1);
    m_settings.tool = OBS_TOOL_ADD_MARK;
    // In a client area of 490 by 490 the marks land at (122, 122), (245, 163) and (367, 326).
    for (const auto& [x, y] :
         {std::pair{w / 4, h / 4}, std::pair{w / 2, h / 3}, std::pair{w * 3 / 4, h * 2 / 3}}) {
        s.MouseMove(x, y, {});
        s.LeftDown(x, y, {});
        s.LeftUp(x, y, {});
    }
    m_settings.tool = OBS_TOOL_ADD_LINE;
    // A line is a drag: press at the first point, move, release at the second. At 490 by 490 the
    // first runs from (61, 428) to (245, 306).
    for (const auto& [a, b] : {std::pair{wxPoint(w / 8, h * 7 / 8), wxPoint(w / 2, h * 5 / 8)},
                               std::pair{wxPoint(w * 5 / 8, h / 8), wxPoint(w * 7 / 8, h / 2)}}) {
        s.MouseMove(a.x, a.y, {});
        s.LeftDown(a.x, a.y, {});
        s.MouseMove(b.x, b.y, {});
        s.LeftUp(b.x, b.y, {});
    }
    // The adding tool has to be put away first, so that the following clicks select.
    m_settings.tool = OBS_TOOL_NONE;
    // One pixel beside the second mark in both directions.
    s.MouseMove(w / 2 + 1, h / 3 + 1, {});
    s.LeftDown(w / 2 + 1, h / 3 + 1, {});
    s.LeftUp(w / 2 + 1, h / 3 + 1, {});
    // The middle of the second line: at 490 by 490 its ends (306, 61) and (428, 245) give (367,
    // 153).
    const int lineX = (w * 5 / 8 + w * 7 / 8) / 2, lineY = (h / 8 + h / 2) / 2;
    s.MouseMove(lineX, lineY, {true, false, false});
    s.LeftDown(lineX, lineY, {true, false, false});
    s.LeftUp(lineX, lineY, {true, false, false});
    s.MouseMove(w * 2 / 5, h * 3 / 5, {});
    ok = Shoot(base + "mode1-marks-lines" + suffix) && ok;

    // Mode 2: the layout's spots with their numbers, then the colour-shift arrows with circles.
    m_settings.numberFormat = 1;
    SetViewMode(2);
    // The pointer was last moved over the picture for mode 1, so its tip is hidden before the
    // spots are captured.
    s.HideCursorTip();
    ok = Shoot(base + "mode2-spots" + suffix) && ok;
    m_settings.colorShiftShown = 1;
    m_settings.arrowColorMode = 1;
    m_settings.circleShown = 1;
    m_settings.shiftLimit = 0.01f;
    // These settings were written directly, without a control or SetViewMode, so the rebuild must
    // be asked for.
    Rebuild();
    ok = Shoot(base + "mode2-arrows" + suffix) && ok;

    // Zoomed in three steps with the zoom-in tool around a spot.
    m_settings.tool = OBS_TOOL_ZOOM_IN;
    // The three clicks use the same client point, and each starts from the zoom the last one left.
    for (int i = 0; i < 3; ++i) {
        s.MouseMove(w / 3, h / 3, {});
        s.LeftDown(w / 3, h / 3, {});
        s.LeftUp(w / 3, h / 3, {});
    }
    ok = Shoot(base + "mode2-zoomed" + suffix) && ok;
    return ok;
}

} // namespace zy
