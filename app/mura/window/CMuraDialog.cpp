/*
 * Runs the mura window: it steps through a list of data files, lets the user trim the picture, has
 * the engine evaluate it and shows values and four result pictures. Run loads the first file, asks
 * for the operation sizes once the modal loop is going and starts the first evaluation. m_settings
 * gathers what a run needs: the trim arrives through OnTrimChanged, the thresholds through
 * TransferDataFromWindow. After a run or a click the result views take their position from one
 * leading view, and the data view marks the part they show. m_evaluating keeps the window's
 * commands out while a run goes on.
 */
#include "app/mura/window/CMuraDialog.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyGroupBox.h"
#include "app/controls/ContextMenuPoint.h"
#include "app/controls/CustomPropertyGridCtrl.h"
#include "app/controls/CustomPropertyGridProperty.h"
#include "app/controls/DialogLayoutManager.h"
#include "app/controls/FileChooser.h"
#include "app/controls/MenuItemPicture.h"
#include "app/controls/PngResource.h"
#include "app/controls/TabStops.h"
#include "app/controls/TextResolution.h"
#include "app/controls/WorkArea.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/DataFile.h"
#include "app/core/MuraSettingsProfile.h"
#include "app/core/SystemError.h"
#include "app/core/UserMessages.h"
#include "app/mura/MuraDetailLimits.h"
#include "app/mura/MuraLibrary.h"
#include "app/mura/MuraResultTexts.h"
#include "app/mura/MuraTrimProposal.h"
#include "app/mura/MuraViewRules.h"
#include "app/mura/MuraViewportMapping.h"
#include "app/mura/window/CMuraDetailDialog.h"
#include "app/mura/window/CMuraImageView.h"
#include "app/mura/window/CMuraProcessingOptions.h"
#include "app/mura/window/CMuraProgress.h"
#include "app/mura/window/MuraContentFrame.h"
#include "app/views/CMyDibSection.h"
#include "app/views/XyzPictureRenderer.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/clipbrd.h>
#include <wx/config.h>
#include <wx/dataobj.h>
#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/renderer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace zy {
namespace {

// These sizes are pixels at 96 dpi and are scaled before use, so they must not be mixed with sizes
// read from live windows.
constexpr int kViewSide = 175;
constexpr int kColumn = 175;
constexpr int kGap = 8;
constexpr int kRightWidth = 4 * kColumn + 5 * kGap;
constexpr int kRightTop = 48;
constexpr int kMinWidth = 1024;
constexpr int kMinHeight = 738;

// The views' kinds in the order of the view list, and the frames they are placed over.
constexpr int kViewKinds[5] = {0, 1, 6, 4, 5};

using R = MuraSettingsRecord;
// any decimals may be typed; the range message gives the bounds with seven
const MuraDetailField kThresholdFields[5] = {
    {&R::LEdgeThreshold, 0.0000001, 4.9999999, -1, 7},
    {&R::LBrightThreshold, 0.0000001, 4.9999999, -1, 7},
    {&R::LDarkThreshold, 0.0000001, 4.9999999, -1, 7},
    {&R::CEdgeThreshold, 0.0000001, 4.9999999, -1, 7},
    {&R::CDisparityThreshold, 0.0000001, 4.9999999, -1, 7},
};
// Runs parallel to kThresholdFields: the edit at index k is checked against and stored in the
// field at index k.
constexpr int kThresholdEdits[5] = {1080, 1082, 1085, 1018, 1022};

// copyPicture: the picture beside "copy image" (GTK menus have no check-mark pictures; an item's own
// picture shows in the same place).
wxMenu* BuildMenu(const std::vector<MenuNode>& items, const wxBitmap& copyPicture) {
    // The caller owns the returned menu. A submenu passes to its parent on appending, so deleting
    // the outermost menu frees the whole tree.
    auto* menu = new wxMenu;
    for (const MenuNode& item : items) {
        if (item.kind == MenuNode::Kind::Separator) {
            menu->AppendSeparator();
        } else if (item.kind == MenuNode::Kind::Popup) {
            menu->AppendSubMenu(BuildMenu(item.children, copyPicture), wxString::FromUTF8(item.text));
        } else {
            // The wx id comes from MenuItemOf, the same mapping the constructor uses to bind the
            // copy commands. An entry whose command has no such binding shows but does nothing
            // here.
            auto* entry =
                new wxMenuItem(menu, CMuraDialog::MenuItemOf(item.command), wxString::FromUTF8(item.text));
            AppendWithPicture(*menu, entry,
                              item.command == CMuraDialog::kCopyImage ? copyPicture : wxNullBitmap);
        }
    }
    return menu;
}

// Renders the loaded data as gray and copies it into a wxImage. One byte of each three-byte pixel
// is enough, as it is written to red, green and blue alike. An empty bitmap gives an invalid
// image.
wxImage GrayPicture(const DataFile& data) {
    CMyDibSection dib;
    RenderLuminanceGrayBitmap(DataRecord::kPlaneEdge, data.xyz.data(), &dib);
    if (dib.Width() <= 0 || dib.Height() <= 0) return {};
    wxImage image(dib.Width(), dib.Height(), false);
    unsigned char* out = image.GetData();
    for (int y = 0; y < dib.Height(); ++y) {
        // The address is asked for again on each row because bitmap rows may be padded, while the
        // wxImage buffer runs on without gaps.
        const std::uint8_t* p = dib.GetPixelAddress(y, 0);
        for (int x = 0; x < dib.Width(); ++x, p += 3, out += 3)
            out[0] = out[1] = out[2] = p[1];
    }
    return image;
}

} // namespace

