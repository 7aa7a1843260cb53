/*
 * Runs the condition page on which measuring spots are drawn, laid out as a grid, copied, deleted
 * and listed. The condition holds the spots, the view's SpotEditor holds which of them are
 * selected, and the list mirrors both, row i standing for spot i. Edits in the view arrive as
 * notifications, and edits from buttons, keys or dialogs as commands; both end by rebuilding the
 * list and flagging the condition as changed. Selection travels both ways between view and list,
 * so code that sets it raises a flag meanwhile. While the layout is a grid, drawing, undo, delete,
 * copy and paste are off.
 */
#include "app/spot/window/SpotSetting.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyButton.h"
#include "app/controls/MyFreezableListCtrl.h"
#include "app/controls/TextSource.h"
#include "app/controls/ZyDialog.h"
#include "app/core/SpotLayoutInstance.h"
#include "app/core/UserMessages.h"
#include "app/spot/EvalRangeSpotLibrary.h"
#include "app/spot/SpotStatusLine.h"
#include "app/spot/window/ConditionPageParts.h"
#include "app/spot/window/NewLayout.h"
#include "app/spot/window/NewOption.h"
#include "app/spot/window/SpotImageView.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>

namespace zy {

namespace {

// The least height of the status line; LayoutPage takes more when the font needs it.
constexpr int kStatusHeight = 24;

constexpr ToolButtonDef kTools[] = {
    {SpotSetting::kSelect, false, res::IDS_TIP_EDIT_SPOTS, 3113, 3115, 3114, 3112},
    {SpotSetting::kGrid, true, res::IDS_TIP_GRID, 3097, 3099, 3098, 3096},
    {SpotSetting::kPicture, false, res::IDS_TIP_SWITCH_PICTURE, 3013, 3015, 3014, 3012},
    {SpotSetting::kCross, false, res::IDS_TIP_CENTRE_CROSS, 61347, 61348, 61349, 61350},
    {SpotSetting::kZoomIn, true, res::IDS_TIP_ZOOM_IN, 3137, 3139, 3138, 3136},
    {SpotSetting::kZoomOut, false, res::IDS_TIP_ZOOM_OUT, 3141, 3143, 3142, 3140},
    {SpotSetting::kZoomReset, false, res::IDS_TIP_ZOOM_100, 3089, 3091, 3090, 3088},
    {SpotSetting::kPan, false, res::IDS_TIP_PAN, 3105, 3107, 3106, 3104},
    {SpotSetting::kCircle, true, res::IDS_TIP_DRAW_CIRCLE, 3037, 3039, 3038, 3036},
    {SpotSetting::kRectangle, false, res::IDS_TIP_DRAW_RECTANGLE, 3041, 3043, 3042, 3040},
    {SpotSetting::kPolygon, false, res::IDS_TIP_DRAW_POLYGON, 3045, 3047, 3046, 3044},
    {SpotSetting::kUndo, false, res::IDS_TIP_UNDO, 3129, 3131, 3130, 3128},
    {SpotSetting::kDelete, true, res::IDS_TIP_DELETE_SELECTED, 3061, 3063, 3062, 3060},
    {SpotSetting::kLayout, true, res::IDS_TIP_GRID_LAYOUT, 3121, 3123, 3122, 3120},
};

// The order is that of the list columns: RefreshList fills column 1 with left, 2 with top, 3 with
// right and 4 with bottom, so a title moved here needs the same move there.
constexpr int kTitleIds[5] = {res::IDS_MARK_COL_NUMBER, res::IDS_COORD_LEFT, res::IDS_COORD_TOP,
                              res::IDS_COORD_RIGHT, res::IDS_COORD_BOTTOM};

// OnToolButton has no case for these ids; the base class is given them here together with the mode
// that counts as selecting.
constexpr ConditionImagePage::PictureTools kPictureTools{
    SpotSetting::kSelect,  SpotSetting::kGrid,      SpotSetting::kPicture, SpotSetting::kZoomIn,
    SpotSetting::kZoomOut, SpotSetting::kZoomReset, SpotSetting::kPan,     TOOL_EDIT_SPOTS};

// Adds a half and cuts the fraction, so positive halves go up: 12.5 becomes 13 and 12.4 becomes
// 12.
wxString Coordinate(float value) {
    return wxString::Format("%d", int(std::trunc(value + 0.5f)));
}

} // namespace

// m_state works on the base class's m_condition, which exists by the time the members are
// initialised. Build comes last because it already asks m_state whether the layout is a grid.
SpotSetting::SpotSetting(wxWindow* parent, ConditionPageBindings bindings, UserMessages& messages)
    : ConditionImagePage(parent, kIdPage, std::move(bindings), messages, ConditionClipboard::Kind::Spots,
                         kPictureTools),
      m_state(m_condition) {
    Build();
}

SpotSetting::~SpotSetting() = default;

wxString SpotSetting::StatusText() const {
    return m_status->GetLabel();
}

// Creates the controls first and fills them afterwards: RefreshList, ClearValues and LayoutPage at
// the end use the view, the list, the status line and both buttons, so none of them can move up.
void SpotSetting::Build() {
    BuildTools(kTools);

    m_view = new SpotImageView(this, kIdView, m_b.drawing);
    m_view->SetImageSize(m_b.imageSize);
    m_view->m_dpi = std::max(96, GetDPI().y);
    m_view->m_rulers = true;
    SpotEditor& spots = m_view->Spots();
    spots.SetCondition(&m_condition);
    // Only message 161 goes through Format, with the maximum as its argument. The other texts are
    // shown as they are, so a percent sign in them can't be taken for a placeholder. An id without
    // text shows an empty message.
    m_view->onMessage = [this](int id, int maximum) {
        std::string text = m_messages.Text(id).value_or("");
        if (id == 161) text = wxString::Format(wxString::FromUTF8(text), maximum).utf8_string();
        m_messages.Show(id, text, MessageIcon::Error);
    };
    // Without display items the editor keeps its own starting values. The three sizes are the ones
    // OnNewShape writes back, and preferenceWord3 is the one the cross button writes back.
    if (const DisplayItemLists* items = m_b.displayItems) {
        spots.m_createAtCentre = items->preferenceWord4;
        spots.m_newCircleDiameter = items->preferenceValue1;
        spots.m_newRectWidth = items->preferenceValue2;
        spots.m_newRectHeight = items->preferenceValue3;
        spots.m_showCircleCross = items->preferenceWord3 == 1 ? 1 : 0;
        m_view->m_grid = items->preferenceWord1 == 1;
    }
    m_view->SetToolMode(TOOL_EDIT_SPOTS);
    m_view->SetImage(PagePicture(m_b));

    // both buttons wide enough for the longer caption in every language
    const int dpi = std::max(96, GetDPI().y);
    // The 120 pixels are meant for 96 dpi and grow with the resolution: at 144 dpi the lower limit
    // is 180.
    const int buttonWidth = std::max({GetTextExtent(Text(res::IDS_NEW_LAYOUT_BUTTON)).x + 32,
                                      GetTextExtent(Text(res::IDS_NEW_SHAPE_BUTTON)).x + 32, 120 * dpi / 96});
    m_newLayout = new CZyBTButton(this, kIdNewLayout, Text(res::IDS_NEW_LAYOUT_BUTTON), wxDefaultPosition,
                                  wxSize(buttonWidth, 24));
    m_newShape = new CZyBTButton(this, kIdNewShape, Text(res::IDS_NEW_SHAPE_BUTTON), wxDefaultPosition,
                                 wxSize(buttonWidth, 24));
    // Both buttons enter through Command with their own id, the same way in as the shortcuts of
    // OnCharHook.
    for (CZyBTButton* button : {m_newLayout, m_newShape}) {
        button->LoadImages(1, 3271, 3272, 3273, 3274);
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { Command(event.GetId()); });
    }
    m_listTitle = new wxStaticText(this, kIdListTitle, Text(res::IDS_SPOT_LIST_TITLE));
    m_status = new wxStaticText(this, kIdStatus, wxString());
    for (wxWindow* label : {static_cast<wxWindow*>(m_listTitle), static_cast<wxWindow*>(m_status)})
        label->SetBackgroundColour(*wxWHITE);
    auto* list = new MyFreezableListCtrl(this, kIdList);
    list->SubclassHeader();
    for (int c = 0; c < 5; ++c)
        list->InsertColumn(c, Text(kTitleIds[c]), 40, wxALIGN_RIGHT);
    AttachViewAndList(m_view, list);

