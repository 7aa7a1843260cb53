/*
 * Shows and edits the detailed measuring parameters: exposure, user calibration, count, filter
 * type and smear. The controls hold no rules of their own: an event goes to the
 * DetailedParameterModel, which changes its state, and ShowControls then writes that state back
 * into the controls. The m_showing flag stops this refill from being taken for user input. The
 * count box is the exception, as its text may be typed freely and is taken when the focus leaves
 * it or by TransferCount. Layout depends on the texts, so a refill lays the panel out again.
 */
#include "app/measure/window/Measureparam_Detailed_Panel.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyCMBox.h"
#include "app/controls/CZyGroupBox.h"
#include "app/controls/FileChooser.h"
#include "app/controls/FocusCommit.h"
#include "app/controls/RefusedInput.h"
#include "app/controls/TextResolution.h"
#include "app/controls/TextSource.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/InstrumentError.h"
#include "app/core/MeasureCondition.h"
#include "app/core/UserMessages.h"
#include "app/measure/FinderDriver.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/InstrumentSdk.h"
#include "app/measure/MeasurePerformModel.h"
#include "app/measure/MeasurementParameterHelper.h"
#include "app/measure/window/CaptionedButton.h"
#include "app/measure/window/ProgressDialog.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/dcbuffer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdio>

