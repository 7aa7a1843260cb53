/*
 * Lets the user pick an instrument and one of its lenses, load calibration data for it and
 * connect. Decisions sit in m_model; the window only passes on what the user did and then mirrors
 * the model's state through ShowState, so each handler changes the model first and calls ShowState
 * after. Run fills the list and selects the first instrument before the dialog appears. Changes
 * the code itself makes to the grid are wrapped in m_updating, which keeps the grid's cursor
 * events from being taken for the user's choice.
 */
#include "app/measure/window/ConnectDialog.h"

#include "app/controls/FocusFrame.h"

#include "app/controls/CFolderDlg.h"
#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyGroupBox.h"
#include "app/controls/CZyListCtrl.h"
#include "app/controls/CZyRDButton.h"
#include "app/controls/PngResource.h"
#include "app/controls/TextResolution.h"
#include "app/measure/window/CalibrationCopyProgress.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/dcclient.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>

namespace zy {

namespace fs = std::filesystem;

namespace {
constexpr int kMargin = 8;
constexpr int kListWidth = 560;
constexpr int kListHeight = 120;
// Serial number, model and five lens columns. The headings array in BuildControls must have this
// many entries, and a lens's status stands in column lens + 2.
constexpr int kColumns = 7;
constexpr unsigned kTitleText = res::IDS_CONNECT;
constexpr unsigned kCancelText = res::IDS_CANCEL;
constexpr unsigned kDeviceGroupText = res::IDS_CONNECT_DEVICE_LIST;
constexpr unsigned kLoadText = res::IDS_CONNECT_LOAD_CALIBRATION;
constexpr unsigned kLensGroupText = res::IDS_CONNECT_LENS_GROUP;
constexpr unsigned kLegendGroupText = res::IDS_CONNECT_LEGEND;
constexpr unsigned kSerialText = res::IDS_SERIAL_NUMBER;
constexpr unsigned kModelText = res::IDS_MODEL;
} // namespace

// The 480 height is provisional, as LayoutControls sets the client size from the content. The
// width, 560 + 4 * 8 = 592, is what LayoutControls also reaches when no column has to widen.
ConnectDialog::ConnectDialog(wxWindow* parent, InstrumentFacade& facade, ProjectSettings& project,
                             ApplicationSettings& application, UserMessages& messages,
                             const TextSource* texts, CalibrationMedium medium)
    : ZyDialog(parent, 223, "", wxSize(kListWidth + 4 * kMargin, 480), texts),
      m_model(facade, project, application, messages), m_medium(std::move(medium)) {
    BuildControls();
}

// A text that can't be found shows as its number in double braces, for example "{{223}}" for id
// 223, so a gap in the texts is visible and no caller has to handle a failure.
std::string ConnectDialog::Text(unsigned id) const {
    const TextSource* texts = Texts();
    if (texts == nullptr) return "{{" + std::to_string(id) + "}}";
    return texts->String(id).value_or("{{" + std::to_string(id) + "}}");
}

// The order in which the controls are created matters: the Tab handler below walks GetChildren in
// that order to find the next control. LayoutControls comes last because it measures captions and
// sizes of controls that must exist by then.
void ConnectDialog::BuildControls() {
    SetTitle(wxString::FromUTF8(Text(kTitleText)));
    m_deviceGroup = new CZyGroupBox(this, 163, wxString::FromUTF8(Text(kDeviceGroupText)));
    m_list = new CZyListCtrl(this, kDeviceList, wxDefaultPosition, wxSize(kListWidth, kListHeight));
    m_list->SetSingleRowSelection(true); // one at a time
    const unsigned headings[kColumns] = {kSerialText,
                                         kModelText,
                                         res::IDS_LENS_STANDARD,
                                         res::IDS_LENS_WIDE,
                                         res::IDS_LENS_TELEPHOTO,
                                         res::IDS_LENS_MACRO1,
                                         res::IDS_LENS_MACRO2};
    for (int c = 0; c < kColumns; ++c)
        m_list->InsertColumn(c, wxString::FromUTF8(Text(headings[c])), kListWidth / kColumns, wxALIGN_CENTRE);
    m_list->SubclassHeader();
    m_list->EnableGridLines(true);
    m_list->SetGridLineColour(wxColour(0xCC, 0xCC, 0xCC));
    m_list->DisableDragColSize();
    m_lensGroup = new CZyGroupBox(this, kLensGroupText, wxString::FromUTF8(Text(kLensGroupText)));
    for (int i = 0; i < ConnectDialogModel::kLensCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        wxImage usable, other;
        LoadPngResource(usable, kUsablePictures[at], false);
        LoadPngResource(other, kOtherPictures[at], false);
        // A picture that fails to load is replaced by a bitmap of 60 by 40, the size
        // LayoutControls reserves, so the static bitmap below gets a valid one either way.
        m_usable[at] = usable.IsOk() ? wxBitmap(usable) : wxBitmap(60, 40);
        m_other[at] = other.IsOk() ? wxBitmap(other) : wxBitmap(60, 40);
        m_radios[at] = new CZyRDButton(this, kRadioIds[at], wxEmptyString, wxDefaultPosition, wxSize(22, 22));
        m_radios[at]->LoadImages();
        m_pictures[at] = new wxStaticBitmap(this, kPictureIds[at], m_other[at]);
        m_labels[at] = new wxStaticText(this, kLabelIds[at], wxString::FromUTF8(Text(kLabelTexts[at])),
                                        wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
        m_radios[at]->Bind(wxEVT_RADIOBUTTON, &ConnectDialog::OnLensRadio, this);
        // a lens radio has no caption to frame: the dialog marks the focused lens
        for (const wxEventTypeTag<wxFocusEvent>& type : {wxEVT_SET_FOCUS, wxEVT_KILL_FOCUS})
            m_radios[at]->Bind(type, [this](wxFocusEvent& event) {
                // Skipping lets the radio button do its own focus handling as well; the Refresh
                // then makes PaintBackground draw or drop the dots around the lens.
                event.Skip();
                Refresh();
            });
        m_radios[at]->Disable();
        m_labels[at]->Disable();
    }
    // One ring: checking one lens clears the others.
    RadioRingNode* ring[ConnectDialogModel::kLensCount];
    // LinkCycle takes base class pointers, so the buttons are copied into an array of that type
    // first.
    for (std::size_t i = 0; i < m_radios.size(); ++i)
        ring[i] = m_radios[i];
    RadioRingNode::LinkCycle(ring, ConnectDialogModel::kLensCount);
    m_legendGroup = new CZyGroupBox(this, 900, wxString::FromUTF8(Text(kLegendGroupText)));
    const std::string legend = Text(res::IDS_CALIB_USABLE) + " : " + Text(res::IDS_CALIB_USABLE_LEGEND) +
                               "\n" + Text(res::IDS_CALIB_UNUSABLE) + " : " +
                               Text(res::IDS_CALIB_UNUSABLE_LEGEND) + "\n" + Text(res::IDS_CALIB_MISSING) +
                               " : " + Text(res::IDS_CALIB_MISSING_LEGEND);
    m_legend = new wxStaticText(this, 899, wxString::FromUTF8(legend));
    // where the caption needs it, wider than the picture, its middle stretched
    const wxString load = wxString::FromUTF8(Text(kLoadText));
    m_load = AddButton(kLoadButton, load, wxPoint(kMargin, kMargin), CaptionedButtonWidth(this, load, 100));
    AddOkCancel(wxString::FromUTF8(Text(kTitleText)), wxString::FromUTF8(Text(kCancelText)));
    // OK and Load start disabled, like the radios and labels; ShowState enables them once the
    // model allows it.
    if (wxWindow* ok = FindWindow(kIdOk)) ok->Disable();
    m_load->Disable();

    // The cursor moves by a click or a key: its row alone is selected, once the grid is done.
    m_list->Bind(wxEVT_GRID_SELECT_CELL, [this](wxGridEvent& event) {
        // Skipping lets the grid finish moving its cursor. The selection is then set through
        // CallAfter, since the grid's own handling of the click or key could otherwise change it
        // again.
        event.Skip();
        if (m_updating) return;
        const int row = event.GetRow();
        // The row is captured by value because the event no longer exists when the deferred call
        // runs. SelectDevice checks the row again, as the list may have been refilled meanwhile.
        CallAfter([this, row] { SelectDevice(row); });
    });
    // Tab leaves the instrument list at once (the grid would first walk its columns unseen).
    m_list->Bind(wxEVT_GRID_TABBING, [this](wxGridEvent& event) {
        // to the next control that takes the focus, in the dialog's order (the toolkit's own move
        // stays among the grid's inner windows)
        const wxWindowList& children = GetChildren();
        // A copy of the child list, so that Shift+Tab can search it backwards by reversing it.
        std::vector<wxWindow*> order(children.begin(), children.end());
        if (event.ShiftDown()) std::reverse(order.begin(), order.end());
        const auto self = std::find(order.begin(), order.end(), m_list);
        // The search starts just after the list and does not wrap round: with no control able to
        // take the focus beyond it, the focus stays. If the list were not among the children, the
        // loop would not run at all.
        for (auto it = self == order.end() ? order.end() : self + 1; it != order.end(); ++it)
            if ((*it)->CanAcceptFocusFromKeyboard()) {
                (*it)->SetFocusFromKbd();
                return;
            }
    });
    // A click on no row deselects, which disables everything.
    m_list->GetGridWindow()->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        // The mouse position is relative to the visible part of the grid, so the scroll offset is
        // added before asking for the row. YToRow gives a negative value below the last row.
        const wxPoint logical = m_list->CalcUnscrolledPosition(event.GetPosition());
        if (m_list->YToRow(logical.y) >= 0) {
            event.Skip();
            return;
        }
        // The event isn't skipped here, so the grid never sees the click and the focus has to be
        // set by hand.
        m_list->SetFocus();
        SelectDevice(-1);
    });
    Bind(wxEVT_BUTTON, &ConnectDialog::OnLoad, this, kLoadButton);
    Bind(wxEVT_BUTTON, &ConnectDialog::OnConnect, this, kIdOk);
    LayoutControls();
}

