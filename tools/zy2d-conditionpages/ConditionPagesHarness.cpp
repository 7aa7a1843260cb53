/*
 * Hosts the range page and the spot page in one area and lets both work on the same condition,
 * planes, pictures and shared view state. The constructor hands the pages pointers to the frame's
 * own members through one bindings record, so what one page changes there is what the other finds.
 * The buttons call small methods that bring one page forward and, for the two dialogs, then send a
 * command to the spot page. SaveScreenshots drives those same pages and commands to bring each
 * picture's state about, and leaves the spot page showing.
 */
#include "tools/zy2d-conditionpages/ConditionPagesHarness.h"

#include "app/controls/MyFreezableListCtrl.h"
#include "app/controls/ZyDialog.h"
#include "app/core/DpiScale.h"
#include "app/res/LanguageLibrary.h"
#include "app/spot/window/SpotImageView.h"
#include "app/spot/window/SpotSetting.h"
#include "tools/harness/HarnessScreenshots.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <filesystem>

namespace zy {

ConditionPagesHarness::ConditionPagesHarness(std::vector<float> planes, int imageSize, const wxImage& color,
                                             const wxImage& gray, const EvaluationCondition& condition,
                                             const TextSource* texts, const LanguageLibrary* library,
                                             UserMessages& messages, int dpi)
    : wxFrame(nullptr, wxID_ANY, "Range and spot pages"), m_planes(std::move(planes)),
      m_condition(condition) {
    // Loaded before the pages are built, because their bindings carry its address.
    m_drawing.Load();
    auto* panel = new wxPanel(this);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // The handler copies the action, since it runs long after this local lambda and its parameters
    // are gone.
    auto add = [&](const wxString& label, auto action) {
        auto* button = new wxButton(panel, wxID_ANY, label);
        button->Bind(wxEVT_BUTTON, [action](wxCommandEvent&) { action(); });
        buttons->Add(button, 0, wxRIGHT, 6);
    };
    add("Ranges", [this] { ShowRanges(); });
    add("Spots", [this] { ShowSpots(); });
    add("New layout", [this] { OpenNewLayout(); });
    add("New shape", [this] { OpenNewShape(); });
    m_area =
        new wxPanel(panel, wxID_ANY, wxDefaultPosition, wxSize(ScaleByDpi(1000, dpi), ScaleByDpi(660, dpi)));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(buttons, 0, wxALL, 6);
    column->Add(m_area, 1, wxEXPAND);
    panel->SetSizer(column);
    // Fits the frame to the buttons plus the scaled area and keeps the user from shrinking it
    // below that.
    column->SetSizeHints(this);

    // Most of these are plain pointers into the frame, so m_planes must not be resized or
    // reassigned while the pages exist: that could move the floats behind xyzPlanes.
    ConditionPageBindings b;
    b.condition = &m_condition;
    b.imageSize = imageSize;
    b.xyzPlanes = m_planes.data();
    b.displayItems = &m_items;
    b.colorPicture = color;
    b.grayPicture = gray;
    b.shared = &m_shared;
    b.conditionChanged = &m_changed;
    b.drawing = &m_drawing;
    b.texts = texts;
    // The library is captured by pointer and must outlive the pages. Without one, menus keeps its
    // default value.
    if (library != nullptr) b.menus = [library](int id) { return library->Menu(id); };
    m_ranges = new EvaluationRangeSetting(m_area, b, messages);
    m_spots = new SpotSetting(m_area, b, messages);
    // No sizer manages the two pages, so this handler stretches both, the hidden one included, and
    // a switch needs no new layout.
    m_area->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        m_ranges->SetSize(event.GetSize());
        m_spots->SetSize(event.GetSize());
    });
    // The area may have reached its size before the handler was bound, so the first size is passed
    // on by hand.
    m_ranges->SetSize(m_area->GetClientSize());
    m_spots->SetSize(m_area->GetClientSize());
    ShowRanges();
}

ConditionPagesHarness::~ConditionPagesHarness() = default;

// Hides the other page first, as both cover the same area, and calls ShowPage once the page is
// visible.
void ConditionPagesHarness::ShowRanges() {
    m_spots->Hide();
    m_ranges->Show();
    m_ranges->ShowPage();
}

void ConditionPagesHarness::ShowSpots() {
    m_ranges->Hide();
    m_spots->Show();
    m_spots->ShowPage();
}

// Brings the spot page forward first, so the dialog opens over the page that handles the command.
void ConditionPagesHarness::OpenNewLayout() {
    ShowSpots();
    m_spots->Command(SpotSetting::kIdNewLayout);
}

void ConditionPagesHarness::OpenNewShape() {
    ShowSpots();
    m_spots->Command(SpotSetting::kIdNewShape);
}

// True only when all four pictures were saved. Each shot stands to the left of "&& ok", so it is
// still taken after an earlier one has failed.
bool ConditionPagesHarness::SaveScreenshots(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // In screen coordinates, and good for both pages because each fills the whole area.
    const wxRect pageRect = m_area->GetScreenRect();
    bool ok = true;
    // Ranges: the second one selected in the list and the view.
    ShowRanges();
    if (m_ranges->List()->GetItemCount() > 1) m_ranges->List()->SelectItem(1);
    ok = harness::Shoot(m_ranges, pageRect, folder + "/range-page.png") && ok;
    // Spots: the grid made explicit, one spot selected with its values in the status line.
    ShowSpots();
    if (m_spots->PageState().IsGrid()) m_spots->Command(SpotSetting::kLayout);
    if (m_spots->List()->GetItemCount() > 4) {
        m_spots->List()->SelectItem(4);
        m_spots->SelectionFromList();
    }
    ok = harness::Shoot(m_spots, pageRect, folder + "/spot-page.png") && ok;
    // The two dialogs, each shot from inside its own modal loop and then cancelled.
    auto shootDialog = [&](const std::string& name, auto open) {
        bool shot = false;
        // Queued before open() is called, because open() blocks in the dialog's modal loop and
        // that loop is what runs this handler. The reference to shot relies on open() not
        // returning before then.
        CallAfter([&shot, name, folder] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<wxDialog*>(w); dialog != nullptr && dialog->IsModal()) {
                    shot = harness::Shoot(dialog, dialog->GetScreenRect(), folder + "/" + name);
                    // Ends the modal loop, which lets the blocked open() return and the next
                    // picture begin.
                    dialog->EndModal(ZyDialog::kIdCancel);
                    return;
                }
        });
        open();
        return shot;
    };
    ok = shootDialog("new-layout.png", [this] { m_spots->Command(SpotSetting::kIdNewLayout); }) && ok;
    ok = shootDialog("new-shape.png", [this] { m_spots->Command(SpotSetting::kIdNewShape); }) && ok;
    return ok;
}

} // namespace zy
