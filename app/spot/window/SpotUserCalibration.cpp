/*
 * Shows a switch and two grids of one row and three columns, measured values on the left and
 * reference values on the right, and hands them to the model. The six cells are numbered 0 to 5
 * throughout: position / 3 picks the grid and position % 3 the column. The cells hold text, and
 * all reading and writing goes through the same parser and formatter with the user's decimal
 * separator. An edit still open has to be ended before the cells are read, as OnSwitch and Commit
 * do. The model decides whether the grids are enabled and whether the values are accepted.
 */
#include "app/spot/window/SpotUserCalibration.h"

#include "app/controls/CListCtrlEx.h"
#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyGroupBox.h"
#include "app/controls/TextSource.h"
#include "app/controls/UserDecimal.h"
#include "app/controls/ZyDialog.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/UserMessages.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/dc.h>
#include <wx/stattext.h>

#include <algorithm>

namespace zy {

namespace {

constexpr int kMargin = 8;
constexpr int kInvalidValues = res::IDS_ERR_USER_CALIBRATION;
constexpr int kRefused = res::IDS_SPOT_CALIB_REFUSED;

} // namespace

// The model must outlive the panel, which keeps only a reference. The separator is read once here,
// so a cell is always parsed with the one it was written with.
SpotUserCalibration::SpotUserCalibration(wxWindow* parent, SpotUserCalibrationModel& model,
                                         const TextSource* texts, UserMessages& messages)
    : wxPanel(parent, 812), m_model(model), m_texts(texts), m_messages(messages),
      m_separator(UserDecimal::Separator()) {
    SetBackgroundColour(*wxWHITE);
    const auto text = [texts](const char* placeholder) {
        return wxString::FromUTF8(ZyDialog::ExpandPlaceholders(placeholder, texts));
    };
    m_switch = new CZyCKBox(this, kIdSwitch, text(TextPlaceholder<res::IDS_SPOT_CALIBRATION_ON>));
    m_switch->LoadImages();
    m_group = new CZyGroupBox(this, kIdGroup, text(TextPlaceholder<res::IDS_CALIBRATION_VALUES_GROUP>));
    m_measuredLabel =
        new wxStaticText(this, kIdMeasuredLabel, text(TextPlaceholder<res::IDS_SPOT_CALIB_MEASURED>));
    m_referenceLabel =
        new wxStaticText(this, kIdReferenceLabel, text(TextPlaceholder<res::IDS_SPOT_CALIB_REFERENCE>));
    m_measured = new CListCtrlEx(this, kIdMeasured);
    m_reference = new CListCtrlEx(this, kIdReference);
    // one hidden box edits every cell of both grids: signed numbers of at most four decimals
    m_cellEditor = new ZyEditBox(this, kIdCellEditor);
    m_cellEditor->Hide();
    m_cellEditor->SetMode(1);
    m_cellEditor->SetDecimalAllowed(true);
    m_cellEditor->SetSignAllowed(true);
    m_cellEditor->SetDecimals(SpotUserCalibrationModel::kDecimals);
    m_cellEditor->SetSeparator(m_separator);
    m_cellEditor->BuildFilter();
    m_cellEditor->SetRightAligned(true);
    for (CListCtrlEx* grid : {m_measured, m_reference}) {
        grid->InsertColumn(0, text(TextPlaceholder<res::IDS_QUANTITY_LV>), 60, wxALIGN_RIGHT);
        grid->InsertColumn(1, text(TextPlaceholder<res::IDS_QUANTITY_SMALL_X>), 60, wxALIGN_RIGHT);
        grid->InsertColumn(2, text(TextPlaceholder<res::IDS_QUANTITY_SMALL_Y>), 60, wxALIGN_RIGHT);
        for (int c = 0; c < 3; ++c)
            grid->SetColumnEditor(
                c,
                [this](ListExEditModel::CellEditArgs& a) {
                    // The text is normalised on opening too, so an empty cell opens as zero with
                    // four decimals. Selecting it all lets the first key replace it.
                    m_cellEditor->SetValue(CellText(*a.text, m_separator));
                    m_cellEditor->TextCtrl()->SelectAll();
                    return 1;
                },
                [this](ListExEditModel::CellEditArgs& a) {
                    if (a.flag == 0) return 0; // Escape keeps the cell
                    *a.text = CellText(m_cellEditor->GetValue(), m_separator);
                    return 1;
                },
                m_cellEditor);
        grid->SubclassHeader();
        grid->EnableGridLines(true);
        grid->DisableDragColSize();
        grid->InsertItem(0, wxString());
        grid->SetItemUserValue(0, 0);
        // the row as tall as the editor that opens over it (and the grid line below it), whose frame
        // would be cut otherwise
        const int rowHeight = std::max(grid->GetDefaultRowSize(), m_cellEditor->GetBestSize().y + 1);
        grid->SetDefaultRowSize(rowHeight, true);
    }
    // The switch and cells are filled before ShowEnableState, and LayoutControls runs once by hand
    // because a size event may not follow.
    m_switch->SetCheck(m_model.PageOn());
    ShowCells(m_model.StoredCells());
    Bind(wxEVT_CHECKBOX, &SpotUserCalibration::OnSwitch, this, kIdSwitch);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        LayoutControls();
    });
    LayoutControls();
    ShowEnableState();
}