// Returns false when the model cannot open, and Run then reports a cancel without showing the
// dialog. Otherwise the list is filled and its first row selected.
bool ConnectDialog::Prepare() {
    if (!m_model.Open()) return false;
    FillRows();
    // FillRows has cleared the flag on its way out, so it must be set again before the cursor is
    // moved.
    m_updating = true;
    m_list->ClearSelection();
    if (m_list->GetItemCount() > 0) {
        m_list->SetGridCursor(0, 0);
        m_list->SelectItem(0);
    }
    m_updating = false;
    // The cursor handler was muted above, so the model is told of the first row directly, and
    // before ShowState reads its state.
    m_model.SelectionChanged(0);
    ShowState();
    m_list->SetFocus();
    return true;
}

int ConnectDialog::Run() {
    if (!Prepare()) return kIdCancel;
    return ShowModal();
}

// Rebuilds all rows from the model. It restores no selection; Prepare and OnLoad each choose a row
// afterwards.
void ConnectDialog::FillRows() {
    m_updating = true;
    m_list->DeleteAllItems();
    for (int row = 0; row < m_model.RowCount(); ++row) {
        const InstrumentProperty& property = m_model.Row(row);
        m_list->InsertItem(row, wxString::Format("%d", property.serialNumber));
        m_list->SetItemText(row, 1,
                            wxString::FromUTF8(Text(ConnectDialogModel::ModelTextId(property.modelVariant))));
        for (int lens = 0; lens < ConnectDialogModel::kLensCount; ++lens)
            m_list->SetItemText(
                row, lens + 2,
                wxString::FromUTF8(Text(m_model.StatusTexts(row)[static_cast<std::size_t>(lens)])));
    }
    m_updating = false;
}