// The order of the body matters: the controls must exist before the grids are filled, and both
// before the layout measures buttons and grid rows. The size handler is bound last, so the first
// layout does not set it off.
CMuraDialog::CMuraDialog(wxWindow* parent, std::vector<std::string>& paths, MuraDialogServices services,
                         UserMessages& messages)
    : ZyDialog(parent, wxID_ANY,
               wxString::FromUTF8(std::string(TextPlaceholder<res::IDS_MURA_TITLE>) + " Ver.1.00.0000"),
               wxSize(1240, kMinHeight), services.texts, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_callerPaths(paths), m_services(std::move(services)), m_messages(messages),
      m_list(std::vector<std::filesystem::path>(paths.begin(), paths.end())),
      m_data(std::make_unique<DataFile>()) {
    if (m_services.config) ReadMuraSettings(*m_services.config, m_settings);
    // An engine handed in by the services stays theirs. Otherwise one is acquired, and that call
    // has to be matched by a Release even when it returned null, which the destructor does.
    m_engine = m_services.engine != nullptr ? m_services.engine : MuraLibrary::Acquire();
    BuildControls();
    BuildResultGrids();
    LayoutMuraWindow(0);
    FitWorkArea();
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        if (m_layout) m_layout->LayoutControls();
        Refresh(false);
        event.Skip();
        // the frame's real size is known once the window manager has framed the window; a new size
        // asked for while the toolkit hands out this one would not hold
        if (IsShown() && !m_fitQueued) {
            // A drag of the border sends many size events. The flag lets one queued call stand for
            // them all, and it is cleared before FitWorkArea so that a size change made there can
            // queue the next.
            m_fitQueued = true;
            CallAfter([this] {
                m_fitQueued = false;
                FitWorkArea();
            });
        }
    });
    Bind(wxEVT_PAINT, &CMuraDialog::OnPaint, this);
    Bind(EVT_MURA_TRIM_CHANGED, [this](wxCommandEvent&) { OnTrimChanged(); });
    // Both mouse buttons lead to the same handler, so a right click also makes its view the active
    // one.
    Bind(EVT_MURA_VIEW_LBUTTONUP, [this](wxCommandEvent& e) { OnResultViewButtonUp(e.GetInt()); });
    Bind(EVT_MURA_VIEW_RBUTTONUP, [this](wxCommandEvent& e) { OnResultViewButtonUp(e.GetInt()); });
    Bind(wxEVT_CONTEXT_MENU, &CMuraDialog::OnContextMenu, this);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { CopyActiveImage(); }, MenuItemOf(kCopyImage));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { CopyValuesToClipboard(); }, MenuItemOf(kCopyValues));
    // Wraps a button's handler so that a click still arriving after EndModal, or while the
    // progress window runs its own loop, is dropped.
    auto on = [this](int id, auto handler) {
        Bind(
            wxEVT_BUTTON,
            [this, handler](wxCommandEvent&) {
                if (!m_ended && !m_evaluating) handler();
            },
            id);
    };
    on(kRecalculate, [this] { RunMuraEvaluation(); });
    on(kPrevious, [this] { OnPreviousData(); });
    on(kNext, [this] { OnNextData(); });
    on(kDetail, [this] { OnDetail(); });
    on(kDefault, [this] { OnDefault(); });
    on(kOpenSettings, [this] { OnOpenSettings(); });
    on(kSaveSettings, [this] { OnSaveSettings(); });
    for (int id : {kToolNone, kToolZoomIn, kToolZoomOut, kToolPan})
        on(id, [this, id] { SelectTool(id); });
    on(kToolFit, [this] { FitResultViews(); });
}

CMuraDialog::~CMuraDialog() {
    // Released under the same condition as it was acquired, null included, so that the library's
    // count of holders comes out even.
    if (m_services.engine == nullptr) MuraLibrary::Release(m_engine);
}

// Gives an empty string when there is no text source or it lacks the id, so callers need no check
// of their own.
std::string CMuraDialog::Text(int id) const {
    return m_services.texts ? m_services.texts->String(id).value_or(std::string()) : std::string();
}

void CMuraDialog::ShowError(int stringId, const std::string& path) {
    m_messages.Show(stringId, Text(stringId) + " - " + path, MessageIcon::Error);
}