    m_view->Bind(EVT_EDIT_VIEW_NOTIFY, &SpotSetting::OnViewNotify, this);
    BindListSelection([this] { SelectionFromList(); }, [this] { SelectionFromView(); });
    Bind(wxEVT_CHAR_HOOK, &SpotSetting::OnCharHook, this);
    // A polygon still being drawn is dropped when the page is hidden, so it isn't found half
    // finished when the page comes back.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (!event.IsShown()) m_view->Spots().CancelPolygon();
    });

    UpdateZoomButtons();
    UpdateLayoutButtons();
    UpdateToolButtons();
    RefreshList();
    ClearValues();
    LayoutPage();
    // A paste takes only spots copied while this dialog is open.
    m_clipboard->ClearOnOpen();
}

// Places the status line under the picture and stacks the two buttons, the list title and the list
// in the column to the right of it. Sizes are taken from the controls' best sizes each time, so a
// larger font moves everything below it down.
void SpotSetting::LayoutPage() {
    const int statusHeight = std::max(kStatusHeight, m_status->GetBestSize().y + 6);
    // wide enough for five columns of four digits or their titles at the font in use
    const auto [left, rightWidth, bottom] = PlaceView(kTitleIds, 16, statusHeight);
    // the status line under the picture
    m_status->SetSize(kGap + 4, bottom + (statusHeight - m_status->GetBestSize().y) / 2, left - 2 * kGap - 4,
                      -1);
    // the buttons as high as their pictures (taller for a larger font), 8 pixels apart
    const int buttonWidth = m_newLayout->GetSize().x;
    const int buttonHeight = std::max(24, m_newLayout->DrawHeight());
    // The pitch runs from the top of one button to the top of the next: a height of 24 gives 32, a
    // height of 30 gives 38.
    const int pitch = std::max(32, buttonHeight + 8);
    m_newLayout->SetSize(left + rightWidth - buttonWidth, m_viewTop, buttonWidth, buttonHeight);
    m_newShape->SetSize(left + rightWidth - buttonWidth, m_viewTop + pitch, buttonWidth, buttonHeight);
    // With buttons 24 high the title starts 32 + 24 + 16 = 72 pixels below the top of the view.
    int y = m_viewTop + pitch + buttonHeight + 16;
    m_listTitle->SetSize(left, y, rightWidth, -1);
    y += m_listTitle->GetBestSize().y + 4;
    // The list takes what is left down to the bottom of the picture, yet at least 40 pixels when
    // the space runs out.
    m_list->SetSize(left, y, rightWidth, std::max(40, bottom - y));
    // Read after SetSize, as the client width depends on the new size. The division drops the
    // remainder: 203 pixels give five columns of 40 and leave 3 free.
    const int listWidth = m_list->GetClientSize().x;
    for (int c = 0; c < 5; ++c)
        m_list->SetColumnWidth(c, std::max(10, listWidth / 5));
    FinishLayout();
}