// Copies the model's state into the controls. Call it after each change to the model, since
// nothing else updates the buttons, radios and pictures.
void ConnectDialog::ShowState() {
    const ConnectDialogModel::Controls& state = m_model.State();
    if (wxWindow* ok = FindWindow(kIdOk)) ok->Enable(state.okEnabled);
    m_load->Enable(state.loadEnabled);
    for (std::size_t i = 0; i < m_radios.size(); ++i) {
        m_radios[i]->Enable(state.radioEnabled[i]);
        // Unchecked radios are cleared in this pass and the checked one is set in a second pass.
        // As checking one lens clears the others in the ring, setting it last leaves the result
        // independent of the order of the lenses.
        if (!state.radioChecked[i]) m_radios[i]->SetCheck(0);
        m_radios[i]->Refresh();
        m_labels[i]->Enable(state.labelEnabled[i]);
        m_pictures[i]->SetBitmap(state.usablePicture[i] ? m_usable[i] : m_other[i]);
    }
    for (std::size_t i = 0; i < m_radios.size(); ++i)
        if (state.radioChecked[i]) m_radios[i]->SetCheck(1);
    const int selected = m_model.SelectedRow();
    // There may be no selected row (-1). Only the selected row's lens columns are rewritten; the
    // other rows keep the texts FillRows gave them.
    if (selected >= 0 && selected < m_list->GetItemCount())
        for (int lens = 0; lens < ConnectDialogModel::kLensCount; ++lens)
            m_list->SetItemText(
                selected, lens + 2,
                wxString::FromUTF8(Text(m_model.StatusTexts(selected)[static_cast<std::size_t>(lens)])));
    Refresh();
}

