/*
 * Builds and runs the page on which evaluation ranges are drawn by hand or extracted
 * automatically. The condition is the shared data: the editor in the view changes its ranges,
 * RefreshRangeList copies them to the list, and the page state decides which steps are allowed and
 * how a cancelled extraction is taken back. View and list report to each other through
 * notifications, with flags marking changes made by code. In automatic mode a change of area,
 * parameters or mode leads to ExtractRanges, which opens a modal window, so callers must expect
 * the ranges to differ afterwards.
 */
#include "app/spot/window/EvaluationRangeSetting.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyButton.h"
#include "app/controls/CZyGroupBox.h"
#include "app/controls/MyFreezableListCtrl.h"
#include "app/controls/TextResolution.h"
#include "app/controls/TextSource.h"
#include "app/controls/ZyDialog.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/DpiScale.h"
#include "app/core/EvaluationConditionLists.h"
#include "app/core/RangeExtraction.h"
#include "app/spot/EvalRangeSpotLibrary.h"
#include "app/spot/window/ConditionPageParts.h"
#include "app/spot/window/EvaluationRangeCondition.h"
#include "app/spot/window/EvaluationRangeExtProgress.h"
#include "app/spot/window/EvaluationRangeImageView.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/grid.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>

namespace zy {

namespace {

// The tool row in its order: id, separator before it, tooltip, pictures (normal, pressed, hover, disabled).
constexpr ToolButtonDef kTools[] = {
    {EvaluationRangeSetting::kSelect, false, res::IDS_TIP_EDIT_RANGES, 3113, 3115, 3114, 3112},
    {EvaluationRangeSetting::kGrid, true, res::IDS_TIP_GRID, 3097, 3099, 3098, 3096},
    {EvaluationRangeSetting::kPicture, false, res::IDS_TIP_SWITCH_PICTURE, 3013, 3015, 3014, 3012},
    {EvaluationRangeSetting::kZoomIn, true, res::IDS_TIP_ZOOM_IN, 3137, 3139, 3138, 3136},
    {EvaluationRangeSetting::kZoomOut, false, res::IDS_TIP_ZOOM_OUT, 3141, 3143, 3142, 3140},
    {EvaluationRangeSetting::kZoom100, false, res::IDS_TIP_ZOOM_100, 3089, 3091, 3090, 3088},
    {EvaluationRangeSetting::kPan, false, res::IDS_TIP_PAN, 3105, 3107, 3106, 3104},
    {EvaluationRangeSetting::kDraw, true, res::IDS_TIP_DRAW_RANGE, 3073, 3075, 3074, 3072},
    {EvaluationRangeSetting::kWhole, false, res::IDS_TIP_WHOLE_IMAGE, 3069, 3071, 3070, 3068},
    {EvaluationRangeSetting::kUndo, false, res::IDS_TIP_UNDO, 3129, 3131, 3130, 3128},
    {EvaluationRangeSetting::kDelete, true, res::IDS_TIP_DELETE_SELECTED, 3061, 3063, 3062, 3060},
    {EvaluationRangeSetting::kMode, true, res::IDS_TIP_AUTOMATIC_MODE, 3310, 3311, 3312, 3313},
};

// The order must match the cells written in RefreshRangeList; LayoutPage measures the same titles
// to find the list's width.
constexpr int kTitleIds[7] = {res::IDS_GAMUT_NUMBER, res::IDS_COORD_LEFT,   res::IDS_COORD_TOP,
                              res::IDS_COORD_RIGHT,  res::IDS_COORD_BOTTOM, res::IDS_WIDTH,
                              res::IDS_HEIGHT};

constexpr ConditionImagePage::PictureTools kPictureTools{
    EvaluationRangeSetting::kSelect,  EvaluationRangeSetting::kGrid,
    EvaluationRangeSetting::kPicture, EvaluationRangeSetting::kZoomIn,
    EvaluationRangeSetting::kZoomOut, EvaluationRangeSetting::kZoom100,
    EvaluationRangeSetting::kPan,     TOOL_EDIT_RANGES};

} // namespace

// The bindings are moved into the base class, so the later initializers and Build read m_b and not
// the emptied parameter. A null extractor selects the library's own factory.
EvaluationRangeSetting::EvaluationRangeSetting(wxWindow* parent, ConditionPageBindings bindings,
                                               UserMessages& messages, RangeExtractionRun::Factory extractor)
    : ConditionImagePage(parent, kIdPage, std::move(bindings), messages, ConditionClipboard::Kind::Ranges,
                         kPictureTools),
      m_state(m_condition, m_b.imageSize),
      m_extractor(extractor != nullptr ? extractor : EvalRangeSpotLibrary::EntryPoints().extractorFactory) {
    Build();
}

EvaluationRangeSetting::~EvaluationRangeSetting() = default;

// The order counts: the tool row comes first because buttons are later looked up by id, the view
// and the list must exist before the first refresh, and the layout comes last since it measures
// the finished controls.
void EvaluationRangeSetting::Build() {
    BuildTools(kTools);
    // Nothing is selected yet; the two selection handlers enable the button later.
    Tool(kDelete)->Enable(false);

    m_view = new EvaluationRangeImageView(this, kIdView, m_b.drawing);
    m_view->SetImageSize(m_b.imageSize);
    m_view->m_dpi = std::max(96, GetDPI().y);
    // The editor gets a pointer to the page's own condition, so its edits appear there directly
    // and need no copying back.
    m_view->Editor().SetCondition(&m_condition);
    m_view->Editor().SetMaxRangeCount(MaxRangeCountForLayout(m_condition.spotLayout));
    const EvalRangeDef::Area& area = m_condition.rangeDef.autoArea;
    m_view->Editor().SetExtractionArea(area.left, area.top, area.right, area.bottom);
    // The editor's flag has the opposite sense of the condition's mode: 0 here means automatic,
    // where rangeMode is 1.
    m_view->Editor().SetManualMode(m_state.IsAutomatic() ? 0 : 1);
    m_view->SetToolMode(TOOL_EDIT_RANGES);
    m_view->SetImage(PagePicture(m_b));

    m_group = new CZyGroupBox(this, kIdGroup, Text(res::IDS_RANGE_EXTRACTION_GROUP));
    m_countLabel = new wxStaticText(this, kIdCountLabel, Text(res::IDS_RANGE_COUNT_LABEL));
    m_percentLabel = new wxStaticText(this, kIdPercentLabel, Text(res::IDS_RANGE_PERCENT_LABEL));
    m_listLabel = new wxStaticText(this, kIdListLabel, Text(res::IDS_RANGE_LIST_LABEL));
    for (wxWindow* label : {m_countLabel, m_percentLabel, m_listLabel})
        label->SetBackgroundColour(*wxWHITE);
    m_countBox = new ZyEditBox(this, kIdCountBox, wxDefaultPosition, wxSize(100, 24));
    m_percentBox = new ZyEditBox(this, kIdPercentBox, wxDefaultPosition, wxSize(100, 24));
    for (ZyEditBox* box : {m_countBox, m_percentBox}) {
        box->SetMode(-1);
        // These boxes only display the parameters; they are changed through the settings dialog.
        box->SetReadOnly(true);
        box->BuildFilter();
    }
    const int dpi = std::max(96, GetDPI().y);
    m_settings = new CZyBTButton(this, kIdSettings, Text(res::IDS_RANGE_SETTINGS_BUTTON), wxDefaultPosition,
                                 wxSize(150 * dpi / 96, 24));
    m_settings->LoadImages(1, 3271, 3272, 3273, 3274);
    m_settings->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Command(kIdSettings); });

    auto* list = new MyFreezableListCtrl(this, kIdList);
    list->SubclassHeader();
    for (int c = 0; c < 7; ++c)
        list->InsertColumn(c, Text(kTitleIds[c]), 40, c == 0 ? wxALIGN_CENTRE : wxALIGN_RIGHT);
    // The code below reaches the list through m_list, so this has to come before the bindings and
    // the first refresh.
    AttachViewAndList(m_view, list);

    m_view->Bind(EVT_EDIT_VIEW_NOTIFY, &EvaluationRangeSetting::OnViewNotify, this);
    // The list's empty part below the rows opens the same menu; the grid reports clicks on cells only.
    m_list->GetGridWindow()->Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& event) {
        // Row lookup expects positions in the whole table, so a click in a scrolled list has to be
        // converted first. A click on a row is passed on to the grid's own handling.
        const wxPoint at = m_list->CalcUnscrolledPosition(event.GetPosition());
        if (m_list->YToRow(at.y) != wxNOT_FOUND) {
            event.Skip();
            return;
        }
        OnContextMenu();
    });
    // Selecting and deselecting share one handler, which compares all rows and so needs no detail
    // of the event.
    BindListSelection([this] { OnListSelection(); }, [this] { OnListSelection(); });
    Bind(wxEVT_CHAR_HOOK, &EvaluationRangeSetting::OnCharHook, this);

    WriteConditionTexts();
    // Filling the list for the first time must not mark the condition as changed.
    m_refreshing = true;
    RefreshRangeList(true);
    m_refreshing = false;
    UpdateZoomButtons();
    UpdateToolButtons();
    LayoutPage();
    // A paste takes only ranges copied while this dialog is open.
    m_clipboard->ClearOnOpen();
}