// Only ever sets the flag; resetting it is up to its owner. Changes of selection, tool or display
// preferences don't come here, since they leave the condition as it is.
void SpotSetting::MarkChanged() {
    if (m_b.conditionChanged != nullptr) *m_b.conditionChanged = 1;
}

// For a grid this switches the drawing tools and Undo off, but it never switches them on again.
// RefreshList does that, which is why each caller runs it, directly or through
// RefreshListAndValues, after this.
void SpotSetting::UpdateLayoutButtons() {
    const bool grid = m_state.IsGrid();
    Tool(kLayout)->SetPressed(grid);
    if (grid)
        for (int id : {kCircle, kRectangle, kPolygon, kUndo})
            Tool(id)->Enable(false);
}

// Pressed states are read from the view's mode and the editor, not from the last click, so they
// are right as well when code has changed the tool.
void SpotSetting::UpdateToolButtons() {
    ShowPictureToolStates();
    const int tool = m_view->State().m_toolMode;
    Tool(kCircle)->SetPressed(tool == TOOL_CIRCLE);
    Tool(kRectangle)->SetPressed(tool == TOOL_RECTANGLE);
    Tool(kPolygon)->SetPressed(tool == TOOL_POLYGON);
    Tool(kCross)->SetPressed(m_view->Spots().m_showCircleCross != 0);
}

