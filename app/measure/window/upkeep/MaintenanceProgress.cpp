/*
 * Starts the instrument's self-diagnosis and shows an animation, a progress bar and the remaining
 * time until it ends. Two sources drive the window: a timer that only advances the display, and
 * the library's notifications, which decide the result. Run must be used instead of ShowModal,
 * since it names the receiver of the notifications and starts both the diagnosis and the timer.
 * Notifications and cancelling finish through End, and m_ended makes whatever arrives later have
 * no effect.
 */
#include "app/measure/window/upkeep/MaintenanceProgress.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyProgress.h"
#include "app/core/UserMessages.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/SelfDiagnosisRules.h"
#include "app/measure/window/upkeep/UpkeepAnimation.h"
#include "app/measure/window/upkeep/UpkeepFrame.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"
#include "shared/NotifyEvents.h"

#include <wx/animate.h>
#include <wx/dcbuffer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace zy {

namespace {
constexpr int kMargin = 8;
} // namespace

// Takes the parent's client size and position, so that it opens over the parent; without a parent
// it is 480 by 300. The text at the top and the Cancel button at the bottom are placed first,
// because the frame fills what is left between them.
MaintenanceProgress::MaintenanceProgress(wxWindow* parent, const UpkeepServices& services)
    : ZyDialog(parent, 732, TextPlaceholder<res::IDS_DIAGNOSIS_PROGRESS_TITLE>,
               parent ? parent->GetClientSize() : wxSize(480, 300), services.texts),
      m_services(services), m_receiver(*this) {
    if (parent != nullptr) Move(parent->GetPosition());
    const wxSize client = GetClientSize();
    auto* cancel = UpkeepFrame::AddButton(*this, m_services, IdCancelButton, res::IDS_MEASURE_CANCEL);
    cancel->Move(client.x - kMargin - cancel->GetSize().x, client.y - kMargin - cancel->GetSize().y);

    auto* text =
        new wxStaticText(this, IdText, wxString::FromUTF8(m_services.Text(res::IDS_DIAGNOSIS_RUNNING)),
                         wxPoint(kMargin, kMargin), wxSize(client.x - 2 * kMargin, -1));
    text->Wrap(client.x - 2 * kMargin);
    // Both corners of this rectangle are inside it, hence the + 1 and the - 1 around the margins.
    m_frame = wxRect(wxPoint(kMargin, text->GetRect().GetBottom() + 1 + kMargin),
                     wxPoint(client.x - kMargin - 1, cancel->GetPosition().y - kMargin - 1));

    wxAnimation animation;
    const bool loaded = UpkeepAnimation::Load(3288, animation);
    // An animation that fails to load leaves an empty control of size zero that is not played; the
    // diagnosis runs all the same.
    m_animation = new wxAnimationCtrl(this, IdAnimation, loaded ? animation : wxNullAnimation);
    m_animation->SetBackgroundColour(*wxWHITE);
    m_animation->SetSize(UpkeepFrame::CentreAtThird(m_frame, loaded ? animation.GetSize() : wxSize(0, 0), 1));

    wxSize barSize = ConvertDialogToPixels(wxSize(226, 14));
    barSize.x = std::min(barSize.x, m_frame.width - 2 * kMargin); // a parent smaller than the template
    m_bar = new CZyProgress(this, IdBar, wxDefaultPosition, barSize);
    m_bar->LoadImages();
    // The range is in seconds, so Tick can pass the elapsed time straight to the bar.
    m_bar->SetRange(0, DiagnosisCountdown::kSeconds);
    m_bar->SetPos(0);
    m_bar->SetSize(UpkeepFrame::CentreAtThird(m_frame, barSize, 2));

    const wxRect bar = m_bar->GetRect();
    auto* label =
        new wxStaticText(this, IdTimeLabel, wxString::FromUTF8(m_services.Text(res::IDS_DIAGNOSIS_TIME_LEFT)),
                         wxPoint(bar.x, bar.GetBottom() + 1 + kMargin));
    label->SetBackgroundColour(*wxWHITE);
    m_time = new wxStaticText(this, IdTime, wxString::FromUTF8(m_countdown.Remaining()),
                              wxPoint(bar.x, label->GetPosition().y));
    m_time->SetBackgroundColour(*wxWHITE);
    // Right-aligned to the bar, which is possible only now that the label has its own width.
    m_time->Move(bar.GetRight() + 1 - m_time->GetSize().x, label->GetPosition().y);
    // A larger font (Japanese at 144 dpi) that leaves the time row below the frame makes the window
    // taller by that much.
    const int overflow = label->GetRect().GetBottom() + 1 + kMargin - (m_frame.GetBottom() + 1);
    // If the time row with its margin ends at 298 and the frame at 280, the overflow is 18: the
    // frame, the Cancel button's position and the client height all grow by 18, which keeps the
    // gaps between them.
    if (overflow > 0) {
        m_frame.height += overflow;
        cancel->Move(cancel->GetPosition() + wxPoint(0, overflow));
        SetClientSize(client.x, client.y + overflow);
    }
    if (loaded) m_animation->Play();

    m_timer.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        UpkeepFrame::Paint(*this, dc, m_frame);
    });
    Bind(platform::EVT_WINDOW_MESSAGE, &MaintenanceProgress::OnMessage, this);
    // Cancel, Escape and the close box stop the diagnosis.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { CancelDiagnosis(); }, IdCancelButton);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { CancelDiagnosis(); }, kIdCancel);
    cancel->SetFocus();
}