void EvaluationRangeSetting::LayoutPage() {
    // wide enough for seven columns of four digits or their titles at the font in use
    const auto [left, rightWidth, bottom] = PlaceView(kTitleIds, 12, 0);
    const int inner = left + 10;
    const int innerWidth = rightWidth - 20;
    // the boxes as tall as 24 pixels at 96 dpi are at the text's resolution: a larger font fills them
    const int boxHeight = ScaleByDpi(24, TextDpi(this));
    // Each row advances by the taller of box and label, so a large font cannot make rows overlap.
    const int line = std::max(boxHeight, m_countLabel->GetBestSize().y);
    int y = m_viewTop + m_group->GetCaptionRect().GetBottom() + 1 + 6;
    m_countLabel->SetSize(inner, y, innerWidth, -1);
    y += m_countLabel->GetBestSize().y + 4;
    m_countBox->SetSize(inner, y, innerWidth, boxHeight);
    y += line + 8;
    m_percentLabel->SetSize(inner, y, innerWidth, -1);
    y += m_percentLabel->GetBestSize().y + 4;
    m_percentBox->SetSize(inner, y, innerWidth, boxHeight);
    y += line + 10;
    // as high as its picture (taller for a larger font)
    const int settingsWidth = m_settings->GetSize().x;
    const int settingsHeight = std::max(24, m_settings->DrawHeight());
    m_settings->SetSize(left + rightWidth - 10 - settingsWidth, y, settingsWidth, settingsHeight);
    y += settingsHeight + 10;
    // The group is sized once its last row is placed, so its height follows from the contents.
    m_group->SetSize(left, m_viewTop, rightWidth, y - m_viewTop);
    y += 12;
    m_listLabel->SetSize(left, y, rightWidth, -1);
    y += m_listLabel->GetBestSize().y + 4;
    // The list takes the remaining height, but at least 40 pixels: with y at 430 and a bottom of
    // 420 it is still 40 high.
    m_list->SetSize(left, y, rightWidth, std::max(40, bottom - y));
    SpreadColumns();
    FinishLayout();
}