// Creates the controls without positions and files them in m_placed by id. LayoutMuraWindow places
// them from that map, so a control left out of it gets neither a position nor an anchor.
void CMuraDialog::BuildControls() {
    auto place = [this](wxWindow* w) {
        m_placed[w->GetId()] = w;
        return w;
    };
    place(new wxStaticText(this, 1008, TextPlaceholder<res::IDS_LIST_TITLE>));
    m_name = new wxTextCtrl(this, kNameEdit, "", wxDefaultPosition, wxSize(160, 22), wxTE_READONLY);
    // a selection the user made in the title goes when the focus moves on, as in the edit boxes
    DropSelectionWhenLeft(*m_name);
    place(m_name);
    m_trimText = new wxStaticText(this, kTrimText, "");
    place(m_trimText);
    auto button = [&](int id, const char* caption) {
        CZyBTButton* b = AddButton(id, caption, wxDefaultPosition);
        m_buttons[id] = b;
        return place(b);
    };
    button(kRecalculate, TextPlaceholder<res::IDS_MURA_RECALCULATE>);
    button(kDetail, TextPlaceholder<res::IDS_MURA_DETAIL>);
    button(kDefault, TextPlaceholder<res::IDS_MURA_DEFAULT>);
    button(kPrevious, TextPlaceholder<res::IDS_MURA_PREVIOUS>);
    button(kNext, TextPlaceholder<res::IDS_MURA_NEXT>);
    for (const auto& [id, base] : {std::pair{kToolNone, 3112},
                                   {kToolZoomIn, 3136},
                                   {kToolZoomOut, 3140},
                                   {kToolFit, 3088},
                                   {kToolPan, 3104},
                                   {kOpenSettings, 3156},
                                   {kSaveSettings, 3164}}) {
        auto* b = new CZyBTButton(this, id);
        // A tool button uses four consecutive picture ids from its base, 3136 to 3139 for zoom in,
        // so bases must lie at least four apart.
        b->LoadImages(0, base + 1, base + 3, base + 2, base);
        m_buttons[id] = b;
        place(b);
    }
    const std::pair<int, int> tips[] = {
        {kToolNone, res::IDS_TIP_POINTER},      {kToolZoomIn, res::IDS_TIP_ZOOM_IN},
        {kToolZoomOut, res::IDS_TIP_ZOOM_OUT},  {kToolFit, res::IDS_TIP_ZOOM_100},
        {kToolPan, res::IDS_TIP_PAN},           {kOpenSettings, res::IDS_MURA_TIP_OPEN},
        {kSaveSettings, res::IDS_MURA_TIP_SAVE}};
    for (auto [id, text] : tips) {
        const auto tip = m_services.texts ? m_services.texts->String(text) : std::nullopt;
        if (!tip) break; // the remaining tips are skipped as well
        m_buttons[id]->SetToolTip(wxString::FromUTF8(*tip));
    }
    // Nothing is zoomed yet. UpdateZoomButtons enables these once the leading view shows a zoomed
    // picture.
    for (int id : {kToolZoomOut, kToolFit, kToolPan})
        m_buttons[id]->Disable();

    // Groups first, so that the controls inside them are drawn over them.
    for (const auto& [id, text] : {std::pair{1071, res::IDS_MURA_BRIGHTNESS},
                                   {1072, res::IDS_MURA_COLOR},
                                   {1073, res::IDS_MURA_LEDGE},
                                   {1074, res::IDS_MURA_BRIGHT},
                                   {1083, res::IDS_MURA_DARK},
                                   {1075, res::IDS_MURA_CEDGE},
                                   {1076, res::IDS_MURA_DISPARITY}})
        place(new CZyGroupBox(this, id, wxString::Format("{{%d}}", text)));
    for (const auto& [id, text] : {std::pair{1043, res::IDS_MURA_LEDGE},
                                   {1044, res::IDS_MURA_UNEVEN_L},
                                   {1086, res::IDS_MURA_CEDGE},
                                   {1051, res::IDS_MURA_UNEVEN_C},
                                   {1079, res::IDS_MURA_LEDGE_THRESHOLD},
                                   {1081, res::IDS_MURA_BRIGHT_THRESHOLD},
                                   {1084, res::IDS_MURA_DARK_THRESHOLD},
                                   {1087, res::IDS_MURA_CEDGE_THRESHOLD},
                                   {1088, res::IDS_MURA_DISPARITY_THRESHOLD}})
        place(new wxStaticText(this, id, wxString::Format("{{%d}}", text)));
    for (int k = 0; k < 5; ++k) {
        ZyEditBox* edit =
            MuraNumberEdits::MakeEdit(this, kThresholdEdits[k], wxDefaultPosition, wxSize(75, 22), -1);
        m_thresholds.Add(edit, kThresholdFields[k]);
        place(edit);
    }
    // Index k ties together the frame id, the kind in kViewKinds and the position in m_views. The
    // kinds are not indexes: view 2 has kind 6, so a kind has to be looked up before it is used on
    // m_views.
    const int frames[5] = {1010, 1077, 1078, 1089, 1090};
    for (int k = 0; k < 5; ++k) {
        m_views[k] = new CMuraImageView(this, frames[k], kViewKinds[k], m_services.drawing);
        place(m_views[k]);
    }
    CMuraImageView* data = m_views[0];
    data->State().m_keyboardOverride = -1;
    data->State().m_overridesDisabled = 1;
    data->m_trimRectShown = true;
    // the default trim is the whole image: its outline lies along the view's edge
    data->m_focusOnBand = true;
    // The data view keeps this tool for good: the loops that change tools start at view 1.
    data->SetToolMode(CMuraImageView::kTrimTool);
    for (int k = 1; k < 5; ++k)
        m_views[k]->SetToolMode(-1);
    for (int id : kGridIds) {
        // a name or value that does not fit shows whole as the pointer's tool tip
        auto* grid = new CustomPropertyGridCtrl(this, id, wxDefaultPosition, wxDefaultSize,
                                                wxPG_DEFAULT_STYLE | wxPG_HIDE_MARGIN | wxPG_TOOLTIPS |
                                                    wxBORDER_SIMPLE);
        // With this style left on, the tool tip would show a property's help text instead of the
        // cut name or value.
        grid->SetExtraStyle(grid->GetExtraStyle() & ~wxPG_EX_HELP_AS_TOOLTIPS);
        grid->SetOwnLayout(true);
        grid->SetNameColumnPercent(NamePercent(id));
        grid->SetCaptionBackgroundColour(grid->GetCellBackgroundColour());
        // the grids only display: no row is ever selected or edited, and the keyboard passes them by
        grid->SetDisplayOnly(true);
        // A handler that does not call Skip ends the event here, so the grid never sees the click.
        grid->Bind(wxEVT_LEFT_DOWN, [](wxMouseEvent&) {});
        grid->Bind(wxEVT_LEFT_UP, [](wxMouseEvent&) {});
        grid->Bind(wxEVT_KEY_DOWN, [](wxKeyEvent& event) {
            // Tab is passed on so that the focus can leave the grid; other keys stop here.
            if (event.GetKeyCode() == WXK_TAB) event.Skip();
        });
        m_grids[id] = grid;
        place(grid);
    }
    AddOkCancel(TextPlaceholder<res::IDS_DIALOG_OK>, TextPlaceholder<res::IDS_CANCEL>);
    // AddOkCancel makes its buttons itself, so they are fetched by id to take part in the layout
    // and the tab order.
    place(FindWindow(kIdOk));
    place(FindWindow(kIdCancel));
    // Tab reads the window as it is laid out: the title and the tool row, Default at their right,
    // the data view with its buttons below it, the thresholds on the right, the bottom row.
    const int order[] = {kNameEdit,
                         kToolNone,
                         kToolZoomIn,
                         kToolZoomOut,
                         kToolFit,
                         kToolPan,
                         kOpenSettings,
                         kSaveSettings,
                         kDefault,
                         1010,
                         kRecalculate,
                         kDetail,
                         kThresholdEdits[0],
                         kThresholdEdits[1],
                         kThresholdEdits[2],
                         kThresholdEdits[3],
                         kThresholdEdits[4],
                         kPrevious,
                         kNext,
                         kIdOk,
                         kIdCancel};
    // Each control is moved behind its predecessor. An id listed here must have been placed above,
    // since the map gives null for an unknown one and the result is used at once.
    for (std::size_t i = 1; i < std::size(order); ++i)
        m_placed[order[i]]->MoveAfterInTabOrder(m_placed[order[i - 1]]);
}

// Looks the id up without operator[], which would add a null grid for an unknown id and upset the
// loops over m_grids.
CustomPropertyGridCtrl* CMuraDialog::Grid(int id) const {
    const auto it = m_grids.find(id);
    return it == m_grids.end() ? nullptr : it->second;
}

// An unknown grid and a row outside 0 to size - 1 both give an empty string.
std::string CMuraDialog::GridValue(int id, int row) const {
    const auto it = m_gridRows.find(id);
    if (it == m_gridRows.end() || row < 0 || row >= int(it->second.size())) return {};
    return it->second[std::size_t(row)]->GetValueAsString().utf8_string();
}