// Asks for the current mode first, so that selecting one spot after another doesn't set the same
// tool each time.
void SpotSetting::ToSelectTool() {
    if (m_view->State().m_toolMode != TOOL_EDIT_SPOTS) SetTool(TOOL_EDIT_SPOTS);
}

// Rebuilds the rows from the condition and the selected state of each row from the editor, so the
// editor's selection must be right before the call. Values in the status line and m_shownSpot are
// left alone; RefreshListAndValues looks after those.
void SpotSetting::RefreshList() {
    const auto& ranges = m_condition.rangeDef.ranges;
    // Spots are listed as they lie in the first range. With no range, 0 to 979 stands in, the same
    // area as the 980 by 980 that OnNewLayout uses, as a range includes its last pixel.
    const tagEvalRangeRect first = ranges.empty() ? tagEvalRangeRect{0, 0, 979, 979} : ranges[0];
    SpotLayoutInstance instance(&m_condition.spotLayout, first);
    const int n = instance.GetSpotCount();
    const bool canDraw = !m_state.IsGrid() && n < m_state.MaxSpotCount();
    for (int id : {kCircle, kRectangle, kPolygon})
        Tool(id)->Enable(canDraw);
    instance.FitSpotsToArea();
    const SpotEditor& editor = m_view->Spots();
    // Marks the selection changes below as made by code, not by the user. It is cleared at the end
    // without regard to its earlier value, so such sections must not be nested.
    m_settingListSelection = true;
    m_list->BeginBatch();
    for (int i = 0; i < n; ++i) {
        if (i >= m_list->GetItemCount()) m_list->InsertItem(i, wxString());
        m_list->SetItemText(i, 0, wxString::Format("%d", i + 1));
        const tagSpotData_define* spot = instance.GetSpot(i);
        // Four numbers can't describe a polygon, so it gets dashes. The test for empty vertices
        // also keeps front() and back() below from being called on an empty vector.
        const bool polygon =
            spot == nullptr || spot->shape == tagSpotData_define::Polygon || spot->vertices.empty();
        for (int c = 1; c < 5; ++c) {
            if (polygon) {
                m_list->SetItemText(i, c, "-");
                continue;
            }
            // Columns 1 and 2 take the first vertex, 3 and 4 the last; odd columns show x and even
            // ones y. Column 3 is thus the x of the last vertex, the right edge.
            const tagPoint& p = c <= 2 ? spot->vertices.front() : spot->vertices.back();
            m_list->SetItemText(i, c, Coordinate(c % 2 == 1 ? p.x : p.y));
        }
        m_list->SelectItem(i, editor.IsSpotSelected(i));
    }
    // Rows were reused from the top, so what is too many stands at the end: with 5 rows and 3
    // spots, rows 4 and 3 go.
    while (m_list->GetItemCount() > n)
        m_list->DeleteItem(m_list->GetItemCount() - 1);
    m_list->EndBatch();
    m_settingListSelection = false;
    // Delete is only switched off here. Whether it may be on depends on the selection, which
    // RefreshListAndValues and SelectionFromList judge.
    if (n == 0 || m_state.IsGrid()) Tool(kDelete)->Enable(false);
    Tool(kUndo)->Enable(!m_state.IsGrid() && !editor.SpotHistory().Empty());
}

// The call to use after the spots themselves may have changed; RefreshList alone would leave the
// values of an earlier spot in the status line.
void SpotSetting::RefreshListAndValues() {
    RefreshList();
    // The rows may stand for other spots now (a new layout, an undo, another first range): the
    // values shown are those of the spot the one selected row holds now, or none.
    const std::vector<int> rows = m_list->GetSelectedItems();
    // The values are computed again even if the row number is the same as before, because after an
    // undo row 2 may hold another spot. SelectionFromList would skip it in that case.
    m_shownSpot = -1;
    if (rows.size() == 1) {
        ShowValues(rows.front());
        m_shownSpot = rows.front();
    } else {
        ShowStatus(nullptr);
    }
    Tool(kDelete)->Enable(!m_state.IsGrid() && !rows.empty());
}

