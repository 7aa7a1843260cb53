/*
 * Runs one measurement behind a progress dialog and hands the outcome back as the dialog's return
 * code. Opening checks the file name, the target file and the calibration data; the start waits
 * until the window is shown and those checks are over. Starting sends the condition to the
 * instrument and returns to the event loop, where notifications arrive in OnMessage and a timer
 * polls the status between them. Finish and Stop both lead to End, and the state flags guard the
 * steps against events that arrive while a message box is open.
 */
#include "app/measure/window/MeasurementProgress.h"

#include "app/controls/CZyProgress.h"
#include "app/controls/TextResolution.h"
#include "app/core/FileNameHelpers.h"
#include "app/core/FrameMediator.h"
#include "app/core/ProjectSettings.h"
#include "app/core/RecordHelpers.h"
#include "app/core/UserCalibrationTarget.h"
#include "app/core/UserMessages.h"
#include "app/measure/MeasurementInputs.h"
#include "app/measure/MeasurementProgressModel.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"
#include "shared/NotifyEvents.h"
#include "shared/archive/ArchiveTextCodec.h"

#include <wx/dcbuffer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <cstdio>
#include <ctime>

namespace zy {

namespace {
constexpr int kMargin = 8;
constexpr int kClientWidth = 440;
constexpr int kBadPatternMessage = res::IDS_BAD_DATA_NAME_PATTERN;
constexpr int kDataExistsMessage = res::IDS_DATA_FILE_EXISTS;
} // namespace

MeasurementProgress::MeasurementProgress(wxWindow* parent, Services services, UserMessages& messages,
                                         ProjectSettings& settings, DataManager& data,
                                         std::string projectFolder, InstrumentCondition* keptCondition)
    : ZyDialog(parent, wxID_ANY, TextPlaceholder<res::IDS_MEASURE_PROGRESS_TITLE>, wxSize(kClientWidth, 140),
               services.texts),
      m_services(std::move(services)), m_messages(messages), m_settings(settings), m_data(data),
      m_folder(std::move(projectFolder)), m_kept(keptCondition), m_receiver(*this) {
    // The clock and the sound get defaults because CheckDataFile and Finish call them without a
    // test; the other callbacks this dialog calls itself are tested at the call.
    if (!m_services.now) m_services.now = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
    if (!m_services.sound) m_services.sound = [] { wxBell(); };
    m_dataName = m_settings.display.measurementPage.newDataName;

    const int inner = kClientWidth - 4 * kMargin;
    m_time = new wxStaticText(this, IdTime, TextPlaceholder<res::IDS_MEASURE_TIME>,
                              wxPoint(2 * kMargin, 2 * kMargin), wxSize(inner, -1), wxST_NO_AUTORESIZE);
    m_status = new wxStaticText(this, IdStatus, TextPlaceholder<res::IDS_MEASURE_PREPARING>,
                                wxPoint(2 * kMargin, m_time->GetRect().GetBottom() + 8), wxSize(inner, -1),
                                wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    m_bar = new CZyProgress(this, IdBar, wxPoint(2 * kMargin, m_status->GetRect().GetBottom() + 10),
                            wxSize(inner, 27));
    m_bar->LoadImages();
    m_bar->SetRange(0, 100);
    // The panel starts at y = 8 and its height is the bar's bottom plus one, so it ends 8 pixels
    // below the bar: a bar bottom of 90 gives a panel bottom of 98.
    m_panel = wxRect(kMargin, kMargin, kClientWidth - 2 * kMargin,
                     m_bar->GetRect().GetBottom() + 1 + kMargin - kMargin);
    // Below the panel come a gap of 10, the button's 24 and another 10; the button's position is
    // counted back from the client size with the same numbers.
    SetClientSize(kClientWidth, m_panel.GetBottom() + 1 + 10 + 24 + 10);
    const wxSize client = GetClientSize();
    const int buttonWidth =
        CaptionedButtonWidth(this, wxString::FromUTF8(Text(res::IDS_MEASURE_CANCEL)), 100);
    AddButton(kIdCancel, TextPlaceholder<res::IDS_MEASURE_CANCEL>,
              wxPoint(client.x - 10 - buttonWidth, client.y - 10 - 24), buttonWidth);

    m_timer.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { UpdateProgress(50); });
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        ZyDialog::PaintBackground(dc, wxPoint(0, 0), GetClientSize());
        dc.SetPen(wxPen(wxColour(0x99, 0x99, 0x99), 1));
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(m_panel);
    });
    Bind(platform::EVT_WINDOW_MESSAGE, &MeasurementProgress::OnMessage, this);
    Bind(wxEVT_SHOW, &MeasurementProgress::OnShown, this);
    // A caller may have run Open itself before showing the dialog; m_opened keeps the checks and
    // their message boxes from coming a second time.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        event.Skip();
        if (!m_opened) Open();
    });
    // Cancel, Escape and the close box stop the measurement
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Stop(); }, kIdCancel);
}