// Places every control for a client height: 0 takes the drawn height, a positive value the room a
// low screen leaves. It works from the outside in: button heights, then the window's size, then
// the left column, the right groups, the bottom row and at last the anchors. It may run again, so
// it must not rely on earlier positions.
void CMuraDialog::LayoutMuraWindow(int fitHeight) {
    auto at = [this](int id, int x, int y, int w, int h) {
        if (wxWindow* win = m_placed[id]) win->SetSize(x, y, w, h);
    };
    // The fixed layout is drawn for 96 dpi; a larger text resolution enlarges it alike.
    const int dpi = TextDpi(this);
    auto s = [dpi](int pixels) { return pixels * dpi / 96; };
    // The right width is summed from parts that are already scaled, so it matches the columns
    // placed later. At 120 dpi it is 4 x 218 + 5 x 10 = 922, while scaling 740 in one go would
    // give 925.
    const int side = s(kViewSide), column = s(kColumn), gap = s(kGap);
    const int rightWidth = 4 * column + 5 * gap;
    const int line = s(22);
    // captioned buttons as wide as their captions need, their row as high as the tallest of them
    int button = s(24);
    for (int id : {kRecalculate, kDetail, kDefault, kPrevious, kNext}) {
        CZyBTButton& b = *m_buttons[id];
        // The widths depend on the expanded captions, not on the placeholders, so they change with
        // the language. The tallest button then sets the height of all button rows.
        MuraContentFrame::SetCaptionWidth(b, Texts(), CaptionedButtonWidth(&b, Expanded(b.GetLabel()), 100));
        button = std::max(button, b.GetSize().y);
    }
    for (int id : {kIdOk, kIdCancel})
        if (wxWindow* b = FindWindow(id)) button = std::max(button, b->GetSize().y);
    // a captioned button at x, centred in a button row from y
    auto place = [&](int id, int x, int y) {
        const wxSize size = m_buttons[id]->GetSize();
        // A button 24 high in a row 30 high moves down by 3, which lines up the captions of a row.
        m_buttons[id]->Move(x, y + (button - size.y) / 2);
    };
    auto width = [&](int id) { return m_buttons[id]->GetSize().x; };
    // the grids show all their rows: the toolkit's row height, one line of border above and below
    const int rowHeight = m_grids.begin()->second->GetRowHeight();
    auto gridRows = [rowHeight](int rows) { return rows * rowHeight + 2; };
    const int gridHeight = gridRows(12);
    // Placed once at the window's first size, with the data frame square; the anchors keep them
    // in place when the window is resized.
    const int below = s(44) + gap + button + gap + gridHeight + gap + button;
    const int dataTop = s(56);
    // A screen too low for the drawn height gets the data square smaller, down to what the columns
    // hold (known from the first layout).
    const int H = fitHeight > 0 ? std::clamp(fitHeight, std::min(m_leastHeight, s(kMinHeight)), s(kMinHeight))
                                : s(kMinHeight);
    // What the height leaves for the data view, at least 100: with 358 below it, 738 - 48 - 358 -
    // 8 - 56 = 268. In H above, the inner min keeps the lower bound from passing the upper one,
    // which std::clamp does not allow.
    const int dataHeight = std::max(s(100), H - s(48) - below - gap - dataTop);
    // Widened until the data view is as wide as it is high: for a height of 268 this is 16 + 268 +
    // 8 + 740 + 24 = 1056. Below 1024 the minimum width wins and the view becomes wider than high.
    const int W = std::max(s(kMinWidth), s(16) + dataHeight + gap + rightWidth + s(24));
    // The minimum goes first: on a second, lower layout the old minimum would otherwise hold the
    // window at its former height.
    SetMinClientSize(wxSize(s(kMinWidth), H));
    SetClientSize(W, H);
    // Data column on the left: it grows with the window.
    const int x0 = W - s(24) - rightWidth;
    const int left = s(16);
    const int leftWidth = x0 - gap - left;
    at(1008, left, s(19), s(60), line);
    at(kNameEdit, s(84), s(16), s(160), line);
    int bx = s(252);
    for (int id : {kToolNone, kToolZoomIn, kToolZoomOut, kToolFit, kToolPan}) {
        const wxSize size = m_buttons[id]->GetSize();
        at(id, bx, s(12), size.x, size.y);
        bx += size.x + s(4);
    }
    bx += gap;
    for (int id : {kOpenSettings, kSaveSettings}) {
        const wxSize size = m_buttons[id]->GetSize();
        at(id, bx, s(8), size.x, size.y);
        bx += size.x + s(4);
    }
    place(kDefault, W - left - width(kDefault), s(16));
    at(1010, left, dataTop, leftWidth, dataHeight);
    int y = dataTop + dataHeight + gap;
    at(kTrimText, left, y, leftWidth, s(44));
    y += s(44) + gap;
    place(kRecalculate, left + leftWidth - width(kRecalculate), y);
    y += button + gap;
    at(1092, left, y, leftWidth, gridHeight);
    y += gridHeight + gap;
    place(kDetail, left + leftWidth - width(kDetail), y);

    // Result area on the right: keeps its distance from the right edge. The small groups hold a
    // threshold row and their grid, however high the font makes its rows.
    const int inset = s(8), inner = column - 2 * inset - 1;
    // Places one threshold group and returns its height, so that the caller can stack another
    // below it. The rows argument has to cover the rows MuraGridRows gives for that grid, or the
    // last ones are cut off.
    auto thresholdGroup = [&](int group, int label, int edit, int grid, int x, int y, int rows) {
        const int height = s(58) + gridRows(rows) + gap;
        at(group, x, y, column, height);
        at(label, x + inset, y + s(30), s(75), line);
        at(edit, x + inset + s(79), y + s(28), s(75), line);
        at(grid, x + inset, y + s(58), inner, gridRows(rows));
        return height;
    };
    const int caption = s(26);
    int gy = s(kRightTop);
    // The first pass lays out the brightness block and the second the colour block in the same
    // pattern. In each conditional pair the first id is for brightness.
    for (int group = 0; group < 2; ++group) {
        const bool l = group == 0;
        const int top = gy + caption;
        const int c0 = x0 + gap, c1 = c0 + column + gap, c2 = c1 + column + gap, c3 = c2 + column + gap;
        at(l ? 1043 : 1086, c0, top, column, line);
        at(l ? 1077 : 1089, c0, top + caption, side, side);
        // From here bottom and right are heights measured from top, not window positions. The
        // block's height comes from the tallest of its columns.
        int bottom =
            thresholdGroup(l ? 1073 : 1075, l ? 1079 : 1087, l ? 1080 : 1018, l ? 1094 : 1098, c1, top, 2);
        // uneven picture with its grid
        at(l ? 1044 : 1051, c2, top, column, line);
        at(l ? 1078 : 1090, c2, top + caption, side, side);
        at(l ? 1097 : 1100, c2 + inset, top + caption + side + s(6), inner, gridRows(1));
        bottom = std::max(bottom, caption + side + s(6) + gridRows(1));
        // bright and dark, or disparity
        int right = thresholdGroup(l ? 1074 : 1076, l ? 1081 : 1088, l ? 1082 : 1022, l ? 1095 : 1099, c3,
                                   top, l ? 3 : 2);
        // Brightness has a second group, dark, under the bright one. The colour block leaves this
        // space empty.
        if (l) right += gap + thresholdGroup(1083, 1084, 1085, 1096, c3, top + right + gap, 3);
        bottom = std::max(bottom, right);
        const int height = caption + bottom + gap;
        at(l ? 1071 : 1072, x0, gy, rightWidth, height);
        gy += height + gap;
    }
    // The lowest usable client height: either the left column with its data view at 100, or the
    // end of the right groups plus 40 for the bottom row. It is known only after a full layout, so
    // the first one has to use the drawn height.
    m_leastHeight = std::max(dataTop + s(100) + gap + below + s(48), gy + s(40));
    const int buttonsTop = H - s(32);
    place(kPrevious, s(8), buttonsTop);
    place(kNext, s(8) + width(kPrevious) + s(24), buttonsTop);
    MuraContentFrame::PlaceOkCancel(this, Texts(), W - s(8), s(24), buttonsTop + button / 2);
    for (const auto& [id, grid] : m_grids)
        grid->AdjustLayout();

    // Anchors: the data column grows with the window, the result area keeps its distance from the
    // right edge, the buttons at the bottom keep theirs from the bottom.
    m_layout = std::make_unique<DialogLayoutManager>(this);
    using L = DialogLayoutManager;
    // Controls without an entry are anchored to the right edge, so a new control in the left
    // column or the bottom row needs its own line here.
    const std::map<int, int> flags = {
        {1008, L::DLM_KEEP_LEFT},
        {kNameEdit, L::DLM_KEEP_LEFT},
        {1010, L::DLM_STRETCH_RIGHT_BOTTOM | L::DLM_STRETCH_BOTTOM},
        {kTrimText, L::DLM_STRETCH_RIGHT_BOTTOM | L::DLM_KEEP_BOTTOM},
        {1092, L::DLM_STRETCH_RIGHT_BOTTOM | L::DLM_KEEP_BOTTOM},
        {kRecalculate, L::DLM_KEEP_RIGHT | L::DLM_KEEP_BOTTOM},
        {kDetail, L::DLM_KEEP_RIGHT | L::DLM_KEEP_BOTTOM},
        {kPrevious, L::DLM_KEEP_LEFT | L::DLM_KEEP_BOTTOM},
        {kNext, L::DLM_KEEP_LEFT | L::DLM_KEEP_BOTTOM},
        {kIdOk, L::DLM_KEEP_RIGHT | L::DLM_KEEP_BOTTOM},
        {kIdCancel, L::DLM_KEEP_RIGHT | L::DLM_KEEP_BOTTOM},
    };
    for (const auto& [id, window] : m_placed) {
        if (window == nullptr) continue;
        const auto it = flags.find(id);
        // everything else lies right of the data column
        m_layout->AddControl(window, nullptr, it != flags.end() ? it->second : L::DLM_KEEP_RIGHT);
    }
}