// Handles a spot just drawn in the view: completes the settings records, leaves the drawing tool
// if the limit is reached, clears the selection and lists the spot. The tool stays active below
// the limit, so several spots can be drawn in a row.
void SpotSetting::SpotAdded() {
    SpotEditor& editor = m_view->Spots();
    const int n = editor.SpotCount();
    // every range gets a default settings record for the new spot
    for (auto& list : m_condition.advancedSettings)
        while (int(list.spots.size()) < n)
            list.spots.push_back(tagSpotAdvanceSettingSpot_define{});
    // The limit counts the new spot too: with a maximum of 30, the thirtieth ends drawing and
    // disables the three tools.
    const bool full = m_state.IsGrid() || n >= m_state.MaxSpotCount();
    if (full) {
        const int tool = m_view->State().m_toolMode;
        if (tool == TOOL_CIRCLE || tool == TOOL_RECTANGLE || tool == TOOL_POLYGON) SetTool(TOOL_EDIT_SPOTS);
    }
    for (int id : {kCircle, kRectangle, kPolygon})
        Tool(id)->Enable(!full);
    // Nothing stays chosen: no row, no spot in the view, no values of an earlier spot, no Delete.
    for (int i = editor.SpotCount() - 1; i >= 0; --i)
        if (editor.IsSpotSelected(i)) editor.DeselectSpot(i);
    SetListSelection({});
    ShowStatus(nullptr);
    m_shownSpot = -1;
    // Has to follow the deselection above, since it copies the selected state of each row from the
    // editor and would otherwise mark the row again.
    RefreshList();
    Tool(kDelete)->Enable(false);
    if (m_list->GetItemCount() > 0) m_list->MakeCellVisible(m_list->GetItemCount() - 1, 0);
    MarkChanged();
}

// Makes exactly the given rows selected and touches only those whose state differs. The first
// entry is scrolled into view, so it must be an existing row; an empty vector clears the
// selection.
void SpotSetting::SetListSelection(const std::vector<int>& rows) {
    m_settingListSelection = true;
    for (int i = 0; i < m_list->GetItemCount(); ++i) {
        const bool selected = std::find(rows.begin(), rows.end(), i) != rows.end();
        if (m_list->IsItemSelected(i) != selected) m_list->SelectItem(i, selected);
    }
    if (!rows.empty()) m_list->MakeCellVisible(rows.front(), 0);
    m_settingListSelection = false;
}

// Carries the editor's selection over to the list. With something selected, SelectionFromList then
// does the rest, reading the rows just set, so values, tool and Delete button are handled in one
// place.
void SpotSetting::SelectionFromView() {
    SpotEditor& editor = m_view->Spots();
    if (!editor.m_selectedSpots.empty()) {
        std::vector<int> rows;
        for (int i = 0; i < m_list->GetItemCount(); ++i)
            if (editor.IsSpotSelected(i)) rows.push_back(i);
        SetListSelection(rows);
        SelectionFromList();
        return;
    }
    Tool(kDelete)->Enable(false);
    ShowStatus(nullptr);
    SetListSelection({});
    m_shownSpot = -1;
    ToSelectTool();
}

// Here the list decides: spots are selected or deselected in the editor until they match the rows.
// Values are shown only for a single row; several rows empty the status line, and none clears
// everything through ClearValues.
void SpotSetting::SelectionFromList() {
    SpotEditor& editor = m_view->Spots();
    const int rows = m_list->GetItemCount();
    if (rows == 0) {
        ClearValues();
        return;
    }
    std::vector<int> selected;
    for (int i = 0; i < rows; ++i) {
        if (m_list->IsItemSelected(i)) {
            selected.push_back(i);
            if (!editor.IsSpotSelected(i)) editor.SelectSpot(i);
        } else if (editor.IsSpotSelected(i)) {
            editor.DeselectSpot(i);
        }
    }
    if (selected.size() == 1) {
        // Computing values can take long enough for a busy cursor, so a spot already shown is
        // skipped. Choosing row 2 twice computes once; going from row 2 to rows 2 and 3 and back
        // computes again, as m_shownSpot was -1 in between.
        if (selected.front() != m_shownSpot) {
            ShowValues(selected.front());
            m_shownSpot = selected.front();
        }
    } else if (selected.size() > 1) {
        ShowStatus(nullptr);
        m_shownSpot = -1;
    } else {
        ClearValues();
        return;
    }
    ToSelectTool();
    Tool(kDelete)->Enable(!m_state.IsGrid());
    m_view->Refresh(false);
}

