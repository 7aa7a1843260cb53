/*
 * Shows the progress of an exposure check or of making a dark count table. The blocking instrument
 * call runs on a worker thread, started when the window is first shown, while the instrument's
 * notifications arrive as window messages on the UI thread. There m_model turns each one into a
 * bar position, a line of text or the end of the dialog. The worker touches no controls, and it is
 * joined before the window ends, so the caller reads the result only after the last write.
 */
#include "app/measure/window/ProgressDialog.h"

#include "app/controls/CZyProgress.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"
#include "shared/NotifyEvents.h"

#include <wx/dcbuffer.h>
#include <wx/stattext.h>

#include <chrono>

namespace zy {

namespace {
// The worker's word that the table's call failed, on the window's own message queue.
constexpr std::uint32_t kDarkCountFailed = WM_INSTRUMENT_NOTIFY + 1;
constexpr int kMargin = 8;
constexpr int kClientWidth = 420;
} // namespace

// The result may be null, and the outcome is then dropped. Otherwise the worker writes through
// this pointer, so it must outlive the dialog.
ProgressDialog::ProgressDialog(wxWindow* parent, const Calls& calls, const std::string& operation,
                               CheckProgressModel::ExposureCheckResult* result, const TextSource* texts)
    : ZyDialog(parent, wxID_ANY, TextPlaceholder<res::IDS_EXPOSURE_CHECK_TITLE>, wxSize(kClientWidth, 100),
               texts),
      m_calls(calls), m_model(CheckProgressModel::Mode::ExposureCheck, operation), m_result(result),
      m_receiver(*this) {
    Build();
}

ProgressDialog::ProgressDialog(wxWindow* parent, const Calls& calls, const std::string& operation,
                               const TextSource* texts)
    : ZyDialog(parent, wxID_ANY, TextPlaceholder<res::IDS_DARK_COUNT>, wxSize(kClientWidth, 100), texts),
      m_calls(calls), m_model(CheckProgressModel::Mode::DarkCount, operation), m_receiver(*this) {
    Build();
}

// Destroying a joinable std::thread would terminate the program. The join blocks until the
// instrument call has returned.
ProgressDialog::~ProgressDialog() {
    // a dialog destroyed without its end event still never leaves the worker running
    if (m_worker.joinable()) m_worker.join();
}

void ProgressDialog::Build() {
    m_pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    m_panel = wxRect(kMargin, kMargin, kClientWidth - 2 * kMargin, 84 - kMargin);
    // Without auto-resize the label keeps its width when OnMessage sets a new text, and a line too
    // long for it ends in an ellipsis.
    m_line = new wxStaticText(this, IdOperation, wxString::FromUTF8(m_model.InitialLine()),
                              wxPoint(2 * kMargin, 2 * kMargin), wxSize(kClientWidth - 4 * kMargin, -1),
                              wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    m_bar = new CZyProgress(this, IdBar, wxPoint(2 * kMargin, 2 * kMargin + 30),
                            wxSize(kClientWidth - 4 * kMargin, 27));
    m_bar->LoadImages();
    m_bar->SetRange(0, 100);
    m_bar->SetPos(0);
    // Replaces the provisional height above with one measured from the bar. A bar 27 high at y 46
    // gives a panel 73 high and a client height of 89.
    m_panel.height = m_bar->GetRect().GetBottom() + 1 + kMargin - m_panel.y;
    SetClientSize(kClientWidth, m_panel.GetBottom() + 1 + kMargin);

    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        PaintBackground(dc, wxPoint(0, 0), GetClientSize());
    });
    Bind(platform::EVT_WINDOW_MESSAGE, &ProgressDialog::OnMessage, this);
    Bind(wxEVT_SHOW, &ProgressDialog::OnShown, this);
    // no Cancel: Escape and the close box do nothing
    Bind(
        wxEVT_BUTTON, [](wxCommandEvent&) {}, kIdCancel);
    Bind(wxEVT_SET_CURSOR, [](wxSetCursorEvent& event) { event.SetCursor(*wxHOURGLASS_CURSOR); });
    m_calls.setNotifiedParty(m_receiver.Handle());
}