void EvaluationRangeSetting::SpreadColumns() {
    // seven equal columns over the list's width, less a vertical scroll bar's when the rows need one
    // and it is not shown yet (the last column, the height, would go under it)
    int width = m_list->GetClientSize().x - m_list->GetRowLabelSize();
    // The column header counts towards the height the rows need, as it takes up part of the same
    // client area.
    int rowsHeight = m_list->GetColLabelSize();
    for (int r = 0; r < m_list->GetNumberRows(); ++r)
        rowsHeight += m_list->GetRowSize(r);
    if (rowsHeight > m_list->GetClientSize().y && !m_list->HasScrollbar(wxVERTICAL))
        width -= wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_list);
    // Before the list has a real size there is nothing to share out.
    if (width <= 0) return;
    for (int c = 0; c < 7; ++c) {
        // The remainder goes to the first columns one pixel each: 703 pixels give three columns of
        // 101 and four of 100. No column gets narrower than 10.
        const int share = std::max(10, width / 7 + (c < width % 7 ? 1 : 0));
        if (m_list->GetColumnWidth(c) != share) m_list->SetColumnWidth(c, share);
    }
}

void EvaluationRangeSetting::FirstPainted() {
    // A condition in automatic mode is extracted when the page is first seen.
    CallAfter([this] {
        // Runs from the event loop, after painting has ended, as the extraction may open a modal
        // window. With no step pending, this extraction is not taken for a switch of mode and
        // makes no undo record.
        m_state.ClearPending();
        RefreshConditionTexts();
    });
}