MeasurementProgress::~MeasurementProgress() {
    m_timer.Stop();
}

// An id without a text yields the id in double braces, such as "{{12}}" for 12, so the gap shows
// on screen instead of an empty label.
std::string MeasurementProgress::Text(int stringId) const {
    const TextSource* texts = m_services.texts;
    if (auto text = texts ? texts->String(static_cast<unsigned>(stringId)) : std::nullopt) return *text;
    return "{{" + std::to_string(stringId) + "}}";
}

wxString MeasurementProgress::TimeLine() const {
    return m_time->GetLabel();
}

wxString MeasurementProgress::StatusLine() const {
    return m_status->GetLabel();
}

void MeasurementProgress::SetStatus(int stringId) {
    m_status->SetLabel(wxString::FromUTF8(Text(stringId)));
}

void MeasurementProgress::ShowMessage(int stringId, const std::string& suffix, int icon) {
    std::string text = Text(stringId);
    if (!suffix.empty()) text += " - " + suffix;
    m_messages.Show(stringId, text, static_cast<MessageIcon>(icon));
}

// Takes a fresh time and builds the path from it, so two calls can give different names when the
// pattern uses the time. The path is filled in even when the file exists, and true means the name
// is free. A refusal also posts a command to the frame, if there is one.
bool MeasurementProgress::CheckDataFile(std::string& path) {
    m_measurementTime = m_services.now();
    const auto& page = m_settings.display.measurementPage;
    const auto result = MeasurementProgressModel::BuildDataPath(
        m_folder, ArchiveTextCodec::ToUtf8(page.dataNamePattern), m_measurementTime, page.dataNameCounter);
    path = result.path;
    if (!result.exists) return true;
    ShowMessage(kDataExistsMessage, path, static_cast<int>(MessageIcon::Warning));
    if (m_services.frame) m_services.frame->PostCommand(MeasurementInputs::kDataExistsCommand);
    return false;
}

// m_opened is set before the checks, so an init event that arrives during them does not open
// again. If the deferred start came up meanwhile, it left m_startWaiting behind, and Begin is
// queued here in its place.
bool MeasurementProgress::Open() {
    m_opened = true;
    // A refusal's box runs events, the show's start among them: that start waits for the checks.
    m_checking = true;
    m_openFailed = !OpenChecks();
    m_checking = false;
    if (m_startWaiting) {
        m_startWaiting = false;
        CallAfter([this] { Begin(); });
    }
    return !m_openFailed;
}

void MeasurementProgress::Begin() {
    // The dialog may have been cancelled between the queueing of this call and its run.
    if (m_ended) return;
    if (m_openFailed)
        Stop();
    else
        StartMeasurement();
}

// The checks run in order and the first refusal ends them, so one message is shown at most. The
// path found here is dropped, since StartMeasurement builds its own; what stays is m_gamut and
// what the loaders put into the settings.
bool MeasurementProgress::OpenChecks() {
    if (ValidateFileName(ArchiveTextCodec::ToUtf8(m_settings.display.measurementPage.dataNamePattern)) != 0) {
        ShowMessage(kBadPatternMessage, {}, static_cast<int>(MessageIcon::Error));
        return false;
    }
    std::string path;
    if (!CheckDataFile(path)) return false;
    std::optional<MeasurementInputs::Failure> failure =
        MeasurementInputs::LoadUserCalibration(m_settings, m_gamut);
    if (!failure) failure = MeasurementInputs::LoadEvaluationCondition(m_settings);
    if (failure) {
        ShowMessage(failure->stringId, failure->file, static_cast<int>(MessageIcon::Error));
        if (m_services.frame) m_services.frame->PostCommand(failure->command);
        return false;
    }
    return true;
}

void MeasurementProgress::OnShown(wxShowEvent& event) {
    event.Skip();
    // Hiding sends this event too, and a later show must not start a second measurement.
    if (!event.IsShown() || m_started) return;
    m_started = true;
    // after the show has completed, and never when a check of the opening has refused
    CallAfter([this] {
        if (m_checking) {
            m_startWaiting = true;
            return;
        }
        // Reached without an earlier Open when the window was shown without an init event; a
        // refusal is then handled by Begin.
        if (!m_opened) Open();
        Begin();
    });
}