wxString ProgressDialog::OperationLine() const {
    return m_line->GetLabel();
}

void ProgressDialog::PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) {
    ZyDialog::PaintBackground(dc, offset, size);
    dc.SetPen(wxPen(wxColour(0x99, 0x99, 0x99), 1));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(wxRect(m_panel.GetPosition() - offset, m_panel.GetSize()));
}

// Hiding stops the finder and then holds the UI thread for 200 ms. Finish and the failure branch
// of OnMessage join the worker before they hide the window, so on those paths the finder is
// stopped after the call has returned.
void ProgressDialog::OnShown(wxShowEvent& event) {
    event.Skip();
    if (!event.IsShown()) {
        m_calls.stopFinder();
        m_pause(200);
        return;
    }
    // The worker starts once per dialog, even if the window is hidden and shown again: assigning
    // to a still joinable std::thread would terminate the program.
    if (m_started) return;
    m_started = true;
    // Registered again just before the start, so that the events come here even if another
    // receiver was set after Build.
    m_calls.setNotifiedParty(m_receiver.Handle());
    StartWorker();
}

void ProgressDialog::StartWorker() {
    // the mark is set before the thread starts and cleared by it as its last step
    m_workerRunning = true;
    if (m_model.GetMode() == CheckProgressModel::Mode::ExposureCheck) {
        m_worker = std::thread([this] {
            // The array carries values both ways: the call gets the caller's value and row, or
            // zeros without a result, and what it leaves there is copied back and then adjusted by
            // its return code.
            int out[2] = {m_result ? m_result->value : 0, m_result ? m_result->row : 0};
            const int r = m_calls.checkExposure(out);
            if (m_result) {
                m_result->value = out[0];
                m_result->row = out[1];
                CheckProgressModel::AdjustResult(r, *m_result);
            }
            m_workerRunning = false;
        });
    } else {
        // The handle is copied on the UI thread, so the worker needs no access to m_receiver.
        // Failure is posted as a message because the dialog may only be ended on the UI thread.
        m_worker = std::thread([this, handle = m_receiver.Handle()] {
            const int result = m_calls.createDarkCountTable();
            m_workerRunning = false;
            // a table that cannot be made brings no end event: the window would wait for ever
            if (result != 1)
                platform::PostMessage(handle, kDarkCountFailed, static_cast<std::uint64_t>(result), 0);
        });
    }
}

void ProgressDialog::OnMessage(platform::WindowMessageEvent& event) {
    if (event.Message() == kDarkCountFailed) {
        // Posting the message is the worker's last step, so this join hardly waits.
        if (m_worker.joinable()) m_worker.join();
        // EndModal is valid only in a modal loop; a modeless window gets its return code and is
        // hidden instead.
        if (IsModal())
            EndModal(kIdCancel);
        else if (IsShown()) {
            SetReturnCode(kIdCancel);
            Hide();
        }
        return;
    }
    if (event.Message() != WM_INSTRUMENT_NOTIFY) return;
    const PollingStatus* record = m_calls.pollingStatus();
    // Without a polling record the model gets a default status, so the event itself still counts.
    const PollingStatus status = record ? ReadPollingStatus(record) : PollingStatus{};
    const CheckProgressModel::Reaction reaction =
        m_model.OnEvent(static_cast<std::int32_t>(event.WParam()), event.LParam(), status);
    // The three parts are independent. Bar and line are set before Finish, so the last event still
    // shows its progress.
    if (reaction.bar) m_bar->SetPos(*reaction.bar);
    if (reaction.line) m_line->SetLabel(wxString::FromUTF8(*reaction.line));
    if (reaction.finish) Finish();
}

void ProgressDialog::Finish() {
    // the end event may come before the worker's call has returned: the caller's result is complete
    // only after it
    if (m_worker.joinable()) m_worker.join();
    // A further end event finds the thread already joined and the window hidden, and must not end
    // the dialog twice.
    if (!IsShown()) return;
    if (IsModal())
        EndModal(kIdOk);
    else {
        SetReturnCode(kIdOk);
        Hide();
    }
}

} // namespace zy