// Places everything from top to bottom, with y as the running top edge of the next group. Sizes
// follow the dialog's font and the translated texts, so font and captions must be set before this
// runs.
void ConnectDialog::LayoutControls() {
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const int line = dc.GetCharHeight();
    const int captionBand = CZyGroupBox::CaptionBandBottom(0, line) + 4;
    int y = kMargin;
    // Columns widen for their captions and any text they can show, so a large font cuts nothing.
    const auto widest = [&dc](std::initializer_list<std::string> texts) {
        int width = 0;
        for (const std::string& text : texts)
            width = std::max(width, dc.GetTextExtent(wxString::FromUTF8(text)).x);
        return width;
    };
    // Space added to the text, growing with the font: a line height of 18 gives 2 * 18 / 3 + 4 =
    // 16 pixels.
    const int cellPadding = 2 * line / 3 + 4;
    const int statusWidth =
        widest({Text(res::IDS_CALIB_USABLE), Text(res::IDS_CALIB_UNUSABLE), Text(res::IDS_CALIB_MISSING)});
    int listWidth = 0;
    for (int c = 0; c < kColumns; ++c) {
        int content = statusWidth;
        // Eight digits stand in for the serial numbers, so the width does not depend on which
        // instruments are listed.
        if (c == 0) content = widest({"00000000"});
        if (c == 1)
            content = widest(
                {Text(res::IDS_MODEL_NAME_0), Text(res::IDS_MODEL_NAME_1), Text(res::IDS_MODEL_NAME_OTHER)});
        // A column is at least 560 / 7 = 80 pixels wide. With a padding of 16, a text of 70 needs
        // 86 and widens its column, while one of 50 needs 66 and leaves it at 80.
        const int width =
            std::max(kListWidth / kColumns,
                     std::max(content, dc.GetTextExtent(m_list->GetColumnCaption(c)).x) + cellPadding);
        m_list->SetColumnWidth(c, width);
        listWidth += width;
    }
    listWidth = std::max(listWidth, kListWidth);
    // At least the column headings and four rows fit without scrolling, even where a large font
    // makes the rows taller.
    const int listHeight = std::max(kListHeight, m_list->GetColLabelSize() + 4 * m_list->GetDefaultRowSize());
    const int groupWidth = listWidth + 2 * kMargin;
    const int left = kMargin;

    const int deviceHeight = captionBand + listHeight + kMargin;
    m_deviceGroup->SetSize(left, y, groupWidth, deviceHeight);
    m_list->SetSize(left + kMargin, y + captionBand, listWidth, listHeight);
    y += deviceHeight + kMargin;

    int labelWidth = 0;
    for (wxStaticText* label : m_labels)
        labelWidth = std::max(labelWidth, dc.GetTextExtent(label->GetLabel()).x);
    labelWidth += 4;
    // From top to bottom: caption, radio (22), gap (8), picture (40), gap (4), one line for the
    // name, margin. The SetSize calls in the loop below repeat these numbers and must change
    // together with them.
    const int lensHeight = captionBand + 22 + 8 + 40 + 4 + line + kMargin;
    m_lensGroup->SetSize(left, y, groupWidth, lensHeight);
    for (std::size_t i = 0; i < m_radios.size(); ++i) {
        // Centre of one of five equal parts of the group; the 10 is twice the five lenses. For a
        // group width of 576 the centres lie 57, 172, 288, 403 and 518 pixels from its left edge.
        const int centre = left + groupWidth * (2 * static_cast<int>(i) + 1) / 10;
        m_radios[i]->SetSize(centre - 11, y + captionBand, 22, 22);
        m_pictures[i]->SetSize(centre - 30, y + captionBand + 22 + 8, 60, 40);
        // All labels get the width of the longest name, so each centred text stands under its
        // picture.
        m_labels[i]->SetSize(centre - labelWidth / 2, y + captionBand + 22 + 8 + 40 + 4, labelWidth, line);
    }
    y += lensHeight + kMargin;

    const wxSize legendSize = dc.GetMultiLineTextExtent(m_legend->GetLabel());
    const int legendHeight = captionBand + legendSize.y + kMargin;
    m_legendGroup->SetSize(left, y, groupWidth, legendHeight);
    m_legend->SetSize(left + kMargin, y + captionBand, groupWidth - 2 * kMargin, legendSize.y);
    y += legendHeight + kMargin;

    wxWindow* ok = FindWindow(kIdOk);
    wxWindow* cancel = FindWindow(kIdCancel);
    const int buttonHeight = m_load->GetSize().y;
    const int width = groupWidth + 2 * kMargin;
    m_load->Move(left, y);
    // The right edge of Cancel lies one margin inside the dialog, and OK stands 10 pixels to the
    // left of Cancel. Both are placed from the final width, so widened columns push them outwards.
    if (ok != nullptr && cancel != nullptr) {
        cancel->Move(width - kMargin - cancel->GetSize().x, y);
        ok->Move(cancel->GetPosition().x - 10 - ok->GetSize().x, y);
    }
    SetClientSize(width, y + buttonHeight + kMargin);
}