// Writes four decimals whatever the value: 12.5 appears as 12.5000, or as 12,5000 with a comma as
// separator.
wxString SpotUserCalibration::FormatCell(double value, wchar_t separator) {
    return wxString::FromUTF8(UserDecimal::Format("%.4f", value, separator));
}

// Text that is no number counts as zero. The value is set to 0 again after a failed parse, so
// nothing the parser left in it can show up in the cell.
wxString SpotUserCalibration::CellText(const wxString& typed, wchar_t separator) {
    double value = 0.0;
    if (!UserDecimal::Parse(typed.utf8_string(), separator, value)) value = 0.0;
    return FormatCell(value, separator);
}

// Measures the texts now in the cells, so they must be filled first. With a widest text of 52
// pixels a column is 60, a grid 3 * 60 + 4 = 184, and the whole 40 + 2 * 184 = 408.
int SpotUserCalibration::MinimumWidth() const {
    int widest = 0;
    for (int i = 0; i < 6; ++i)
        widest = std::max(widest, Grid(i / 3)->GetTextExtent(Grid(i / 3)->GetItemText(0, i % 3)).x);
    // the values shown when the dialog opens, with the cells' padding
    const int column = widest + 8;
    // page margins, group margins, the gap between the halves and two grids of three columns
    return 2 * kMargin + 2 * kMargin + kMargin + 2 * (3 * column + 4);
}

// Adds up the same steps that LayoutControls goes through, so a margin changed in one has to be
// changed in the other. The + 1 turns the last row of pixels, which GetBottom returns, into a
// height.
int SpotUserCalibration::MinimumHeight() const {
    const int caption = std::max(m_group->GetCaptionRect().GetBottom() + 1, GetCharHeight());
    const int label = std::max(m_measuredLabel->GetBestSize().y, m_referenceLabel->GetBestSize().y);
    const int headerAndRow = m_measured->GetColLabelSize() + m_measured->GetRowSize(0) + 2;
    // the switch, the group's caption, a label and the grid, with the margins of LayoutControls
    return kMargin + m_switch->GetBestSize().y + kMargin + caption + kMargin + label + 4 + headerAndRow +
           kMargin + kMargin;
}

// Works from the outside in: switch, group, the space inside the group, then two equal halves. A
// client width of 400 gives a group of 384, an inner width of 368 and halves of 180, the second
// starting at 16 + 188 = 204.
void SpotUserCalibration::LayoutControls() {
    if (m_reference == nullptr) return;
    const wxSize client = GetClientSize();
    m_switch->SetSize(m_switch->GetBestSize());
    m_switch->Move(kMargin, kMargin);
    const int groupTop = m_switch->GetRect().GetBottom() + 1 + kMargin;
    // In a very small window the differences would go below zero, so width and height are held at
    // 1 or more.
    const wxRect group(kMargin, groupTop, std::max(1, client.x - 2 * kMargin),
                       std::max(1, client.y - kMargin - groupTop));
    m_group->SetSize(group);
    const wxRect caption = m_group->GetCaptionRect();
    // The caption's rectangle is relative to the group, hence group.y is added to its lower edge.
    const wxRect inner(group.x + kMargin, group.y + caption.GetBottom() + 1 + kMargin,
                       group.width - 2 * kMargin, group.height - caption.GetBottom() - 1 - 2 * kMargin);
    const int half = std::max(1, (inner.width - kMargin) / 2);
    const wxWindow* labels[] = {m_measuredLabel, m_referenceLabel};
    CListCtrlEx* grids[] = {m_measured, m_reference};
    for (int i = 0; i < 2; ++i) {
        const int left = inner.x + i * (half + kMargin);
        wxWindow* label = const_cast<wxWindow*>(labels[i]);
        const wxSize best = label->GetBestSize();
        label->SetSize(left, inner.y, half, best.y);
        const int gridTop = inner.y + best.y + 4;
        const int headerAndRow = grids[i]->GetColLabelSize() + grids[i]->GetRowSize(0) + 2;
        // The grid is as high as its header and single row, but is cut at the group's inner edge
        // when the panel is lower than that.
        const int height = std::min(headerAndRow, inner.GetBottom() + 1 - gridTop);
        grids[i]->SetSize(left, gridTop, half, std::max(1, height));
        // Taken after SetSize, so it fits the new width. The last column gets the remainder and no
        // strip stays empty: 182 pixels split into 60, 60 and 62.
        const int column = (grids[i]->GetClientSize().x) / 3;
        for (int c = 0; c < 3; ++c)
            grids[i]->SetColumnWidth(c, c < 2 ? column : grids[i]->GetClientSize().x - 2 * column);
    }
}