// Only ever raises the flag; resetting it is left to its owner. Refreshes that merely show
// existing data are kept out by m_refreshing.
void EvaluationRangeSetting::MarkChanged() {
    if (!m_refreshing && m_b.conditionChanged != nullptr) *m_b.conditionChanged = 1;
}

void EvaluationRangeSetting::WriteConditionTexts() {
    const EvalRangeDef& r = m_condition.rangeDef;
    // The horizontal count comes first, as in the settings dialog.
    m_countBox->SetValue(wxString::Format("%d %s %d", r.countX, Text(res::IDS_CORRECTION_TIMES), r.countY));
    m_percentBox->SetValue(wxString::Format("%.1f%%", r.extractPercent));
}

// Does more than write texts: in automatic mode it extracts anew, with a modal window, and in
// manual mode it brings an editor still set to automatic into line.
void EvaluationRangeSetting::RefreshConditionTexts() {
    WriteConditionTexts();
    if (m_state.IsAutomatic()) {
        ExtractRanges();
    } else if (m_view->Editor().ManualMode() == 0) {
        m_view->Editor().SetManualMode(1);
        m_view->Editor().ResetRangeSelection();
    }
}

// Returns true when the results are in the condition. On cancel it returns false after undoing the
// step that led here, since by then the mode or area may already have been changed.
bool EvaluationRangeSetting::ExtractRanges() {
    EvaluationRangeEditor& editor = m_view->Editor();
    // The offset is added only to a real pointer; without planes the request gets a plain null
    // rather than a meaningless address.
    const float* yPlane = m_b.xyzPlanes != nullptr ? m_b.xyzPlanes + 960400 : nullptr;
    // Uses the area in the editor, which may be newer than the one saved in the condition: the
    // condition's area serves as the way back after a cancel.
    const RangeExtractionRequest request =
        MakeRangeExtractionRequest(m_condition.rangeDef, m_b.imageSize, editor.m_extractionArea, yPlane);
    int answer;
    std::vector<tagEvalRangeRect> found;
    PixelRect area{};
    {
        // The block ends the busy cursor and destroys the window before the page is updated, so
        // the results must be taken out of the dialog inside it.
        wxBusyCursor wait;
        EvaluationRangeExtProgress progress(this, request, m_extractor, m_b.texts);
        answer = progress.Run();
        if (answer == ZyDialog::kIdOk) {
            found = progress.TakeFoundRanges();
            area = progress.Area();
        }
    }
    if (answer == ZyDialog::kIdOk) {
        // Asked before ApplyExtraction, while the pending step is still the one that started this
        // extraction. Only switching the mode on makes an undo record here.
        const bool recorded = m_state.Pending() == RangePageState::ModeSwitchedOn;
        // Copied before ApplyExtraction changes the spots, because the undo record needs their
        // former positions.
        std::vector<tagSpotData_define> spotsBefore = m_condition.spotLayout.spots;
        // Must run while the condition still holds the old ranges.
        if (recorded) editor.RecordRangesBeforeExtraction();
        if (editor.ManualMode() != 0) {
            editor.SetManualMode(0);
            editor.ResetRangeSelection();
        }
        editor.SetExtractionArea(area.left, area.top, area.right, area.bottom);
        m_state.ApplyExtraction(std::move(found), area);
        // the extraction rescaled the spots to the new first range; its undo puts them back
        if (recorded) editor.KeepRescaledSpots(std::move(spotsBefore));
        // Any earlier selection referred to ranges that have just been replaced, so it is dropped
        // before the list is filled.
        editor.ResetRangeSelection();
        m_view->Refresh(false);
        RefreshRangeList(false);
        return true;
    }
    // A reference, not a copy: the cases below read the area as CancelExtraction has left it.
    const EvalRangeDef::Area& saved = m_condition.rangeDef.autoArea;
    // The page state knows which user step led to the extraction and names what has to be taken
    // back; the view and the buttons are put right here.
    switch (m_state.CancelExtraction()) {
    case RangePageState::Rollback::ViewToAutomatic:
        if (editor.ManualMode() != 0) {
            editor.SetManualMode(0);
            editor.ResetRangeSelection();
        }
        m_view->Refresh(false);
        break;
    case RangePageState::Rollback::ModeButtonOff:
        Tool(kMode)->SetPressed(false);
        break;
    case RangePageState::Rollback::None:
        break;
    case RangePageState::Rollback::DiscardAreaUndo:
        // The two area cases differ only in the undo history, where one drops a record and the
        // other adds one; both show the condition's saved area again.
        editor.DiscardAreaUndoRecord();
        editor.SetExtractionArea(saved.left, saved.top, saved.right, saved.bottom);
        break;
    case RangePageState::Rollback::RecordAreaForUndo:
        editor.RecordAreaForUndo();
        editor.SetExtractionArea(saved.left, saved.top, saved.right, saved.bottom);
        break;
    }
    m_view->Refresh(false);
    return false;
}