namespace zy {

namespace {

constexpr int kGap = 8;
constexpr int kRowHeight = 24;
// These values index m_labels, so a new one needs room in that array.
enum Label { SyncLabel, ModeLabel, ShutterLabel, CountLabel, TypeLabel, SmearLabel };

wxArrayString Items(std::initializer_list<std::string> texts) {
    wxArrayString items;
    for (const std::string& text : texts)
        items.Add(wxString::FromUTF8(text));
    return items;
}

} // namespace

Measureparam_Detailed_Panel::Measureparam_Detailed_Panel(wxWindow* parent, const wxPoint& pos, int width,
                                                         Context context)
    : m_context(std::move(context)) {
    // The paint handler's wxAutoBufferedPaintDC requires this style, which also keeps the system
    // from erasing the background before each paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The height of 100 is provisional; LayoutControls sets the real one at the end of the
    // constructor.
    Create(parent, wxID_ANY, pos, wxSize(width, 100), wxBORDER_NONE | wxTAB_TRAVERSAL);
    SetFont(parent->GetFont());

    // The caller's services are copied and the ones that need this window are replaced. The
    // lambdas hold this panel's pointer, so the model must not outlive it; m_model owns the model
    // for that reason.
    DetailedParameterModel::Services services = m_context.services;
    services.text = [this](int id) { return Text(id); };
    services.runExposureCheck = [this](CheckProgressModel::ExposureCheckResult& result) {
        return RunExposureCheck(result);
    };
    services.showInformation = [this](const std::string& text) {
        if (m_context.messages) m_context.messages->Show(0, text, MessageIcon::Information);
    };
    services.showCheckFailure = [this](int stringId, int code) {
        if (!m_context.messages) return;
        std::string text = Text(stringId);
        // The instrument's own reason, where the library's answer has one.
        const int reason = InstrumentErrorStringId(code);
        if (reason > 0) text += "\n" + m_context.messages->Text(reason).value_or(std::string());
        m_context.messages->Show(stringId, text, MessageIcon::Error);
    };
    // The working condition's address is read once here, so the callback keeps using that object
    // even if the helper is pointed at another later. Without a dialog in the context, whatever
    // the caller's services hold for it stays in place.
    if (m_context.runSyncDialog) {
        auto run = m_context.runSyncDialog;
        MeasureCondition* measure = m_context.helper->workingMeasure;
        services.runSyncDialog = [run, measure](int* flag, double* hertz) {
            return run(*measure, flag, hertz);
        };
    }
    // Helper, driver and target are dereferenced without a test, so the context must supply all
    // three. The services are moved, so nothing may be read from the local copy afterwards.
    m_model = std::make_unique<DetailedParameterModel>(*m_context.helper, *m_context.driver,
                                                       *m_context.target, std::move(services));

    const auto label = [this](int id, int text) {
        return new wxStaticText(this, id, wxString::FromUTF8(Text(text)));
    };
    m_groups[0] = new CZyGroupBox(this, IdExposureGroup, wxString::FromUTF8(Text(res::IDS_EXPOSURE_GROUP)));
    m_labels[SyncLabel] = label(339, 2);
    m_syncText = new ZyEditBox(this, IdSyncText);
    m_syncText->SetMode(-1);
    m_syncText->SetReadOnly(true);
    m_syncText->BuildFilter();
    m_syncButton = new CZyBTButton(this, IdSyncButton, wxString::FromUTF8(Text(res::IDS_FINDER_SYNC_BUTTON)),
                                   wxDefaultPosition, wxSize(100, kRowHeight));
    m_syncButton->LoadImages(1, 3271, 3272, 3273, 3274);
    m_labels[ModeLabel] = label(325, 3);
    m_mode = new CZyCMBox;
    // The order of the entries is the order of the model's exposureModeIndex, as the index passes
    // both ways unchanged; the type and smear boxes below work the same way.
    m_mode->Create(
        this, IdExposureMode, wxDefaultPosition, wxSize(150, kRowHeight),
        Items({Text(res::IDS_EXPOSURE_FIXED), Text(res::IDS_EXPOSURE_AUTO), Text(res::IDS_EXPOSURE_MULTI)}),
        wxCB_READONLY);
    m_labels[ShutterLabel] = label(IdShutterLabel, 4);
    m_shutter = new CZyCMBox;
    m_shutter->Create(this, IdShutter, wxDefaultPosition, wxSize(150, kRowHeight), {}, wxCB_READONLY);
    m_checkButton =
        new CZyBTButton(this, IdCheckButton, wxString::FromUTF8(Text(res::IDS_EXPOSURE_CHECK_TITLE)),
                        wxDefaultPosition, wxSize(150, kRowHeight));
    m_checkButton->LoadImages(1, 3271, 3272, 3273, 3274);

    m_groups[1] =
        new CZyGroupBox(this, IdCalibrationGroup, wxString::FromUTF8(Text(res::IDS_USER_CALIBRATION_GROUP)));
    m_calibrationCheck =
        new CZyCKBox(this, IdCalibrationCheck, wxString::FromUTF8(Text(res::IDS_PERFORM_APPLY_EVALUATION)));
    m_calibrationCheck->LoadImages();
    m_calibrationFile = new ZyEditBox(this, IdCalibrationFile);
    m_calibrationFile->SetMode(-1);
    m_calibrationFile->SetReadOnly(true);
    m_calibrationFile->BuildFilter();
    m_browse = new CZyBTButton(this, IdCalibrationBrowse, wxString(), wxDefaultPosition,
                               wxSize(kRowHeight, kRowHeight));
    m_browse->LoadImages(0, 3297, 3299, 3298, 3296);

    m_groups[2] = new CZyGroupBox(this, IdOtherGroup, wxString());
    m_labels[CountLabel] = label(332, 5);
    wxArrayString counts;
    for (int count : DetailedParameterModel::kCounts)
        counts.Add(wxString::Format("%d", count) + wxString::FromUTF8(Text(res::IDS_TIMES)));
    m_count = new CZyCMBox;
    // Style 0 leaves this box editable, unlike the read-only ones around it, so its text need not
    // match an entry. That is why the count has its own text handler and focus commit.
    m_count->Create(this, IdCount, wxDefaultPosition, wxSize(150, kRowHeight), counts, 0);
    m_labels[TypeLabel] = label(338, 14);
    m_type = new CZyCMBox;
    m_type->Create(this, IdType, wxDefaultPosition, wxSize(150, kRowHeight),
                   Items({Text(res::IDS_FILTER_ALL), "X", "Y", "Z"}), wxCB_READONLY);
    m_labels[SmearLabel] = label(337, 7);
    m_smear = new CZyCMBox;
    m_smear->Create(this, IdSmear, wxDefaultPosition, wxSize(150, kRowHeight),
                    Items({Text(res::IDS_NONE), Text(res::IDS_SMEAR_NORMAL), Text(res::IDS_SMEAR_PRECISE)}),
                    wxCB_READONLY);
    for (CZyCMBox* box : {m_mode, m_shutter, m_count, m_type, m_smear}) {
        box->LoadImages(0);
        box->Bind(wxEVT_COMBOBOX, &Measureparam_Detailed_Panel::OnCombo, this);
    }
    m_count->Bind(wxEVT_TEXT, &Measureparam_Detailed_Panel::OnCountText, this);
    // the count is taken when the keyboard leaves the box, and before a command reads the page
    const FocusCommit::Commit countLeft = [this](FocusCommit::Cause) {
        m_model->OnCountLeft(m_count->GetValue().utf8_string());
    };
    FocusCommit::Attach(m_count, countLeft);
    // The keyboard focus can sit in the box's inner text control rather than in the box, so
    // leaving either one commits the count.
    if (m_count->GetTextCtrl()) FocusCommit::Attach(m_count->GetTextCtrl(), countLeft);

    m_syncButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_model->OnSyncButton();
        ShowControls();
    });
    m_checkButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_model->OnExposureCheck();
        ShowControls();
    });
    m_calibrationCheck->Bind(wxEVT_CHECKBOX, &Measureparam_Detailed_Panel::OnCalibrationCheck, this);
    m_browse->Bind(wxEVT_BUTTON, &Measureparam_Detailed_Panel::OnBrowse, this);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
    });
    // The controls were created without positions; this first layout places them and must come
    // after all of them exist.
    LayoutControls(width);
}