// Lowers the window when the screen has less room than the layout took. The new layout changes the
// size and so queues this call again; m_fittedRoom stops the repetition, since the same room is
// not laid out twice.
void CMuraDialog::FitWorkArea() {
    // The drawn height at a large text resolution can pass a low screen's work area (1107 at 144 dpi
    // against 1080): laid out again as high as the work area allows. The frame's height counts only
    // once the window manager has framed the window: before it is shown the toolkit may know none
    // (a later opening reads 0), so this runs again when the framed size arrives.
    const wxRect work = WorkAreaOf(GetParent() != nullptr ? GetParent() : this);
    // The room is for the client area, so title bar and borders come off: a work area of 1080 with
    // 37 pixels of frame leaves 1043, which is below 1107 and asks for a new layout.
    const int room = work.height - (GetSize().y - GetClientSize().y);
    // already laid out for this room, or as low as the columns allow
    if (room >= GetClientSize().y || room == m_fittedRoom) return;
    m_fittedRoom = room;
    LayoutMuraWindow(room);
    // A lower window would keep its old top edge and could still reach past the screen, so it is
    // centred again. Before it is shown this is skipped.
    if (IsShown()) Move(CentredOnOwner(GetParent(), GetSize(), work));
}

void CMuraDialog::PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) {
    ZyDialog::PaintBackground(dc, offset, size);
    const wxSize client = GetClientSize();
    const int dpi = TextDpi(this);
    const int margin = 8 * dpi / 96;
    // The height leaves 8 pixels above and 40 below: at a client height of 738 the frame ends at
    // 698, and the bottom buttons start at 706.
    MuraContentFrame::Paint(
        dc, wxRect(wxPoint(margin, margin), wxSize(client.x - 2 * margin, client.y - 48 * dpi / 96)), offset);
}

void CMuraDialog::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    PaintBackground(dc, wxPoint(0, 0), GetClientSize());
}

// Fills the grids with labels and the texts for no results. It serves the first display and the
// clearing after a failed run alike, as both start from empty grids.
void CMuraDialog::BuildResultGrids() {
    for (const auto& [id, grid] : m_grids) {
        grid->Clear();
        grid->SetNameColumnPercent(NamePercent(id));
        std::vector<CustomPropertyGridProperty*>& shown = m_gridRows[id];
        // The grid has just deleted its old properties, so the pointers kept here must go in the
        // same step. The grid owns the new ones after Append; m_gridRows merely refers to them for
        // later updates.
        shown.clear();
        for (const MuraGridRow& row : MuraGridRows(id)) {
            auto* property = new CustomPropertyGridProperty(wxString::FromUTF8(Text(row.labelId)), wxPG_LABEL,
                                                            wxString::FromUTF8(MuraRowText(row, nullptr)));
            property->SetValueAlignment(CustomPropertyGridProperty::Right);
            grid->Append(property);
            grid->SetPropertyReadOnly(property);
            shown.push_back(property);
        }
        grid->AdjustLayout();
    }
}

// The largest share the names may take. The summary grid is wider, so 20 percent is enough there
// for its values.
int CMuraDialog::NamePercent(int gridId) {
    return gridId == 1092 ? 80 : 70;
}

// Moves the splitter so that the widest value fits. It measures the texts on display, so it has to
// run after the values are set.
void CMuraDialog::FitValueColumn(int gridId) {
    CustomPropertyGridCtrl* grid = m_grids[gridId];
    const int width = grid->GetClientSize().x;
    // Also keeps the division below from a width of zero.
    if (width <= 0) return;
    int widest = 0;
    for (const CustomPropertyGridProperty* row : m_gridRows[gridId])
        widest = std::max(widest, grid->GetTextExtent(row->GetValueAsString()).x);
    // the value's margins on both sides (the grid's value cells keep 3 pixels), the splitter line
    // and a pixel of air
    const int room = widest + 2 * 3 + 2;
    // With a width of 200 and a widest value of 62, room is 70 and the names get 65 percent. A
    // widest value of 32 would give 80, which is held at 70. Rounding down favours the value
    // column.
    const int percent = (width - room) * 100 / width;
    // the value column only ever widens; the names keep the rest (a cut one shows as a tool tip)
    grid->SetNameColumnPercent(std::clamp(percent, 20, NamePercent(gridId)));
}

// Writes the results into the rows already there instead of building the grids anew, then loads
// the pictures of the run from the output folder.
void CMuraDialog::ShowMuraResults() {
    for (const auto& [id, grid] : m_grids) {
        const auto& rows = MuraGridRows(id);
        const auto& shown = m_gridRows[id];
        // Row k of the table and property k on display belong together because BuildResultGrids
        // appended them in this order. The double bound guards against a grid that has fewer.
        for (std::size_t k = 0; k < rows.size() && k < shown.size(); ++k)
            shown[k]->SetValue(wxString::FromUTF8(MuraRowText(rows[k], &m_results)));
        FitValueColumn(id);
        grid->Refresh();
    }
    const std::filesystem::path output = m_services.workFolder / "output";
    // The order has to match views 1 to 4: L* edge, uneven L*, C* edge, uneven C*.
    const char* files[4] = {"L_Edge.bmp", "UnevenL.bmp", "C_Edge.bmp", "UnevenC.bmp"};
    for (int k = 0; k < 4; ++k)
        m_views[k + 1]->LoadBitmapFile((output / files[k]).string());
    // The uneven views alone carry markers: two points for L*, one for C*. A point of (-1,-1)
    // draws none.
    m_views[2]->m_markerA = {m_results.unevenLPointA.x, m_results.unevenLPointA.y};
    m_views[2]->m_markerB = {m_results.unevenLPointB.x, m_results.unevenLPointB.y};
    m_views[4]->m_markerA = {m_results.unevenCPoint.x, m_results.unevenCPoint.y};
}

