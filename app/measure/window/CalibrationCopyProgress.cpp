/*
 * Runs a calibration copy behind a modal window with a progress bar and returns the copy's
 * outcome. Run starts the copy and the timer; each tick reads the copy's counters, and the one
 * that finds it finished ends the modal loop. The Cancel button only requests the stop, so the
 * window stays until a later tick.
 */
#include "app/measure/window/CalibrationCopyProgress.h"

#include "app/controls/CZyBTButton.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/gauge.h>
#include <wx/stattext.h>

namespace zy {

namespace {
constexpr int kPollMs = 50;
} // namespace

CalibrationCopyProgress::CalibrationCopyProgress(wxWindow* parent, CalibrationCopy& copy,
                                                 const TextSource* texts)
    : ZyDialog(parent, wxID_ANY, TextPlaceholder<res::IDS_CONNECT_LOAD_CALIBRATION>, wxSize(380, 110), texts),
      m_copy(copy), m_timer(this) {
    const std::string folder = copy.Destination().string();
    new wxStaticText(this, wxID_ANY, wxString::FromUTF8(folder), wxPoint(12, 12), wxSize(356, -1),
                     wxST_ELLIPSIZE_MIDDLE);
    m_gauge = new wxGauge(this, wxID_ANY, 1000, wxPoint(12, 36), wxSize(356, 18));
    AddOkCancel("", TextPlaceholder<res::IDS_CANCEL>);
    if (wxWindow* ok = FindWindow(kIdOk)) ok->Hide();
    Bind(wxEVT_TIMER, &CalibrationCopyProgress::OnTimer, this);
    Bind(wxEVT_BUTTON, &CalibrationCopyProgress::OnCancel, this, kIdCancel);
    Bind(wxEVT_CLOSE_WINDOW, &CalibrationCopyProgress::OnClose, this);
}

CalibrationCopy::Outcome CalibrationCopyProgress::Run() {
    m_copy.Start();
    m_timer.Start(kPollMs);
    ShowModal();
    m_timer.Stop();
    // Ended another way than by the copy (Escape): the copy stops too and installs nothing.
    if (!m_copy.Finished()) m_copy.Cancel();
    // The outcome comes from the copy itself, so ShowModal's return code is not needed.
    return m_copy.Wait();
}

void CalibrationCopyProgress::OnTimer(wxTimerEvent&) {
    const std::uint64_t total = m_copy.BytesTotal();
    // The gauge counts thousandths: 512 of 2048 bytes gives 250. Multiplying first keeps the
    // integer division from yielding 0 until the end; a total of 0 leaves the bar alone.
    if (total > 0) m_gauge->SetValue(static_cast<int>(m_copy.BytesDone() * 1000 / total));
    if (m_copy.Finished() && IsModal())
        EndModal(m_copy.Result() == CalibrationCopy::Outcome::Copied ? kIdOk : kIdCancel);
}

void CalibrationCopyProgress::OnCancel(wxCommandEvent&) {
    // The window ends when the copy has noticed, on the next tick.
    m_copy.Cancel();
    if (wxWindow* cancel = FindWindow(kIdCancel)) cancel->Disable();
}

void CalibrationCopyProgress::OnClose(wxCloseEvent& event) {
    // Closing the window mid-copy is refused and does not cancel the copy.
    if (!m_copy.Finished()) {
        event.Veto();
        return;
    }
    event.Skip();
}

} // namespace zy