// Rebuilds the list from the condition and then updates the tools that depend on the ranges.
// Passing true keeps the change flag untouched; the former value of m_refreshing returns at the
// end, so a call nested in another refresh cannot end it early.
void EvaluationRangeSetting::RefreshRangeList(bool refreshing) {
    const bool wasRefreshing = m_refreshing;
    m_refreshing = m_refreshing || refreshing;
    EvaluationRangeEditor& editor = m_view->Editor();
    // The stored count follows the vector here, so an edit to the ranges has to be followed by
    // this method.
    m_condition.rangeDef.rangeCount = std::int16_t(m_condition.rangeDef.ranges.size());
    const auto& ranges = m_condition.rangeDef.ranges;
    const int n = int(ranges.size());
    m_settingListSelection = true;
    m_list->BeginBatch();
    // Rows are reused: only the surplus is removed, from the end, and missing ones are added in
    // the loop below.
    while (m_list->GetItemCount() > n)
        m_list->DeleteItem(m_list->GetItemCount() - 1);
    int firstSelected = -1;
    for (int i = 0; i < n; ++i) {
        const tagEvalRangeRect& r = ranges[std::size_t(i)];
        // Numbers start at 1 for the user. Right and bottom belong to the range, so a range from
        // 10 to 19 is 10 wide.
        const wxString cells[7] = {wxString::Format("%d", i + 1),
                                   wxString::Format("%d", r.left),
                                   wxString::Format("%d", r.top),
                                   wxString::Format("%d", r.right),
                                   wxString::Format("%d", r.bottom),
                                   wxString::Format("%d", r.right - r.left + 1),
                                   wxString::Format("%d", r.bottom - r.top + 1)};
        if (i >= m_list->GetItemCount()) m_list->InsertItem(i, cells[0]);
        for (int c = 0; c < 7; ++c)
            m_list->SetItemText(i, c, cells[c]);
        const bool selected = editor.IsRangeSelected(i);
        m_list->SelectItem(i, selected);
        if (selected && firstSelected < 0) firstSelected = i;
    }
    m_list->EndBatch();
    SpreadColumns(); // rows past the list's height bring its scroll bar
    // Scrolling waits until the batch has ended and the column widths are final.
    if (firstSelected >= 0) m_list->MakeCellVisible(firstSelected, 0);
    m_settingListSelection = false;
    Tool(kWhole)->Enable(m_state.CanUseWholeImage(editor.m_extractionArea));
    Tool(kUndo)->Enable(!editor.RangeHistory().Empty());
    const bool canDraw = m_state.CanDrawRange();
    Tool(kDraw)->Enable(canDraw);
    // When no further range may be drawn, a drawing tool still in hand is exchanged for the
    // editing tool.
    if (!canDraw && m_view->State().m_toolMode == TOOL_DRAW_RANGE) SetTool(TOOL_EDIT_RANGES);
    UpdateToolButtons();
    // Has to stand before m_refreshing is restored, or a mere display refresh would count as a
    // change.
    MarkChanged();
    m_refreshing = wasRefreshing;
}