// Returns the window to its state before a run, so that no value, picture or marker of another
// file or a failed run stays. The flag makes copied values come out as "-" too.
void CMuraDialog::ClearMuraResults() {
    m_hasResults = false;
    BuildResultGrids();
    for (int k = 1; k < 5; ++k)
        m_views[k]->ClearPicture();
    m_views[2]->m_markerA = m_views[2]->m_markerB = {-1, -1};
    m_views[4]->m_markerA = {-1, -1};
}

// Gives the result views the position and size of the leading one, then marks its visible part on
// the data view. The mapping uses m_lastRunTrim because the pictures belong to the last run; the
// trim in m_settings may have been moved since.
void CMuraDialog::SyncResultViews() {
    const int lead = MuraLeadingViewIndex(m_views[m_activeView]->m_imageKind);
    CMuraImageView* v = m_views[lead];
    const ImageViewState& from = v->State();
    for (int k = 1; k < 5; ++k) {
        if (k == lead) continue;
        ImageViewState& to = m_views[k]->State();
        const PixelRect r = from.m_imageRect;
        // The whole placement is copied, fractions included, so that the followers show the same
        // part as the leader and do not drift by rounding.
        to.SetDisplayRect(r.left, r.top, r.right, r.bottom);
        to.m_savedRect = from.m_savedRect;
        to.m_fracLeft = from.m_fracLeft;
        to.m_fracTop = from.m_fracTop;
        to.m_displayedWidth = from.m_displayedWidth;
        to.m_displayedHeight = from.m_displayedHeight;
        m_views[k]->Refresh(false);
    }
    // Without a result picture there is no part of it to mark on the data.
    m_views[0]->m_viewportRect = v->HasPicture()
                                     ? MapViewportIntoTrim(v->GetVisibleImageRect(), from.m_imageWidth,
                                                           from.m_imageHeight, m_lastRunTrim)
                                     : MuraTrimRect{};
    m_views[0]->Refresh(false);
}

void CMuraDialog::UpdateZoomButtons() {
    // The leading view decides for all, since the others follow its position. When the data view
    // is active, the L* edge view takes its place.
    CMuraImageView* v = m_views[MuraLeadingViewIndex(m_views[m_activeView]->m_imageKind)];
    const MuraZoomButtons b = MuraZoomButtonStates(v->HasPicture(), v->State().m_zoom);
    m_buttons[kToolZoomIn]->Enable(b.zoomIn);
    for (int id : {kToolZoomOut, kToolFit, kToolPan})
        m_buttons[id]->Enable(b.zoomOutFitPan);
}

void CMuraDialog::PressTool(int buttonId) {
    // The release comes first because it also sets m_pressedTool to 0; the other way round the new
    // choice would be lost.
    ReleaseToolButtons();
    m_pressedTool = buttonId;
    m_buttons[buttonId]->SetPressed(true);
}

// Lets go of all five tool buttons, so that PressTool leaves exactly one down.
void CMuraDialog::ReleaseToolButtons() {
    for (int id : {kToolNone, kToolZoomIn, kToolZoomOut, kToolFit, kToolPan})
        m_buttons[id]->SetPressed(false);
    m_pressedTool = 0;
}

void CMuraDialog::SelectTool(int buttonId) {
    // The fit button has no mode: it acts once and is handled by FitResultViews, so its id ends at
    // the check below.
    const std::map<int, int> modes = {{kToolNone, -1}, {kToolZoomIn, 0}, {kToolZoomOut, 1}, {kToolPan, 2}};
    const auto it = modes.find(buttonId);
    if (it == modes.end()) return;
    // Starts at 1 so that the data view keeps its trim tool whatever is chosen for the result
    // views.
    for (int k = 1; k < 5; ++k)
        m_views[k]->SetToolMode(it->second);
    PressTool(buttonId);
    UpdateZoomButtons();
}

void CMuraDialog::FitResultViews() {
    for (int k = 1; k < 5; ++k)
        m_views[k]->ResetZoom();
    // Runs after all zooms are reset, so that the leader's placement handed to the others is
    // already the fitted one.
    SyncResultViews();
    for (int id : {kToolZoomOut, kToolFit, kToolPan})
        m_buttons[id]->Disable();
    // Drops the zoom tool and, through UpdateZoomButtons, sets the zoom buttons once more from the
    // reset view.
    SelectTool(kToolNone);
}

void CMuraDialog::OnResultViewButtonUp(int imageKind) {
    // the views are rebuilt as the run's results arrive
    if (m_evaluating) return;
    // Translates the kind sent with the event into a view index, which the synchronisation and
    // CopyActiveImage need.
    for (int k = 0; k < 5; ++k)
        if (m_views[k]->m_imageKind == imageKind) m_activeView = k;
    SyncResultViews();
    UpdateZoomButtons();
    CMuraImageView* l = m_views[1];
    // View 1 can speak for the tool of all four, as tool modes are set on views 1 to 4 together.
    if (!MuraKeepsZoomTool(l->HasPicture(), l->State().m_zoom, l->State().m_toolMode)) {
        for (int k = 1; k < 5; ++k)
            m_views[k]->SetToolMode(-1);
        PressTool(kToolNone);
    }
}

bool CMuraDialog::TransferDataToWindow() {
    m_thresholds.Show(m_settings);
    return true;
}

bool CMuraDialog::TransferDataFromWindow() {
    // Called not just for OK but also before a run and before saving, so typed thresholds count
    // there too. A refused value gives false, and the callers then stop.
    return m_thresholds.Take(m_settings, m_messages);
}

void CMuraDialog::EndModal(int result) {
    // Set before the base class ends the loop, so that a click still waiting in the queue finds
    // the window closed for commands.
    m_ended = true;
    ZyDialog::EndModal(result);
}

// Shows the window and returns how it ended. With an empty list it warns and returns as cancelled
// without showing anything.
int CMuraDialog::Run() {
    m_ended = false;
    if (m_list.Paths().empty()) {
        m_messages.Show(res::IDS_MURA_NO_DATA, Text(res::IDS_MURA_NO_DATA), MessageIcon::Warning);
        return kIdCancel;
    }
    LoadMuraData();
    m_buttons[kPrevious]->Enable(m_list.CanGoBack());
    m_buttons[kNext]->Enable(m_list.CanGoForward());
    // Queued so that the options dialog opens over the visible window, once ShowModal below is
    // running. Calling it directly would show the dialog first, with no modal loop for EndModal to
    // end.
    CallAfter([this] {
        // ended before its loop came to this (Escape at once): the window is on its way to deletion,
        // and the options would go with it while they run
        if (!IsModal()) return;
        CMuraProcessingOptions options(this, m_settings, Texts(), m_messages);
        if (options.ShowModal() != kIdOk) {
            // Cancelling the options closes the whole window, not just the small dialog, and no
            // evaluation takes place.
            EndModal(kIdCancel);
            return;
        }
        // Just the three sizes are taken over, so the trim and other settings in m_settings stay
        // as they are.
        m_settings.OperationWidth = options.Settings().OperationWidth;
        m_settings.OperationHeight = options.Settings().OperationHeight;
        m_settings.OperationDistance = options.Settings().OperationDistance;
        RunMuraEvaluation();
    });
    const int result = ShowModal();
    // Settings reach the configuration on OK alone. After a cancel the changes made in this window
    // are dropped with it.
    if (result == kIdOk && m_services.config) {
        WriteMuraSettings(*m_services.config, m_settings);
        m_services.config->Flush();
    }
    return result;
}