void SpotUserCalibration::ShowCells(const SpotUserCalibrationModel::Cells& cells) {
    for (int i = 0; i < 6; ++i)
        Grid(i / 3)->SetItemText(0, i % 3, FormatCell(cells[std::size_t(i)], m_separator));
}

// Reads what the cells show, not what the model stores, so the values carry at most the four
// decimals displayed. Text that can't be parsed counts as 0.
SpotUserCalibrationModel::Cells SpotUserCalibration::ShownCells() const {
    SpotUserCalibrationModel::Cells cells{};
    for (int i = 0; i < 6; ++i) {
        double value = 0.0;
        if (!UserDecimal::Parse(Grid(i / 3)->GetItemText(0, i % 3).utf8_string(), m_separator, value))
            value = 0.0;
        cells[std::size_t(i)] = value;
    }
    return cells;
}

// Follows the model rather than the switch, so it is called after the model has dealt with a
// click.
void SpotUserCalibration::ShowEnableState() {
    const bool on = m_model.GridsEnabled();
    for (CListCtrlEx* grid : {m_measured, m_reference}) {
        grid->Enable(on);
        // the row on white, its text grey while the grids are off
        grid->SetRowColors(0, 0x00FFFFFF, on ? 0x00000000 : 0x00808080);
        grid->ForceRefresh();
    }
}

// Looks in both grids although they share one editor, and tells the caller whether an edit was
// open. The 1 makes the grid take over the typed text instead of dropping it.
bool SpotUserCalibration::EndOpenEdit() {
    bool ended = false;
    for (CListCtrlEx* grid : {m_measured, m_reference})
        if (grid->GetModel().EditOpen()) {
            grid->EndCellEdit(1);
            ended = true;
        }
    return ended;
}

// The open edit is ended first, or ShownCells would miss what was just typed. If CheckClicked
// returns true, the cells are filled again from the model's stored values.
void SpotUserCalibration::OnSwitch(wxCommandEvent&) {
    EndOpenEdit();
    if (m_model.CheckClicked(m_switch->IsChecked(), ShownCells())) ShowCells(m_model.StoredCells());
    ShowEnableState();
}

// Opens the editor on one cell: position 4 is the second column of the reference grid. Returns
// null for a position outside 0 to 5 or when the grid doesn't begin the edit, and then the focus
// stays where it was.
ZyEditBox* SpotUserCalibration::EditCell(int position) {
    if (position < 0 || position > 5) return nullptr;
    if (Grid(position / 3)->BeginCellEdit(0, position % 3) != 1) return nullptr;
    m_cellEditor->TextCtrl()->SetFocus();
    m_cellEditor->TextCtrl()->SelectAll();
    return m_cellEditor;
}

// Returns true only when the model took the values; false means that a message was shown and the
// page should stay. For an invalid value the cell at fault is opened for editing, while a refusal
// only gives the message.
bool SpotUserCalibration::Commit() {
    // An open edit ends first and is written into its cell.
    if (EndOpenEdit()) SetFocus();
    const SpotUserCalibrationModel::CommitResult result =
        m_model.CommitPage(m_switch->IsChecked(), ShownCells());
    if (result.kind == SpotUserCalibrationModel::Commit::Ok) return true;
    const int id = result.kind == SpotUserCalibrationModel::Commit::InvalidValue ? kInvalidValues : kRefused;
    m_messages.Show(id, m_messages.Text(id).value_or(std::string()), MessageIcon::Error);
    if (result.kind == SpotUserCalibrationModel::Commit::InvalidValue) {
        // Copied into a local because the callback below runs after this method has returned. The
        // callback checks for an open edit first, so that it doesn't start over one already in
        // progress.
        const int position = result.position;
        EditCell(position);
        // A refused tab change comes from a click on the tab row, which takes the focus once the
        // click is handled and so ends the edit: the editor opens on the cell again after it.
        CallAfter([this, position] {
            if (!Grid(position / 3)->GetModel().EditOpen()) EditCell(position);
        });
    }
    return false;
}

// The transparent pen leaves out the rectangle's outline, so the whole area turns white without a
// border.
void SpotUserCalibration::PaintBackground(wxDC& dc, const wxPoint&, const wxSize& size) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(wxPoint(0, 0), size);
}

} // namespace zy