// Not only a display update: a polygon spot rules out automatic mode, so this method also forces
// the editor into manual mode and locks the mode and settings buttons.
void EvaluationRangeSetting::UpdateToolButtons() {
    ShowPictureToolStates();
    Tool(kDraw)->SetPressed(m_view->State().m_toolMode == TOOL_DRAW_RANGE);
    EvaluationRangeEditor& editor = m_view->Editor();
    if (m_state.HasPolygonSpot()) {
        Tool(kMode)->Enable(false);
        m_settings->Enable(false);
        // the mode step goes onto the undo history only when the mode really changes
        const bool changed = m_state.EnforcePolygonLock();
        if (editor.ManualMode() == 0) {
            editor.SetManualMode(1);
            editor.ResetRangeSelection();
        }
        if (changed) {
            editor.m_hitKind = -1;
            editor.PushRangeUndoRecord(RangeUndoRecord::ModeSwitched, -1, 1, nullptr, PixelRect{});
        }
        m_view->Refresh(false);
    } else {
        Tool(kMode)->Enable(true);
        m_settings->Enable(true);
    }
    // Read last, so the button shows the mode after a forced switch.
    Tool(kMode)->SetPressed(m_state.IsAutomatic());
}

// Handles the ids that have no tool button action of their own and passes the others to
// OnToolButton, which ignores those it does not know.
void EvaluationRangeSetting::PageCommand(int id) {
    switch (id) {
    case kIdSettings:
        OnConditionSettings();
        return;
    case kIdEditToggle:
        SetTool(m_view->State().m_toolMode == TOOL_EDIT_RANGES ? TOOL_NONE : TOOL_EDIT_RANGES);
        return;
    default:
        OnToolButton(id);
    }
}

void EvaluationRangeSetting::OnToolButton(int id) {
    EvaluationRangeEditor& editor = m_view->Editor();
    const int mode = m_view->State().m_toolMode;
    switch (id) {
    case kDraw:
        // The second condition lets the user put the drawing tool away even when no further range
        // is allowed.
        if (m_state.CanDrawRange() || mode == TOOL_DRAW_RANGE) ToggleTool(TOOL_DRAW_RANGE);
        break;
    case kWhole:
        OnWholeImage();
        break;
    case kUndo:
        editor.UndoRangeEdit();
        RefreshRangeList(false);
        break;
    case kDelete:
        editor.DeleteSelectedRanges();
        break;
    case kMode:
        OnModeButton();
        break;
    default:
        break;
    }
}

void EvaluationRangeSetting::OnModeButton() {
    // The state can rule automatic mode out; the button then has no effect in either direction.
    if (!m_state.CanUseAutomaticMode()) return;
    EvaluationRangeEditor& editor = m_view->Editor();
    if (m_state.IsAutomatic()) {
        m_state.SwitchToManual();
        if (editor.ManualMode() == 0) {
            editor.SetManualMode(1);
            editor.ResetRangeSelection();
        }
        editor.m_hitKind = -1;
        editor.PushRangeUndoRecord(RangeUndoRecord::ModeSwitched, -1, 1, nullptr, PixelRect{});
        m_view->Refresh(false);
        RefreshRangeList(false);
    } else {
        // The state must know of the switch before the extraction starts: ExtractRanges asks for
        // the pending step to decide on the undo record, and a cancel is rolled back from it.
        m_state.SwitchToAutomatic();
        ExtractRanges();
    }
    // Needed after both outcomes, as a cancelled extraction may have left the mode as it was.
    UpdateToolButtons();
}

// In automatic mode the extraction area becomes the whole image and the ranges are found anew. In
// manual mode it acts only if there is exactly one range, which is then stretched; with none or
// several nothing happens.
void EvaluationRangeSetting::OnWholeImage() {
    EvaluationRangeEditor& editor = m_view->Editor();
    if (m_state.IsAutomatic()) {
        m_state.UseWholeImageArea();
        editor.SetExtractionArea(0, 0, m_b.imageSize, m_b.imageSize);
        // Starts the new extraction as well, since the mode is automatic here.
        RefreshConditionTexts();
    } else if (m_condition.rangeDef.ranges.size() == 1) {
        editor.FitSingleRangeToImage();
    }
}