// Repeats the file check because time has passed since the opening, and keeps this path for
// Finish. Each instrument step must answer 1 before the next one runs. A missing service leaves 0
// and so counts as a failure.
void MeasurementProgress::StartMeasurement() {
    std::string path;
    if (!CheckDataFile(path)) {
        Stop();
        return;
    }
    m_dataPath = path;
    UpdateProgress(0);
    SetStatus(res::IDS_MEASURE_PREPARING);

    InstrumentCondition condition{};
    int r = 0;
    if (m_services.calibrationTarget)
        r = BuildInstrumentCondition(m_settings.measureCondition, &m_settings.userCalibration,
                                     &m_settings.colorGamuts, condition, 1, *m_services.calibrationTarget);
    if (r != 1) {
        if (m_services.showError) m_services.showError(r);
        Stop();
        return;
    }
    r = m_services.sendCondition ? m_services.sendCondition(condition) : 0;
    if (r != 1) {
        if (m_services.showError) m_services.showError(r);
        Stop();
        return;
    }
    // The receiver is registered before the measurement starts, so that its first notifications
    // already have somewhere to go.
    if (m_services.setNotifiedParty) m_services.setNotifiedParty(m_receiver.Handle());
    r = m_services.doMeasurement ? m_services.doMeasurement() : 0;
    if (r != 1) {
        if (m_services.showError) m_services.showError(r);
        Stop();
    }
}

// Without a polling record a default status is used, so the bar can still move. The time label
// keeps its old text when the model gives no seconds.
void MeasurementProgress::UpdateProgress(int value) {
    const PollingStatus* record = m_services.pollingStatus ? m_services.pollingStatus() : nullptr;
    const PollingStatus status = record ? ReadPollingStatus(record) : PollingStatus{};
    const auto view = MeasurementProgressModel::UpdateProgress(value, status);
    m_bar->SetPos(view.bar);
    if (view.seconds) {
        char line[256];
        // The seconds are padded to six places, so 42 is written with four blanks before it; a
        // line longer than the buffer is cut, not overrun.
        std::snprintf(line, sizeof line, "%s %6d %s", Text(res::IDS_MEASURE_TIME).c_str(), *view.seconds,
                      Text(res::IDS_SECONDS).c_str());
        m_time->SetLabel(wxString::FromUTF8(line));
    }
}

void MeasurementProgress::OnMessage(platform::WindowMessageEvent& event) {
    // Notifications can still be delivered after the end, or while a result or an error box is
    // being handled; they are dropped here.
    if (event.Message() != WM_INSTRUMENT_NOTIFY || m_ended || m_concluding) return;
    const auto reaction =
        MeasurementProgressModel::OnEvent(static_cast<std::int32_t>(event.WParam()), event.LParam());
    if (reaction.progress) UpdateProgress(*reaction.progress);
    if (reaction.killTimer) m_timer.Stop();
    SetStatus(reaction.stringId);
    switch (reaction.action) {
    case MeasurementProgressModel::Action::StartTimer:
        // The timer repeats until a reaction asks for its end, End runs or the dialog is
        // destroyed.
        m_timer.Start(m_services.timerMs);
        break;
    case MeasurementProgressModel::Action::Finish:
        Finish();
        break;
    case MeasurementProgressModel::Action::ErrorStop:
        // Both threads report a failed calibration load: the first report ends the measurement.
        m_concluding = true;
        if (m_services.showError) m_services.showError(static_cast<int>(event.LParam()));
        Stop();
        break;
    case MeasurementProgressModel::Action::Stop:
        Stop();
        break;
    case MeasurementProgressModel::Action::None:
        break;
    }
}

void MeasurementProgress::Finish() {
    // Set before the data is fetched, because a message box shown on the way runs events and a
    // further notification would otherwise be acted on.
    m_concluding = true;
    if (!m_services.frame) {
        End(kIdCancel);
        return;
    }
    MeasurementFinish finish(m_services.finish, m_settings, m_data, *m_services.frame);
    const MeasurementFinish::Result result = finish.Run(m_dataPath, m_dataName, m_gamut, m_kept);
    switch (result.failure) {
    case MeasurementFinish::Failure::None:
        if (result.counterStepped) m_services.sound();
        End(kIdOk);
        return;
    case MeasurementFinish::Failure::Fetch:
    case MeasurementFinish::Failure::Gamut:
        // without data this is no success: the caller sends the kept condition again
        if (m_services.showError) m_services.showError(result.code);
        break;
    case MeasurementFinish::Failure::Create:
        break; // the data manager has shown the system's text and the path
    }
    End(kIdCancel);
}

// Serves the cancel button, the failed starts and the error reports alike, so stopMeasurement can
// be called before any measurement has begun. With a loaded gamut the condition's userCalibration
// is set to 1; the failures in Finish go straight to End and leave it as it is.
void MeasurementProgress::Stop() {
    if (m_ended) return;
    if (m_services.stopMeasurement) m_services.stopMeasurement();
    if (m_gamut) m_settings.measureCondition.userCalibration = 1;
    End(kIdCancel);
}

// EndModal is valid only for a modal dialog; a modeless one stores the code and hides, and remains
// for its owner to destroy.
void MeasurementProgress::End(int result) {
    m_timer.Stop();
    m_ended = true;
    if (IsModal()) {
        EndModal(result);
    } else {
        SetReturnCode(result);
        Hide();
    }
}

} // namespace zy