// Draws the focus mark on the dialog's own background, because it encloses three separate
// controls. The focus handlers bound in BuildControls request the repaint that moves it.
void ConnectDialog::PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) {
    ZyDialog::PaintBackground(dc, offset, size);
    const wxWindow* focus = FindFocus();
    for (std::size_t i = 0; i < m_radios.size(); ++i) {
        if (focus != m_radios[i]) continue;
        // the radio's own dotted mark, around the lens: its radio, picture and name
        wxRect box = m_radios[i]->GetRect().Union(m_pictures[i]->GetRect()).Union(m_labels[i]->GetRect());
        box.Inflate(2);
        // The controls' rectangles are in the dialog's coordinates; subtracting the offset moves
        // them into those of dc. With an offset of (0, 30), a box whose top is 100 is drawn at 70.
        box.Offset(-offset);
        DrawFocusDots(dc, box);
    }
}

// Gives -1 when nothing is selected, the same value SelectDevice takes for no row.
int ConnectDialog::FirstSelected() const {
    const std::vector<int> rows = m_list->GetSelectedItems();
    return rows.empty() ? -1 : rows.front();
}

// Makes the given row the only selected one and passes it to the model; a negative row deselects
// everything. It serves both the deferred cursor move and a click below the rows.
void ConnectDialog::SelectDevice(int row) {
    // The call may have been deferred while the list was refilled, so a row past the end counts as
    // no row.
    if (row >= m_list->GetItemCount()) row = -1;
    const std::vector<int> rows = m_list->GetSelectedItems();
    // True when the grid already shows exactly this choice. If rows 0 and 2 are selected and row 2
    // is asked for, the size is 2, so the selection is cleared and set to row 2 alone.
    const bool alone = row < 0 ? rows.empty() : rows.size() == 1 && rows.front() == row;
    // Grid and model must both agree before the work is skipped; the grid may already show the row
    // while the model still holds the previous one.
    if (alone && row == m_model.SelectedRow()) return;
    m_updating = true;
    m_list->ClearSelection();
    if (row >= 0) m_list->SelectItem(row);
    m_updating = false;
    m_model.SelectionChanged(row);
    ShowState();
}