// Brings view, list, status line and buttons to the state with nothing selected. m_shownSpot goes
// to -1 so that the next single selection computes its values even for the same row.
void SpotSetting::ClearValues() {
    ShowStatus(nullptr);
    SpotEditor& editor = m_view->Spots();
    for (int i = editor.SpotCount() - 1; i >= 0; --i)
        if (editor.IsSpotSelected(i)) editor.DeselectSpot(i);
    SetListSelection({});
    m_shownSpot = -1;
    ToSelectTool();
    Tool(kDelete)->Enable(false);
    m_view->Refresh(false);
}

// Null stands for no single spot to show. The texts go in as UTF-8 because the finished line is
// read back as UTF-8.
void SpotSetting::ShowStatus(const SpotColorValues* values) {
    const std::string line = SpotStatusLine::Format(
        values, [this](int id) { return std::string(Text(id).utf8_str()); }, m_b.output);
    m_status->SetLabel(wxString::FromUTF8(line));
}

// If the library offers no calculation, or it yields nothing, the status line is set as for no
// spot. m_shownSpot is not touched here, so callers set it themselves.
void SpotSetting::ShowValues(int index) {
    std::optional<SpotColorValues> values;
    if (const auto calculation = EvalRangeSpotLibrary::EntryPoints().spotValuesInvalidPixel) {
        wxBusyCursor wait;
        values = SpotStatusLine::Compute(m_condition, m_b.xyzPlanes, m_b.imageSize, index, m_b.unitChoice,
                                         m_b.illuminanceFactor, calculation);
    }
    ShowStatus(values ? &*values : nullptr);
}

// Ids not listed here go on to OnToolButton, which ignores those it doesn't know.
void SpotSetting::PageCommand(int id) {
    switch (id) {
    case kIdNewLayout:
        OnNewLayout();
        return;
    case kIdNewShape:
        OnNewShape();
        return;
    case kIdSelectTool:
        SetTool(TOOL_EDIT_SPOTS);
        return;
    default:
        OnToolButton(id);
    }
}

void SpotSetting::OnToolButton(int id) {
    const int tool = m_view->State().m_toolMode;
    switch (id) {
    case kCross:
        // The cross is a matter of display: it is kept in the preferences when there are any, and
        // the condition isn't marked as changed.
        m_view->Spots().m_showCircleCross = m_view->Spots().m_showCircleCross != 0 ? 0 : 1;
        if (m_b.displayItems != nullptr)
            m_b.displayItems->preferenceWord3 = std::int16_t(m_view->Spots().m_showCircleCross);
        m_view->Refresh(false);
        UpdateToolButtons();
        break;
    case kCircle:
    case kRectangle:
    case kPolygon:
        // The subtraction needs the three button ids and the three tool modes to run in the same
        // order without gaps: kCircle + 1 gives TOOL_CIRCLE + 1. The second test lets the active
        // tool be toggled even when no more spots may be drawn.
        if (m_state.CanDrawSpots() || tool == id - kCircle + TOOL_CIRCLE)
            ToggleTool(id - kCircle + TOOL_CIRCLE);
        break;
    case kUndo:
        if (m_state.IsGrid()) break;
        m_view->Spots().UndoSpotEdit();
        RefreshListAndValues();
        MarkChanged();
        break;
    case kDelete:
        OnDelete();
        break;
    case kLayout:
        // The button works both ways: a grid is turned into single spots at once, while single
        // spots lead to the layout dialog. The selection is cleared before the dialog opens, so it
        // stays cleared if the dialog is cancelled.
        if (m_state.IsGrid()) {
            OnGridToExplicit();
        } else {
            ClearValues();
            OnNewLayout();
        }
        break;
    default:
        break;
    }
}