Measureparam_Detailed_Panel::~Measureparam_Detailed_Panel() = default;

// A missing text gives an empty string, which OnBrowse relies on to choose its own file filter.
std::string Measureparam_Detailed_Panel::Text(int id) const {
    if (m_context.texts)
        if (auto text = m_context.texts->String(static_cast<unsigned>(id))) return *text;
    return std::string();
}

// The offset is ignored because a plain white fill looks the same at any position. The pen is
// white too, since DrawRectangle would otherwise leave an outline.
void Measureparam_Detailed_Panel::PaintBackground(wxDC& dc, const wxPoint&, const wxSize& size) {
    dc.SetPen(*wxWHITE_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(wxRect(size));
}

void Measureparam_Detailed_Panel::LoadFromCondition(bool noRestart) {
    m_model->LoadFromCondition(noRestart);
    ShowControls();
}

// Copies the selections into the model's state, lets the model work on them and shows what it made
// of them; the model's code is returned unchanged. The count is not copied here, as it goes
// through OnCountLeft or TransferCount.
int Measureparam_Detailed_Panel::ReadControls(bool reloadCalibration) {
    DetailedParameterModel::Controls& controls = m_model->State();
    // A box without a selection answers -1, which becomes the first entry so that the state never
    // carries a negative index.
    controls.exposureModeIndex = std::max(m_mode->GetSelection(), 0);
    controls.shutterIndex = std::max(m_shutter->GetSelection(), 0);
    controls.calibrationChecked = m_calibrationCheck->IsChecked();
    controls.typeIndex = std::max(m_type->GetSelection(), 0);
    controls.smearIndex = std::max(m_smear->GetSelection(), 0);
    const int r = m_model->ReadControls(reloadCalibration);
    ShowControls();
    return r;
}

// Writes the typed count straight into the working condition, past the model's state. On a refusal
// the condition keeps its old count, the focus goes back to the box, and false tells the caller
// not to go on.
bool Measureparam_Detailed_Panel::TransferCount() {
    const std::string text = m_count->GetValue().utf8_string();
    const auto count = DetailedParameterModel::ParseCount(text);
    if (!count) {
        // the range message the template's data exchange gives for 1..256
        if (m_context.messages)
            m_context.messages->Show(res::IDS_ENTER_INTEGER_RANGE,
                                     MeasurePerformModel::IntegerRangeText(*m_context.messages,
                                                                           DetailedParameterModel::kMinCount,
                                                                           DetailedParameterModel::kMaxCount),
                                     MessageIcon::Warning);
        FocusRefusedInput(m_count);
        return false;
    }
    // The upper limit of 256 fits easily in 16 bits, so the cast loses nothing.
    m_context.helper->workingMeasure->accumulation = static_cast<std::int16_t>(*count);
    return true;
}

void Measureparam_Detailed_Panel::ShowControls() {
    // Setting the values below can raise text and selection events; OnCombo and OnCountText ignore
    // them until the flag is cleared at the end.
    m_showing = true;
    const DetailedParameterModel::Controls& c = m_model->State();
    m_syncText->SetValue(wxString::FromUTF8(c.syncText));
    // The shutter list depends on the other settings, so it is rebuilt on each call.
    m_shutter->Clear();
    for (const ParameterChoice& choice : c.shutterChoices)
        m_shutter->Append(wxString::FromUTF8(choice.text));
    // The index may come from a longer list and is cut to the last entry: index 12 in a list of 8
    // selects 7. An empty list is left without a selection.
    if (!c.shutterChoices.empty())
        m_shutter->SetSelection(std::min<int>(c.shutterIndex, m_shutter->GetCount() - 1));
    if (m_layoutWidth > 0) {
        // new shutter texts may move the box to its own line or back: the page places what follows
        const bool ownLine = m_shutterOwnLine;
        LayoutControls(m_layoutWidth);
        // The event is posted, not sent, so the parent lays out only after this refill has
        // finished. It goes out only when the shutter row changed its form, since that is what
        // changes the panel's height here.
        if (ownLine != m_shutterOwnLine && GetParent() != nullptr)
            GetParent()->SendSizeEvent(wxSEND_EVENT_POST);
    }
    m_mode->SetSelection(c.exposureModeIndex);
    m_labels[ShutterLabel]->Enable(c.shutterEnabled);
    m_shutter->Enable(c.shutterEnabled);
    m_checkButton->Enable(c.shutterEnabled);
    m_calibrationCheck->SetCheck(c.calibrationChecked ? 1 : 0);
    m_calibrationCheck->Enable(c.calibrationEnabled);
    m_calibrationFile->SetValue(wxString::FromUTF8(c.calibrationName));
    m_calibrationFile->SetToolTipText(wxString::FromUTF8(c.calibrationPath));
    // The entry the text names is the list's current one, so Up and Down step from it (from none,
    // Down went to the first entry whatever the box showed).
    const wxString countText = wxString::FromUTF8(c.countText);
    // The comparison respects case. A typed count that matches no entry goes in as plain text,
    // which leaves OnCountText to tell the two cases apart by the selection.
    const int countEntry = m_count->FindString(countText, true);
    if (countEntry != wxNOT_FOUND)
        m_count->SetSelection(countEntry);
    else
        m_count->SetValue(countText);
    m_type->SetSelection(c.typeIndex);
    m_smear->SetSelection(c.smearIndex);
    m_showing = false;
    Refresh(false);
}

void Measureparam_Detailed_Panel::OnCombo(wxCommandEvent& event) {
    // Without this test the refill in ShowControls would feed its own values back to the model.
    if (m_showing) return;
    const int selection = event.GetSelection();
    switch (event.GetId()) {
    case IdExposureMode:
        m_model->OnExposureModeChanged(selection);
        break;
    case IdShutter:
        m_model->OnShutterChanged(selection);
        break;
    case IdCount:
        m_model->OnCountSelected(selection);
        return; // the box shows the entry itself
    case IdType:
        m_model->OnTypeSelected(selection);
        break;
    case IdSmear:
        m_model->OnSmearSelected(selection);
        break;
    default:
        return;
    }
    ShowControls();
}

void Measureparam_Detailed_Panel::OnCountText(wxCommandEvent& event) {
    // Skipped so that the box's own handling of the text goes on.
    event.Skip();
    // Only text that belongs to no list entry counts as an edit; choosing an entry is reported
    // through OnCombo.
    if (!m_showing && m_count->GetSelection() == wxNOT_FOUND) m_model->OnCountEdited();
}

void Measureparam_Detailed_Panel::OnCalibrationCheck(wxCommandEvent&) {
    m_model->OnCalibrationClicked(m_calibrationCheck->IsChecked());
    ShowControls();
}

void Measureparam_Detailed_Panel::OnBrowse(wxCommandEvent&) {
    std::string path;
    // A supplied chooser takes the place of the file dialog. Either way an empty path means that
    // nothing was chosen, and the present calibration stays.
    if (m_context.chooseFile) {
        path = m_context.chooseFile();
    } else {
        const wxString filter = wxString::FromUTF8(Text(res::IDS_USERCAL_FILE_FILTER));
        FileChooser::Request request;
        request.owner = this;
        request.folder = wxString::FromUTF8(m_context.calibrationFolder);
        request.name = "UserCalib.ucl";
        // The part before the bar is what the user reads and the part after it is the pattern, so
        // both parts name the two extensions.
        request.filter = filter.empty() ? wxString("*.ucl;*.ccl|*.ucl;*.ccl") : filter;
        path = FileChooser::ChooseOne(request).value_or(std::string());
    }
    if (path.empty()) return;
    m_model->OnCalibrationFileChosen(path);
    ShowControls();
}

// Called back by the model from OnExposureCheck. The dialog reaches the instrument through the
// four calls below and writes into the caller's result; the modal loop keeps both alive until it
// returns. Any close other than OK gives false.
bool Measureparam_Detailed_Panel::RunExposureCheck(CheckProgressModel::ExposureCheckResult& result) {
    InstrumentSdk* sdk = &m_context.helper->facade->Sdk();
    ProgressDialog::Calls calls;
    calls.setNotifiedParty = [sdk](platform::WindowHandle h) { return sdk->SetNotifiedParty(h); };
    calls.checkExposure = [sdk](int* out) { return sdk->CheckExposure(out); };
    calls.stopFinder = [sdk] { return sdk->StopFinder(); };
    calls.pollingStatus = [sdk] { return sdk->GetPollingStatus(); };
    ProgressDialog dialog(this, calls, Text(res::IDS_EXPOSURE_CHECKING), &result, m_context.texts);
    return dialog.ShowModal() == ZyDialog::kIdOk;
}

// The calibration check box stands in the label column, so its width counts as well as that of the
// labels.
int Measureparam_Detailed_Panel::LabelWidth() const {
    int labelWidth = 0;
    for (wxStaticText* label : m_labels)
        if (label) labelWidth = std::max(labelWidth, label->GetBestSize().x);
    return std::max(labelWidth, m_calibrationCheck->GetBestSize().x);
}

int Measureparam_Detailed_Panel::LeastWidth() const {
    // the controls' column: the sync text beside its button, a file name beside its browse button
    const int syncButton = CaptionedButtonWidth(m_syncButton, m_syncButton->GetLabel(), 100);
    const int controls = std::max(syncButton + kGap + 80, kRowHeight + kGap + 120);
    // These terms mirror LayoutControls, where the column gets the width less the labels and 40
    // pixels. With labels of 120 and a sync button of 100 the column needs 188, so the result is
    // 348, and a layout at 348 gives back exactly 188.
    return kGap + kGap + LabelWidth() + kGap + controls + 2 * kGap;
}

void Measureparam_Detailed_Panel::LayoutControls(int width) {
    // Remembered so that ShowControls can lay out again at the same width when the shutter texts
    // change.
    m_layoutWidth = width;
    const int inner = width - 2 * kGap;
    const int labelWidth = LabelWidth();
    const int controlLeft = kGap + kGap + labelWidth + kGap;
    const int controlWidth = std::max(width - kGap - kGap - controlLeft, 80);
    // Centres the label in the row and gives the control the rest of the column, less what a
    // button at its right needs.
    const auto row = [&](wxStaticText* label, wxWindow* control, int y, int rightReserve = 0) {
        if (label) {
            const int h = label->GetBestSize().y;
            label->SetSize(2 * kGap, y + (kRowHeight - h) / 2, labelWidth, h);
        }
        // a first layout narrower than the labels leaves no room (the page lays it out again)
        control->SetSize(controlLeft, y, std::max(0, controlWidth - rightReserve), kRowHeight);
    };
    const int caption = std::max(m_groups[0]->GetCaptionRect().height, 16);

    int top = 0;
    int y = top + caption + kGap;
    // The buttons are as wide as their pictures at 96 dpi, wider where their captions need it; the
    // synchronisation text keeps 80 pixels beside its button where there is room.
    const int syncButtonWidth = std::max(
        std::min(CaptionedButtonWidth(m_syncButton, m_syncButton->GetLabel(), 100), controlWidth - kGap - 80),
        100);
    // In a column of 250 with a caption that needs 140, the button gets 140 and the text 102. In a
    // column of 188 the button is held to 100, which leaves the text its 80.
    row(m_labels[SyncLabel], m_syncText, y, syncButtonWidth + kGap);
    PlaceCaptionedButton(m_syncButton, controlLeft + controlWidth - syncButtonWidth, y, syncButtonWidth,
                         kRowHeight);
    y += kRowHeight + kGap;
    row(m_labels[ModeLabel], m_mode, y);
    y += kRowHeight + kGap;
    // The longest shutter speed ("1/64   ND 50.0%   Gain x1") outgrows the column beside the longest
    // label at 144 dpi; then the box takes the group's width on the line below its label.
    int shutterNeed = 0;
    for (unsigned i = 0; i < m_shutter->GetCount(); ++i)
        shutterNeed = std::max(shutterNeed, m_shutter->GetTextExtent(m_shutter->GetString(i)).x);
    shutterNeed += kRowHeight + kGap;
    // The need is the longest text plus 32 pixels: in a column of 188 a text of 150 needs 182 and
    // stays beside its label, while one of 170 needs 202 and moves below it.
    m_shutterOwnLine = shutterNeed > controlWidth;
    if (m_shutterOwnLine) {
        const int h = m_labels[ShutterLabel]->GetBestSize().y;
        m_labels[ShutterLabel]->SetSize(2 * kGap, y + (kRowHeight - h) / 2, labelWidth, h);
        // A label taller than a row pushes the box further down, so the two do not overlap at
        // large fonts.
        y += std::max(kRowHeight, h + 2);
        // The box starts at the labels' left edge, and the width is chosen so that its right edge
        // still lines up with the other controls.
        m_shutter->SetSize(2 * kGap, y, controlLeft + controlWidth - 2 * kGap, kRowHeight);
    } else {
        row(m_labels[ShutterLabel], m_shutter, y);
    }
    y += kRowHeight + kGap;
    PlaceCaptionedButton(
        m_checkButton, controlLeft, y,
        std::min(CaptionedButtonWidth(m_checkButton, m_checkButton->GetLabel(), 150), controlWidth),
        kRowHeight);
    y += kRowHeight + kGap;
    // y already includes the gap after the last row, so the frame closes 8 pixels below the
    // button.
    m_groups[0]->SetSize(kGap, top, inner, y - top);

    top = y + kGap;
    y = top + caption + kGap;
    const int boxHeight = m_calibrationCheck->GetBestSize().y;
    m_calibrationCheck->SetSize(2 * kGap, y + (kRowHeight - boxHeight) / 2, labelWidth, boxHeight);
    // No label is passed, as the check box has just been placed where it would be.
    row(nullptr, m_calibrationFile, y, kRowHeight + kGap);
    m_browse->SetSize(controlLeft + controlWidth - kRowHeight, y, kRowHeight, kRowHeight);
    y += kRowHeight + kGap;
    m_groups[1]->SetSize(kGap, top, inner, y - top);

    top = y + kGap;
    // this group has no caption, so no band above its rows
    y = top + m_groups[2]->GetCaptionRect().height + kGap;
    row(m_labels[CountLabel], m_count, y);
    y += kRowHeight + kGap;
    row(m_labels[TypeLabel], m_type, y);
    y += kRowHeight + kGap;
    row(m_labels[SmearLabel], m_smear, y);
    y += kRowHeight + kGap;
    m_groups[2]->SetSize(kGap, top, inner, y - top);
    // The group boxes are siblings of the controls they surround and cover the same area; lowered,
    // they stay behind them.
    for (CZyGroupBox* group : m_groups)
        group->Lower();
    // The height follows from the rows, and the shutter's own line makes it larger, so the parent
    // has to place what follows from the size set here.
    SetSize(width, y + kGap);
}

// This and the next two return what the boxes show, which for a count still being typed can differ
// from the model's state.
wxString Measureparam_Detailed_Panel::SyncText() const {
    return m_syncText->GetValue();
}

wxString Measureparam_Detailed_Panel::CountText() const {
    return m_count->GetValue();
}

wxString Measureparam_Detailed_Panel::CalibrationName() const {
    return m_calibrationFile->GetValue();
}

bool Measureparam_Detailed_Panel::ShutterEnabled() const {
    return m_shutter->IsEnabled();
}

// Finds one of the five boxes by its window id; another id gives null, which the caller has to
// test.
CZyCMBox* Measureparam_Detailed_Panel::Combo(int id) const {
    for (CZyCMBox* box : {m_mode, m_shutter, m_count, m_type, m_smear})
        if (box->GetId() == id) return box;
    return nullptr;
}

} // namespace zy