// The position of the event's id in kRadioIds is the lens number given to the model. ShowState
// then sets the radios from the model's state, so the model has the last word on which lens is
// checked.
void ConnectDialog::OnLensRadio(wxCommandEvent& event) {
    for (std::size_t i = 0; i < m_radios.size(); ++i)
        if (event.GetId() == kRadioIds[i]) m_model.ChooseLens(static_cast<int>(i));
    ShowState();
}

// The dialog hands itself to the model along with the medium; ChooseFolder and RunCopy are what it
// offers for the user's part of the loading.
void ConnectDialog::OnLoad(wxCommandEvent&) {
    switch (m_model.LoadCalibrationData(m_medium, *this)) {
    case ConnectDialogModel::InstallResult::CloseDialog:
        EndModal(kIdOk);
        return;
    case ConnectDialogModel::InstallResult::Installed: {
        FillRows();
        // The rows were made anew: the one Connect acts on shows as chosen again.
        const int row = m_model.SelectedRow();
        if (row >= 0 && row < m_list->GetItemCount()) {
            m_updating = true;
            m_list->SetGridCursor(row, 0);
            m_list->SelectItem(row);
            m_updating = false;
        }
        break;
    }
    case ConnectDialogModel::InstallResult::Stopped:
        break;
    }
    // Also needed after Stopped: RunCopy leaves Load, OK and the radios disabled, and this is
    // where they return to what the model allows.
    ShowState();
}

void ConnectDialog::OnConnect(wxCommandEvent&) {
    m_model.Connect();
    EndModal(kIdOk);
}

// Gives no value when the folder dialog is cancelled. Paths are passed to and from the dialog as
// UTF-8.
std::optional<fs::path> ConnectDialog::ChooseFolder(const fs::path& start) {
    // Without a text the caption stays empty here, unlike in Text, which would show the number in
    // braces.
    const TextSource* texts = Texts();
    CFolderDlg chooser(
        this, wxString::FromUTF8(texts != nullptr ? texts->String(res::IDS_CHOOSE_FOLDER).value_or("") : ""));
    chooser.SetStartFolder(wxString::FromUTF8(start.string()));
    if (chooser.DoModal() == 0) return std::nullopt;
    return fs::path(chooser.GetFolderPath().utf8_string());
}

// Shows the progress window while the copy runs and returns how it ended. The controls are
// disabled before that window is created.
CalibrationCopy::Outcome ConnectDialog::RunCopy(CalibrationCopy& copy) {
    // Nothing of the dialog may run or close while the copy writes into the calibration folder.
    std::vector<wxWindow*> disabled{m_load, FindWindow(kIdOk), FindWindow(kIdCancel)};
    for (CZyRDButton* radio : m_radios)
        disabled.push_back(radio);
    // FindWindow gives null for a button that does not exist, hence the check on each entry.
    for (wxWindow* window : disabled)
        if (window != nullptr) window->Disable();
    CalibrationCopyProgress progress(this, copy, Texts());
    const CalibrationCopy::Outcome outcome = progress.Run();
    // Only Cancel is enabled again here. Whether the other controls may be used depends on the
    // model's state after the copy, which ShowState applies when OnLoad finishes.
    if (wxWindow* cancel = FindWindow(kIdCancel)) cancel->Enable();
    return outcome;
}

} // namespace zy