MaintenanceProgress::~MaintenanceProgress() {
    m_timer.Stop();
}

int MaintenanceProgress::Run() {
    InstrumentSdk* sdk = m_services.facade ? &m_services.facade->Sdk() : nullptr;
    // The receiver is registered before the diagnosis starts, so that no notification is sent
    // without a target. Without a facade, -1000 stands in for the library's result and goes
    // through the same rules.
    const int result = sdk ? (sdk->SetNotifiedParty(m_receiver.Handle()), sdk->DiagnosisInstrument()) : -1000;
    const SelfDiagnosisRules::StartAnswer answer = SelfDiagnosisRules::AnswerStart(result);
    switch (answer.action) {
    case SelfDiagnosisRules::StartAnswer::Action::Count:
        // The dialog is shown only for this answer. In the other cases the user gets at most a
        // message and the caller gets kIdCancel.
        m_timer.Start(m_services.countdownMs);
        return ShowModal();
    case SelfDiagnosisRules::StartAnswer::Action::Message:
        if (m_services.messages)
            m_services.messages->Show(answer.stringId, m_services.Text(answer.stringId), answer.icon);
        break;
    case SelfDiagnosisRules::StartAnswer::Action::InstrumentError:
        if (m_services.showError) m_services.showError(result);
        break;
    }
    m_animation->Stop();
    m_ended = true;
    return kIdCancel;
}

void MaintenanceProgress::Tick() {
    // At the end of the countdown only the timer stops. The window stays open until the library
    // reports an end or the user cancels, so a diagnosis may take longer than the estimate.
    if (!m_countdown.Tick()) m_timer.Stop();
    m_bar->SetPos(m_countdown.Elapsed());
    m_bar->Refresh();
    m_time->SetLabel(wxString::FromUTF8(m_countdown.Remaining()));
}

wxString MaintenanceProgress::TimeText() const {
    return m_time->GetLabel();
}

bool MaintenanceProgress::AnimationPlaying() const {
    return m_animation->IsPlaying();
}

void MaintenanceProgress::OnMessage(platform::WindowMessageEvent& event) {
    // Notifications still queued when the dialog has ended, such as one caused by StopDiagnosis,
    // must not end it a second time.
    if (event.Message() != WM_INSTRUMENT_NOTIFY || m_ended) return;
    switch (static_cast<std::int32_t>(event.WParam())) {
    case NOTIFY_DIAGNOSIS_DONE:
        // Fills the bar even if the diagnosis finished before the countdown did.
        m_bar->SetPos(DiagnosisCountdown::kSeconds);
        m_bar->Refresh();
        End(kIdOk);
        break;
    case NOTIFY_DIAGNOSIS_ERROR:
        // Stored before End, so that the code is in place when the modal run returns to the
        // caller.
        m_resultCode = static_cast<int>(event.LParam());
        End(SelfDiagnosisRules::kResultError);
        break;
    case NOTIFY_DIAGNOSIS_STOPPED:
        End(kIdCancel);
        break;
    default:
        break;
    }
}

void MaintenanceProgress::CancelDiagnosis() {
    // A second Cancel or Escape must not stop the library again.
    if (m_ended) return;
    // The library returns once its diagnosis thread has ended.
    if (m_services.facade) m_services.facade->Sdk().StopDiagnosis();
    End(kIdCancel);
}

void MaintenanceProgress::End(int result) {
    m_ended = true;
    m_timer.Stop();
    m_animation->Stop();
    // EndModal is valid only during a modal run; outside one, just the state, the timer and the
    // animation are settled.
    if (IsModal()) EndModal(result);
}

} // namespace zy