void EvaluationRangeSetting::OnConditionSettings() {
    if (!m_state.CanUseAutomaticMode()) return;
    const EvalRangeDef& r = m_condition.rangeDef;
    RangeExtractionConditionRecord record;
    record.countY = r.countY;
    record.countX = r.countX;
    record.percent = r.extractPercent;
    EvaluationRangeCondition dialog(this, m_b.texts, m_messages, record);
    // The dialog works on its own copy of the record, so leaving it any other way than by OK
    // changes nothing.
    if (dialog.ShowModal() != ZyDialog::kIdOk) return;
    // The vertical count comes first in this call, unlike on screen; swapping the two would
    // compile without complaint.
    m_state.ChangeParameters(dialog.Record().countY, dialog.Record().countX, dialog.Record().percent);
    RefreshRangeList(false);
    RefreshConditionTexts();
}

void EvaluationRangeSetting::OnViewNotify(wxCommandEvent& event) {
    EvaluationRangeEditor& editor = m_view->Editor();
    switch (event.GetInt()) {
    case RVN_RANGE_ADDED:
        m_state.OnRangeAdded();
        RefreshRangeList(false);
        break;
    case RVN_RANGES_CHANGED:
        RefreshRangeList(false);
        break;
    case RVN_SELECTION_CHANGED:
        OnSelectionChanged();
        break;
    case RVN_AREA_CHANGED:
    case RVN_AREA_RESTORED: {
        const PixelRect& a = editor.m_extractionArea;
        // The second argument tells an area put back by undo from one the user has just dragged,
        // which matters when the extraction is cancelled.
        m_state.ChangeArea(
            {std::int16_t(a.left), std::int16_t(a.top), std::int16_t(a.right), std::int16_t(a.bottom)},
            event.GetInt() == RVN_AREA_RESTORED);
        ExtractRanges();
        // Read again after the extraction, because success sets the area the run reports and a
        // cancel may put the saved one back.
        const PixelRect& now = editor.m_extractionArea;
        m_condition.rangeDef.autoArea = {std::int16_t(now.left), std::int16_t(now.top),
                                         std::int16_t(now.right), std::int16_t(now.bottom)};
        break;
    }
    case RVN_MODE_RESTORED:
        // Undo has changed the mode in the editor alone; the condition follows, with 1 for
        // automatic.
        m_condition.rangeDef.rangeMode = editor.ManualMode() == 0 ? 1 : 0;
        Tool(kMode)->SetPressed(m_state.IsAutomatic());
        break;
    default:
        break;
    }
}

// Carries a selection made in the view over to the list, the opposite way to OnListSelection. The
// flag marks the row changes as made by code and not by the user.
void EvaluationRangeSetting::OnSelectionChanged() {
    EvaluationRangeEditor& editor = m_view->Editor();
    m_settingListSelection = true;
    int first = -1;
    for (int i = 0; i < m_list->GetItemCount(); ++i) {
        const bool selected = editor.IsRangeSelected(i);
        // Rows already in the right state are left alone, which spares needless selection events.
        if (m_list->IsItemSelected(i) != selected) m_list->SelectItem(i, selected);
        if (selected && first < 0) first = i;
    }
    if (first >= 0) m_list->MakeCellVisible(first, 0);
    m_settingListSelection = false;
    // Kept outside the page, so that ShowPage can restore the selection.
    if (m_b.shared != nullptr) m_b.shared->currentRangeList = editor.GetSelectedRanges();
    Tool(kDelete)->Enable(m_state.CanDeleteRanges(int(editor.GetSelectedRanges().size())));
}

void EvaluationRangeSetting::OnListSelection() {
    EvaluationRangeEditor& editor = m_view->Editor();
    // Both counts limit the loop, because the list and the editor can briefly differ in length
    // while one is being updated.
    for (int i = 0; i < m_list->GetItemCount() && i < editor.RangeCount(); ++i) {
        const bool selected = m_list->IsItemSelected(i);
        if (selected && !editor.IsRangeSelected(i)) editor.SelectRange(i);
        if (!selected && editor.IsRangeSelected(i)) editor.DeselectRange(i);
    }
    // Picking a row by hand brings the editing tool, so the range can be changed at once; a
    // refresh by code leaves the tool alone.
    if (!m_refreshing && m_view->State().m_toolMode != TOOL_EDIT_RANGES) SetTool(TOOL_EDIT_RANGES);
    if (m_b.shared != nullptr) m_b.shared->currentRangeList = editor.GetSelectedRanges();
    Tool(kDelete)->Enable(m_state.CanDeleteRanges(int(editor.GetSelectedRanges().size())));
    m_view->Refresh(false);
}