bool CMuraDialog::LoadMuraData() {
    // Cleared before anything can fail, so that RunMuraEvaluation refuses to work on a file that
    // did not load.
    m_dataLoaded = false;
    if (m_list.Paths().empty()) {
        m_buttons[kRecalculate]->Disable();
        return false;
    }
    const std::filesystem::path path = m_list.Paths()[std::size_t(m_list.CurrentIndex())];
    m_name->ChangeValue(wxString::FromUTF8(path.filename().string()));
    // Load reports success as 1; any other result is treated as a failure.
    if (m_data->Load(path.string()) != 1) {
        // Never the previous file's data or results under this name.
        ShowError(res::IDS_FILE_UNREADABLE, path.string());
        m_views[0]->ClearPicture();
        ClearMuraResults();
        m_buttons[kRecalculate]->Disable();
        return false;
    }
    m_dataLoaded = true;
    // Without an engine the data can still be viewed and trimmed, but Recalculate stays off.
    m_buttons[kRecalculate]->Enable(m_engine != nullptr);
    m_views[0]->SetPicture(GrayPicture(*m_data));
    m_views[0]->SetImageSize(DataRecord::kPlaneEdge, DataRecord::kPlaneEdge);
    m_views[0]->SetTrimRect(ProposeMuraTrimForData(*m_data, m_services.reextract));
    // Called directly so that the proposed trim is in m_settings and in the label before a run can
    // start, without waiting for the user to move it.
    OnTrimChanged();
    return true;
}

// Copies the data view's trim into the settings, which is where a run and a saved file take it
// from. Code that sets the view's trim has to call this afterwards.
void CMuraDialog::OnTrimChanged() {
    const MuraTrimRect& t = m_views[0]->TrimRect();
    m_settings.TrimTop = t.top;
    m_settings.TrimBottom = t.bottom;
    m_settings.TrimLeft = t.left;
    m_settings.TrimRight = t.right;
    m_trimText->SetLabel(wxString::FromUTF8(MuraTrimText(t, Text(res::IDS_WIDTH), Text(res::IDS_HEIGHT))));
}

// Runs one evaluation of the loaded file with the current settings and shows its outcome. The
// steps that follow a button, the first display and a change of file all come through here, so the
// conditions for a run are checked in this one place.
void CMuraDialog::RunMuraEvaluation() {
    if (m_evaluating || m_list.Paths().empty() || !m_dataLoaded) return;
    // Without an evaluator nothing runs.
    if (m_engine == nullptr) {
        m_buttons[kRecalculate]->Disable();
        return;
    }
    if (!TransferDataFromWindow()) return;
    // Kept only after the thresholds passed: a refused value leaves the old pictures on display,
    // and their trim has to stay with them.
    m_lastRunTrim = {m_settings.TrimLeft, m_settings.TrimTop, m_settings.TrimRight, m_settings.TrimBottom};
    CMuraProgress::Job job;
    job.engine = m_engine;
    job.settings = m_settings;
    job.workFolder = m_services.workFolder;
    // The job gets its own copy of the three planes, which lie one after the other from Plane(0).
    // The worker thus does not depend on m_data while it runs.
    job.planes = std::make_shared<const std::vector<float>>(m_data->Plane(0),
                                                            m_data->Plane(0) + 3 * DataRecord::kPlaneValues);
    CMuraProgress progress(this, std::move(job), Texts(), m_messages);
    // The progress window handles events while it waits, so clicks and menus can still reach this
    // window. The flag makes their handlers return until the run is over.
    m_evaluating = true;
    const int outcome = progress.Run();
    m_evaluating = false;
    if (outcome == kIdOk) {
        m_results = progress.Outcome().results;
        m_hasResults = true;
        ShowMuraResults();
    } else {
        // Reached after a failed or cancelled run: results of an earlier one would no longer match
        // the settings.
        ClearMuraResults();
    }
    for (int k = 1; k < 5; ++k)
        m_views[k]->ResetZoom();
    m_buttons[kToolZoomIn]->Enable();
    for (int id : {kToolZoomOut, kToolFit, kToolPan})
        m_buttons[id]->Disable();
    // Ends in UpdateZoomButtons, which sets the four zoom buttons from the leading view again;
    // without a picture zoom in goes off here too.
    SelectTool(kToolNone);
    // Comes last, when pictures, zoom and m_lastRunTrim all belong to this run, so that the marked
    // part on the data view fits them.
    SyncResultViews();
}

void CMuraDialog::StepDone() {
    // The step may have dropped missing files, so the caller's own vector is rewritten to match
    // the list.
    m_callerPaths.clear();
    for (const auto& p : m_list.Paths())
        m_callerPaths.push_back(p.string());
    LoadMuraData();
    // Returns at once when the load failed or the list is empty, as m_dataLoaded is then false.
    RunMuraEvaluation();
    m_buttons[kPrevious]->Enable(m_list.CanGoBack());
    m_buttons[kNext]->Enable(m_list.CanGoForward());
}

void CMuraDialog::OnPreviousData() {
    if (m_evaluating) return;
    auto exists = [](const std::filesystem::path& p) {
        std::error_code ec;
        // The overload with an error code does not throw: a path that cannot be queried, such as
        // one on a lost drive, gives false and counts as missing.
        return std::filesystem::exists(p, ec);
    };
    auto missing = [this](const std::filesystem::path& p) { ShowError(res::IDS_FILE_MISSING, p.string()); };
    if (m_list.Previous(exists, missing)) StepDone();
}

void CMuraDialog::OnNextData() {
    if (m_evaluating) return;
    auto exists = [](const std::filesystem::path& p) {
        std::error_code ec;
        return std::filesystem::exists(p, ec);
    };
    auto missing = [this](const std::filesystem::path& p) { ShowError(res::IDS_FILE_MISSING, p.string()); };
    // As in OnPreviousData, the step itself reports missing files through the callback, and
    // loading starts only if it ends on an entry to be loaded.
    if (m_list.Next(exists, missing)) StepDone();
}

void CMuraDialog::OnDetail() {
    CMuraDetailDialog detail(this, m_settings, Texts(), m_messages);
    // Copies the dialog's own settings and leaves the trim and thresholds alone. Nothing is
    // evaluated here; the change shows at the next run.
    if (detail.ShowModal() == kIdOk) CopyMuraDetailSettings(detail.Settings(), m_settings);
}