void SpotSetting::OnNewLayout() {
    const auto& ranges = m_condition.rangeDef.ranges;
    // The range includes its right and bottom pixels while the area ends one past them, hence the
    // + 1: 0 to 979 becomes 0 to 980.
    const PixelRect area =
        ranges.empty() ? PixelRect{0, 0, 980, 980}
                       : PixelRect{ranges[0].left, ranges[0].top, ranges[0].right + 1, ranges[0].bottom + 1};
    const SpotLayoutDef& d = m_condition.spotLayout;
    NewLayoutInputs in;
    in.rows = d.rows;
    in.columns = d.columns;
    in.diameter = std::max<int>(5, d.diameter);
    in.rectHeight = std::max<int>(5, d.rectHeight);
    in.rectWidth = d.rectWidth;
    in.shape = d.gridShape == 1 ? NewLayoutInputs::Circle : NewLayoutInputs::Rectangle;
    in.marginMode = d.marginsAsDivisors != 0 ? NewLayoutInputs::Fractions : NewLayoutInputs::Pixels;
    in.marginLeft = d.marginLeft;
    in.marginTop = d.marginTop;
    in.marginRight = d.marginRight;
    in.marginBottom = d.marginBottom;
    in.marginsToCentres = d.marginsToCentres != 0;
    NewLayout dialog(this, m_b.texts, m_messages, m_b.drawing, int(ranges.size()), area, m_b.imageSize,
                     PagePicture(m_b), in);
    // Up to here only copies were filled, so cancelling leaves the layout, the preferences and the
    // undo history as they were.
    if (dialog.ShowModal() != ZyDialog::kIdOk) return;
    const NewLayoutInputs& out = dialog.Inputs();
    if (DisplayItemLists* items = m_b.displayItems) {
        items->gridRows = std::int16_t(out.rows);
        items->gridColumns = std::int16_t(out.columns);
        items->circleSwitch = std::int16_t(out.shape);
        items->circleSize = float(out.diameter);
        items->rectHeight = float(out.rectHeight);
        items->rectWidth = float(out.rectWidth);
        items->marginMode = std::int16_t(out.marginMode);
        items->centring = std::int16_t(out.marginsToCentres ? 1 : 0);
        items->marginLeft = out.marginLeft;
        items->marginTop = out.marginTop;
        items->marginRight = out.marginRight;
        items->marginBottom = out.marginBottom;
    }
    std::vector<tagSpotData_define> spots = dialog.TakeSpots();
    SpotEditor& editor = m_view->Spots();
    // Must be asked before the spots are moved away, as the second history call still needs the
    // answer.
    const bool replaced = !spots.empty();
    // The history is written in two halves around the replacement: the old spots while they are
    // still in the condition, then the number of spots that took their place. Swapping either with
    // ApplyNewLayout would record the wrong state.
    if (replaced) editor.RecordSpotsBeforeReplace();
    m_state.ApplyNewLayout(out, std::move(spots));
    if (replaced) editor.RecordSpotAdditions(int(m_condition.spotLayout.spots.size()));
    m_view->Refresh(false);
    UpdateLayoutButtons();
    RefreshListAndValues();
    MarkChanged();
}

// Keeps the spots where the grid put them but makes them single ones. The drawing tools come back
// through RefreshList, which finds no grid any more.
void SpotSetting::OnGridToExplicit() {
    ClearValues();
    m_state.ConvertGridToExplicit();
    Tool(kLayout)->SetPressed(false);
    RefreshListAndValues();
    Tool(kUndo)->Enable(!m_view->Spots().SpotHistory().Empty());
    m_view->Refresh(false);
    MarkChanged();
}

void SpotSetting::OnDelete() {
    // Spots of a grid follow from its rows and columns, so none can be taken out by itself.
    if (!m_state.IsGrid()) {
        m_view->Spots().DeleteSelectedSpots();
        Tool(kDelete)->Enable(false);
    }
    RefreshListAndValues();
    MarkChanged();
}

// Sets the sizes for shapes created from now on. Spots already there don't change, so the
// condition isn't marked. callerValue only goes into the dialog and isn't read back.
void SpotSetting::OnNewShape() {
    NewShapeSizeRecord record;
    DisplayItemLists* items = m_b.displayItems;
    if (items != nullptr) {
        record.diameter = items->preferenceValue1;
        record.width = items->preferenceValue2;
        record.height = items->preferenceValue3;
        record.callerValue = items->preferenceWord4;
    }
    NewOption dialog(this, m_b.texts, m_messages, record);
    if (dialog.ShowModal() != ZyDialog::kIdOk) return;
    const NewShapeSizeRecord& out = dialog.Record();
    if (items != nullptr) {
        items->preferenceValue1 = out.diameter;
        items->preferenceValue2 = out.width;
        items->preferenceValue3 = out.height;
    }
    SpotEditor& spots = m_view->Spots();
    spots.m_newCircleDiameter = out.diameter;
    spots.m_newRectWidth = out.width;
    spots.m_newRectHeight = out.height;
}