void EvaluationRangeSetting::AfterConditionLoad() {
    EvaluationRangeEditor& editor = m_view->Editor();
    const EvalRangeDef::Area& area = m_condition.rangeDef.autoArea;
    // The area has to be in the editor before RefreshConditionTexts, which may start an extraction
    // that reads it from there.
    editor.SetExtractionArea(area.left, area.top, area.right, area.bottom);
    editor.SetMaxRangeCount(MaxRangeCountForLayout(m_condition.spotLayout));
    // The view still had the old condition's mode: a drag in it would have worked in that mode.
    editor.SetManualMode(m_state.IsAutomatic() ? 0 : 1);
    editor.ResetRangeSelection();
    // A step still pending belongs to the former condition and must not steer the undo record or
    // rollback of an extraction for this one.
    m_state.ClearPending();
    RefreshConditionTexts();
    RefreshRangeList(true);
    UpdateToolButtons();
    m_view->Refresh(false);
}

// Takes over what may have changed while the page was hidden: the shared view and selection, the
// picture, the layout's range limit and the grid setting. Nothing here counts as an edit, hence
// the refresh with true.
void EvaluationRangeSetting::ShowPage() {
    if (RestoreSharedView(m_view->State(), m_b.shared, TOOL_EDIT_RANGES)) UpdateZoomButtons();
    m_view->SetImage(PagePicture(m_b));
    EvaluationRangeEditor& editor = m_view->Editor();
    // The selection is rebuilt from the shared list alone. Its indexes may come from a time with
    // more ranges, so those out of bounds are passed over.
    editor.ClearRangeSelectionFlags();
    if (m_b.shared != nullptr)
        for (int index : m_b.shared->currentRangeList)
            if (index >= 0 && index < editor.RangeCount()) {
                editor.SelectRange(index);
                editor.UpdateSelectionBounds();
            }
    editor.SetMaxRangeCount(MaxRangeCountForLayout(m_condition.spotLayout));
    m_view->Refresh(false);
    RefreshRangeList(true);
    // Without display items the grid is off.
    m_view->m_grid = m_b.displayItems != nullptr && m_b.displayItems->preferenceWord1 == 1;
    UpdateToolButtons();
}

void EvaluationRangeSetting::Copy() {
    m_clipboard->Copy(m_condition, m_view->Editor().GetSelectedRanges());
}

void EvaluationRangeSetting::Paste() {
    // In automatic mode the ranges come from the extraction, so pasting is refused.
    if (m_state.IsAutomatic()) return;
    const int n = m_clipboard->Paste(m_condition, m_b.imageSize);
    if (n <= 0) return;
    // The pasted ranges become the selection, and the handler is then called directly to bring the
    // shared list and the Delete button up to date.
    m_view->Editor().SelectPastedRanges(n);
    RefreshRangeList(false);
    OnSelectionChanged();
    m_view->Refresh(false);
}

void EvaluationRangeSetting::OnContextMenu() {
    if (m_state.IsAutomatic() || !m_b.menus) return;
    EvaluationRangeEditor& editor = m_view->Editor();
    // During a marquee the right button only ends it; the menu needs another click.
    if (editor.IsMarqueeActive()) {
        editor.CancelMarquee();
        m_view->Refresh(false);
        return;
    }
    PopupCopyPasteMenu();
}

void EvaluationRangeSetting::OnCharHook(wxKeyEvent& event) {
    ForwardViewKey(m_view, event);
    const int key = event.GetKeyCode();
    const bool manual = !m_state.IsAutomatic();
    // The modifiers must be Ctrl alone, so Ctrl+Shift+C is not a copy. In automatic mode both keys
    // go on to the checks below.
    if (manual && event.GetModifiers() == wxMOD_CONTROL && (key == 'C' || key == 'V')) {
        Command(key == 'C' ? kIdCopy : kIdPaste);
        return;
    }
    // Delete stops here in both cases and is not passed on, so a control with the focus does not
    // act on it as well.
    if (key == WXK_DELETE) {
        // the view deletes on its own key release when it has the focus
        if (FindFocus() != m_view) m_view->Editor().DeleteSelectedRanges();
        return;
    }
    if (PageSwallowsDialogKey(event)) return;
    // Without Skip the key would end here and never reach the focused control.
    event.Skip();
}

} // namespace zy