void CMuraDialog::OnDefault() {
    RestoreMuraDefaults(m_settings);
    // The edits have to follow at once, since the next run or save reads the thresholds back from
    // them and would undo the restored ones.
    m_thresholds.Show(m_settings);
}

namespace {

// The open and save dialogs of ".mura" files: the proposed name, the filter of the language library
// (a plain one without it) and the extension added to a name typed without it.
std::string ChooseMuraSettingsFile(wxWindow* owner, bool save, const std::string& filter) {
    // A usable filter is a pair of description and pattern separated by "|", so a text without
    // that sign, the empty one included, is replaced.
    const wxString usable =
        wxString::FromUTF8(filter).Contains("|") ? wxString::FromUTF8(filter) : wxString("*.mura|*.mura");
    FileChooser::Request request;
    request.mode = save ? FileChooser::Mode::Save : FileChooser::Mode::Open;
    request.owner = owner;
    request.name = "MuraSettings.mura";
    request.filter = usable;
    request.extension = "mura";
    request.extensionAlways = true;
    // A cancelled dialog gives an empty path, which both callers take as the sign to do nothing.
    return FileChooser::ChooseOne(request).value_or(std::string());
}

std::string WithMuraExtension(std::string path) {
    // The comparison ignores case: "a.MURA" stays, "a.txt" becomes "a.txt.mura". An empty path
    // stays empty, so a cancelled choice is still recognised after this call.
    if (!path.empty() && !wxString::FromUTF8(path).Lower().EndsWith(".mura")) path += ".mura";
    return path;
}

} // namespace

void CMuraDialog::OnOpenSettings() {
    const std::string filter = Text(res::IDS_MURA_FILE_FILTER);
    const std::string path = m_services.chooseSettingsFile ? m_services.chooseSettingsFile(false, filter)
                                                           : ChooseMuraSettingsFile(this, false, filter);
    if (path.empty()) return;
    // Read into a copy, so a file that cannot be read or used leaves the current settings, edits
    // and trim untouched.
    MuraSettingsRecord loaded = m_settings;
    if (LoadMuraSettingsFile(path, loaded) != 0 || !MuraFileSettingsUsable(loaded)) {
        ShowError(res::IDS_FILE_UNREADABLE, path);
        return;
    }
    // The whole record, trim included: the file's trim becomes the data view's (the next run uses it).
    m_settings = loaded;
    // The edits must show the loaded thresholds, because the next run takes them from there and
    // would otherwise bring back the old ones.
    m_thresholds.Show(m_settings);
    m_views[0]->SetTrimRect({loaded.TrimLeft, loaded.TrimTop, loaded.TrimRight, loaded.TrimBottom});
    OnTrimChanged();
}

void CMuraDialog::OnSaveSettings() {
    // Takes over typed thresholds first, so the file holds what is on display. A refused value
    // ends the command before a file is chosen.
    if (!TransferDataFromWindow()) return;
    const std::string filter = Text(res::IDS_MURA_FILE_FILTER);
    const std::string chosen = m_services.chooseSettingsFile ? m_services.chooseSettingsFile(true, filter)
                                                             : ChooseMuraSettingsFile(this, true, filter);
    // Applied to a path from the services' chooser as well, which may come without the extension.
    const std::string path = WithMuraExtension(chosen);
    if (path.empty()) return;
    std::string error;
    // Receives the system's reason when there is one. A failure without it is reported as a
    // general I/O error.
    std::error_code writeError;
    // the file and the system's reason
    if (SaveMuraSettingsFile(path, m_settings, &error, &writeError) != 0)
        ShowFileWriteFailure(m_messages, path,
                             writeError ? writeError : std::make_error_code(std::errc::io_error));
}

void CMuraDialog::OnContextMenu(wxContextMenuEvent& event) {
    if (m_evaluating) return;
    // With Shift and Control both held no menu opens.
    if (wxGetKeyState(WXK_SHIFT) && wxGetKeyState(WXK_CONTROL)) return;
    // from the keyboard: the view or grid that has it
    const wxPoint screen = ContextMenuScreenPoint(*this, event);
    int menuId = 0;
    for (int k = 0; k < 5 && menuId == 0; ++k)
        if (m_views[k]->GetScreenRect().Contains(screen)) {
            // The view under the pointer becomes the active one, since CopyActiveImage copies by
            // this index and not by position.
            m_activeView = k;
            menuId = res::IDR_POPUP_MURA_IMAGE;
        }
    // Of the grids, the summary alone has a menu, matching the copy command, which covers its rows
    // only.
    if (menuId == 0 && m_grids[1092]->GetScreenRect().Contains(screen)) menuId = res::IDR_POPUP_MURA_VALUES;
    if (menuId == 0) return;
    // PopupMenu does not take the menu over, so the pointer deletes it after the choice was made.
    std::unique_ptr<wxMenu> menu(BuildContextMenu(menuId));
    if (menu) PopupMenu(menu.get(), ScreenToClient(screen));
}

// Builds the menu for an id from its description and passes ownership to the caller. It gives null
// when there is no menu source or nothing is described under the id, and the caller then shows
// none.
wxMenu* CMuraDialog::BuildContextMenu(int menuId) {
    if (!m_services.menus) return nullptr;
    const auto description = m_services.menus(menuId);
    if (!description || description->empty()) return nullptr;
    // Made at the first menu and kept for later ones. If the picture does not load, the menu
    // appears without it and the next one tries again.
    if (!m_copyPicture.IsOk()) {
        // shrunk to a smaller menu check mark; a larger one leaves it as drawn
        wxImage image;
        LoadPngResource(image, 3320, false);
        const wxSize mark = wxRendererNative::Get().GetCheckMarkSize(this);
        if (image.IsOk() && mark.x > 0 && mark.y > 0 && mark.x < 16)
            image.Rescale(mark.x, mark.y, wxIMAGE_QUALITY_HIGH);
        if (image.IsOk()) m_copyPicture = wxBitmap(image);
    }
    // The description's first entry is a container; the items to show are its children.
    return BuildMenu(description->front().children, m_copyPicture);
}

void CMuraDialog::CopyValuesToClipboard() {
    // Without results the text is still built, with "-" in place of the values, so the labels can
    // be copied at any time outside a run.
    const std::string text =
        MuraSummaryCopyText(m_hasResults ? &m_results : nullptr, [this](int id) { return Text(id); });
    // Another program may hold the clipboard. Then nothing is copied and its content stays as it
    // was.
    if (!wxTheClipboard->Open()) return;
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
    wxTheClipboard->Close();
}

// Copies the view last clicked or last used for a context menu; before either, the choice is
// m_activeView's starting value.
bool CMuraDialog::CopyActiveImage() {
    return m_views[m_activeView]->CopyImageToClipboard();
}

} // namespace zy