// Adding and changing spots marks the condition as changed; a new selection or the start of a
// marquee doesn't.
void SpotSetting::OnViewNotify(wxCommandEvent& event) {
    switch (event.GetInt()) {
    case SVN_SPOTS_CHANGED:
        RefreshListAndValues();
        MarkChanged();
        break;
    case SVN_SELECTION_CHANGED:
        SelectionFromView();
        break;
    // The marquee begins with an empty selection, so spots chosen earlier don't mix with those it
    // catches.
    case SVN_MARQUEE_STARTED:
        ClearValues();
        break;
    case SVN_SPOT_ADDED:
        SpotAdded();
        break;
    default:
        break;
    }
}

void SpotSetting::ShowPage() {
    if (RestoreSharedView(m_view->State(), m_b.shared, TOOL_EDIT_SPOTS)) UpdateZoomButtons();
    SpotEditor& editor = m_view->Spots();
    editor.ResetRangeSelection();
    // This page works on the first range alone, so only its flag is set, with one flag for each
    // range. The test keeps the write to element 0 off an empty vector.
    if (!m_condition.rangeDef.ranges.empty()) {
        editor.m_selectionFlags.assign(m_condition.rangeDef.ranges.size(), 0);
        editor.m_selectionFlags[0] = 1;
        editor.UpdateSelectionBounds();
    }
    m_view->SetImage(PagePicture(m_b));
    m_view->Refresh(false);
    UpdateLayoutButtons();
    // the ranges may have changed on another page: the first range's spots are others now
    RefreshListAndValues();
    // Refresh above only asks for a repaint, so the grid setting still counts for it. Without
    // display items the grid is off.
    m_view->m_grid = m_b.displayItems != nullptr && m_b.displayItems->preferenceWord1 == 1;
    UpdateToolButtons();
}

void SpotSetting::Copy() {
    if (m_state.IsGrid()) return;
    m_clipboard->Copy(m_condition, m_list->GetSelectedItems());
}

void SpotSetting::Paste() {
    if (m_state.IsGrid()) return;
    const int n = m_clipboard->Paste(m_condition, m_b.imageSize);
    if (n <= 0) return;
    // The pasted spots are selected in the editor first, because RefreshListAndValues takes the
    // row selection from there. If one spot was pasted, its values are shown by then and
    // SelectionFromView doesn't compute them a second time.
    m_view->Spots().SelectPastedSpots(n);
    RefreshListAndValues();
    SelectionFromView();
    m_view->Refresh(false);
    MarkChanged();
}

void SpotSetting::OnContextMenu() {
    if (m_state.IsGrid() || !m_b.menus) return;
    SpotEditor& editor = m_view->Spots();
    // A marquee in progress is given up for the menu, whereas a polygon in progress suppresses the
    // menu and goes on.
    if (editor.IsMarqueeActive()) editor.CancelMarquee();
    if (editor.m_polygonActive != 0) return;
    PopupCopyPasteMenu();
}

// Sees keys before the focused control does. Ctrl+C and Ctrl+V count only without further
// modifiers, and for a grid they pass on like other keys.
void SpotSetting::OnCharHook(wxKeyEvent& event) {
    ForwardViewKey(m_view, event);
    const int key = event.GetKeyCode();
    if (!m_state.IsGrid() && event.GetModifiers() == wxMOD_CONTROL && (key == 'C' || key == 'V')) {
        Command(key == 'C' ? kIdCopy : kIdPaste);
        return;
    }
    if (key == WXK_DELETE) {
        Command(kDelete);
        return;
    }
    // The list moves its selection only once the key reaches it, after this handler. Read now, it
    // would give the old row, so the reading is put off with CallAfter.
    if ((key == WXK_UP || key == WXK_DOWN) && wxWindow::FindFocus() != nullptr &&
        m_list->IsDescendant(wxWindow::FindFocus()))
        CallAfter([this] { SelectionFromList(); });
    if (PageSwallowsDialogKey(event)) return;
    event.Skip();
}

} // namespace zy
