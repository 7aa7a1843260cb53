/*
 * Turns a toolbar setup into docked wxAuiToolBar windows and keeps the two in step. The
 * constructor and Apply both go through Rebuild, which drops surplus bars, creates missing ones,
 * refills the rest and updates the docking manager once. Position i in m_bars is toolbar i of the
 * setup, with 0 the standard bar. The saved layout is consulted only when a bar is created, so
 * later rebuilds leave bars where the user has put them.
 */
#include "app/frame/window/FrameToolbars.h"

#include "app/controls/PngResource.h"
#include "app/controls/TextResolution.h"
#include "app/core/CommandIds.h"
#include "app/core/UserMessages.h"
#include "app/frame/FrameworkCommandIds.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/aui/aui.h>
#include <wx/aui/auibar.h>
#include <wx/bmpbndl.h>
#include <wx/frame.h>

#include <algorithm>

namespace zy {

namespace {

struct ToolbarPicture {
    int command;
    unsigned small; // 16 x 16
    unsigned large; // 24 x 24, for 144 dpi
};

constexpr ToolbarPicture kToolbarPictures[] = {
    {cmd::FileNew, 3340, 3350},           {cmd::FileOpen, 3341, 3351},
    {cmd::FileSave, 3342, 3352},          {cmd::FileSaveAs, 3343, 3353},
    {cmd::InstrumentConnect, 3344, 3354}, {cmd::InstrumentDisconnect, 3345, 3355},
    {cmd::MeasureDialog, 3346, 3356},     {cmd::MeasureRun, 3347, 3357},
};

// Fill makes these commands check items, so their buttons can stay pressed; the others are plain
// push buttons.
bool IsCheckedViewCommand(int command) {
    return command == cmd::ViewCommandPane || command == cmd::ViewDataList ||
           command == cmd::ViewDataPreview || command == cmd::ViewDataProperty;
}

wxBitmap ToolbarSkinBitmap(unsigned id) {
    wxImage image;
    LoadPngResource(image, id, false);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

// A button without a picture of its own shows only its text; the narrow clear picture keeps the row
// height of the others.
wxBitmap ClearToolbarBitmap(int height) {
    wxImage image(1, height);
    // InitAlpha must come first, since GetAlpha has no channel to return without it. The image is
    // one pixel wide, so height bytes cover it all.
    image.InitAlpha();
    std::fill_n(image.GetAlpha(), height, static_cast<unsigned char>(0));
    return wxBitmap(image);
}

// largeText: the texts are laid out at 144 dpi or more while the toolkit does not scale pictures,
// so the 24-pixel pictures stand beside them at their own size.
wxBitmapBundle ToolbarPictureOf(int command, bool largeText) {
    for (const ToolbarPicture& p : kToolbarPictures) {
        if (p.command != command) continue;
        const wxBitmap small = ToolbarSkinBitmap(p.small), large = ToolbarSkinBitmap(p.large);
        // If either size fails to load, the command falls back to the clear picture below, so a
        // bundle never holds an invalid bitmap.
        if (!small.IsOk() || !large.IsOk()) break;
        return largeText ? wxBitmapBundle::FromBitmap(large) : wxBitmapBundle::FromBitmaps(small, large);
    }
    return largeText ? wxBitmapBundle::FromBitmap(ClearToolbarBitmap(24))
                     : wxBitmapBundle::FromBitmaps(ClearToolbarBitmap(16), ClearToolbarBitmap(24));
}

// These names tie a bar to its part of the stored layout. Changing one makes RestorePlace miss the
// place saved under the old name.
wxString ToolbarPaneName(int index) {
    return index == 0 ? wxString("Toolbar246") : wxString::Format("UserToolbar%d", index);
}

// The part of a stored docking layout that describes the pane of that name; empty when none does.
std::string SavedPanePart(const std::string& layout, const wxString& name) {
    // The closing semicolon makes the match exact: "name=UserToolbar1;" does not match a part that
    // begins "name=UserToolbar10;".
    const std::string key = "name=" + name.utf8_string() + ";";
    std::size_t start = 0;
    // Parts are separated by '|', and the key must stand at the start of one. After the last part
    // start becomes size + 1, which ends the loop before compare could throw for a position past
    // the end.
    while (start <= layout.size()) {
        std::size_t end = layout.find('|', start);
        if (end == std::string::npos) end = layout.size();
        if (layout.compare(start, key.size(), key) == 0) return layout.substr(start, end - start);
        start = end + 1;
    }
    return {};
}

} // namespace

FrameToolbars::FrameToolbars(wxFrame* frame, wxAuiManager& docking, const std::vector<MenuDescription>& menus,
                             UserMessages* messages, wxConfigBase* config, const std::string& savedLayout)
    : m_frame(frame), m_docking(docking), m_commands(ToolbarCommandList::FromMenus(menus)),
      m_messages(messages), m_config(config), m_savedLayout(savedLayout) {
    // The setup is loaded before the first Rebuild, so the bars are created from the stored choice
    // at once.
    if (m_config != nullptr) m_setup.Load(*m_config, m_commands);
    Rebuild();
}

bool FrameToolbars::HasPicture(int command) {
    return std::any_of(std::begin(kToolbarPictures), std::end(kToolbarPictures),
                       [command](const ToolbarPicture& p) { return p.command == command; });
}

std::string FrameToolbars::Text(int stringId) const {
    if (m_messages == nullptr) return {};
    return m_messages->Text(stringId).value_or(std::string());
}

std::string FrameToolbars::Name(int index) const {
    return index == 0 ? Text(res::IDS_TOOLBAR_STANDARD) : m_setup.Name(index);
}

wxAuiToolBar* FrameToolbars::Bar(int index) const {
    return index >= 0 && index < static_cast<int>(m_bars.size()) ? m_bars[static_cast<std::size_t>(index)]
                                                                 : nullptr;
}

// Rebuild and Fill read m_setup, so it is replaced first. Without a config the new setup lasts
// only as long as this object.
void FrameToolbars::Apply(const ToolbarSetup& setup) {
    m_setup = setup;
    Rebuild();
    if (m_config != nullptr) m_setup.Save(*m_config);
}

void FrameToolbars::RestorePlace(wxAuiPaneInfo& pane) {
    const std::string part = SavedPanePart(m_savedLayout, pane.name);
    if (part.empty()) return;
    // Only where it was docked or floated: the shown flag and the size come from the choice and the bar.
    wxAuiPaneInfo saved = pane;
    // The text is parsed into a copy, so its caption, flags and sizes cannot overwrite those of
    // the live pane; only the fields picked below are carried over.
    m_docking.LoadPaneInfo(wxString::FromUTF8(part), saved);
    // Leaves the pane at its default place if the parsed text turns out to name another pane or
    // one that is not a toolbar.
    if (saved.name != pane.name || !saved.IsToolbar()) return;
    pane.dock_direction = saved.dock_direction;
    pane.dock_layer = saved.dock_layer;
    pane.dock_row = saved.dock_row;
    pane.dock_pos = saved.dock_pos;
    pane.floating_pos = saved.floating_pos;
    pane.floating_size = saved.floating_size;
    if (saved.IsFloating())
        pane.Float();
    else
        pane.Dock();
}

void FrameToolbars::Fill(wxAuiToolBar* bar, int index) {
    bar->ClearTools();
    // 144 is one and a half times 96 dpi. Text at 144 with a frame scale of 1.0 gives true; at a
    // scale of 1.5 it is false, and the bundle with both sizes lets the toolkit choose.
    const bool largeText = TextDpi(m_frame) >= 144 && m_frame->GetDPIScaleFactor() < 1.5;
    bool anyLabel = false;
    for (int command : m_setup.Commands(index)) {
        std::string text = m_commands.Text(command);
        // A command without a text shows its number, so neither its label nor its tool tip is
        // blank.
        if (text.empty()) text = std::to_string(command);
        const bool labelled = m_setup.TextLabels(index) || !HasPicture(command);
        // One labelled button is enough to switch the whole bar to text style; the others pass an
        // empty label and still show just their picture.
        anyLabel = anyLabel || labelled;
        bar->AddTool(MenuItemId(command), labelled ? wxString::FromUTF8(text) : wxString(),
                     ToolbarPictureOf(command, largeText), wxString::FromUTF8(text),
                     IsCheckedViewCommand(command) ? wxITEM_CHECK : wxITEM_NORMAL);
    }
    // The bar may be a reused one, so the text flag of its previous fill is cleared before it is
    // decided anew.
    long style = bar->GetWindowStyleFlag() & ~long(wxAUI_TB_TEXT);
    if (anyLabel) style |= wxAUI_TB_TEXT;
    bar->SetWindowStyleFlag(style);
    // Realize lays out the tools and has to follow both the tools and the style; Rebuild then
    // reads the best size that results.
    bar->Realize();
}

void FrameToolbars::Rebuild() {
    const int count = m_setup.ToolbarCount();
    // Bars of deleted toolbars go; the others keep where the user docked them.
    while (static_cast<int>(m_bars.size()) > count) {
        wxAuiToolBar* bar = m_bars.back();
        m_bars.pop_back();
        // The manager must let go of the pane before the window is destroyed, or it would keep a
        // pointer to a dead bar.
        m_docking.DetachPane(bar);
        bar->Destroy();
    }
    for (int index = 0; index < count; ++index) {
        // Indexes rise by one and each missing bar is appended, so equality is a sufficient test.
        // With 2 bars and a count of 4, bars 0 and 1 are refilled, then 2 and 3 created.
        if (index == static_cast<int>(m_bars.size())) {
            // The user's toolbars end in the customise button, which opens the customisation.
            const long overflow = index > 0 ? wxAUI_TB_OVERFLOW : 0;
            auto* bar = new wxAuiToolBar(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                         wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_HORZ_LAYOUT | overflow);
            if (index > 0) {
                wxAuiToolBarItem customize;
                customize.SetKind(wxITEM_NORMAL);
                customize.SetId(MenuItemId(cmd::ToolbarCustomize));
                customize.SetLabel(wxString::FromUTF8(Text(res::IDS_TOOLBAR_CUSTOMIZE)));
                wxAuiToolBarItemArray append;
                append.Add(customize);
                bar->SetCustomOverflowItems(wxAuiToolBarItemArray(), append);
            }
            m_bars.push_back(bar);
            Fill(bar, index);
            // Added hidden, in a row of its own by default; the code after the branch decides
            // whether it shows, for new and old bars alike.
            m_docking.AddPane(bar, wxAuiPaneInfo()
                                       .Name(ToolbarPaneName(index))
                                       .ToolbarPane()
                                       .Top()
                                       .Layer(3) // outside the command pane
                                       .Row(index)
                                       .LeftDockable(false)
                                       .RightDockable(false)
                                       .Show(false));
            RestorePlace(m_docking.GetPane(bar));
        } else {
            Fill(m_bars[static_cast<std::size_t>(index)], index);
        }
        wxAuiToolBar* bar = m_bars[static_cast<std::size_t>(index)];
        wxAuiPaneInfo& pane = m_docking.GetPane(bar);
        // Refreshed for reused bars too, because a new setup can change their name, their buttons
        // and so their size, and whether they show.
        pane.Caption(wxString::FromUTF8(Name(index)))
            .BestSize(bar->GetBestSize())
            .Show(m_setup.IsShown(index));
    }
    // One update after the loop applies all pane changes together.
    m_docking.Update();
}

} // namespace zy
