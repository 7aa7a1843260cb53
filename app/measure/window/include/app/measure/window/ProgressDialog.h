#pragma once

#include "app/controls/ZyDialog.h"
#include "app/measure/CheckProgressModel.h"
#include "platform/wx/WindowMessageReceiver.h"

#include <atomic>
#include <functional>
#include <thread>

class wxStaticText;

namespace zy {

class CZyProgress;

// The exposure check (mode 1) or the dark-count table (mode 0) on a worker thread, with the
// instrument's progress until the library reports the end. The user cannot cancel it; it closes with
// OK only after the worker's library call has returned, so the caller's result is complete.
class ProgressDialog : public ZyDialog {
public:
    enum Id { IdBar = 449, IdOperation = 910 };

    // The SDK library's calls it makes (the program binds the library; tests a script). The two
    // operations run on the worker thread.
    struct Calls {
        std::function<int(platform::WindowHandle)> setNotifiedParty;
        std::function<int(int* out)> checkExposure; // out[2]: check value, exposure row
        std::function<int()> createDarkCountTable;
        std::function<int()> stopFinder;
        std::function<const PollingStatus*()> pollingStatus;
    };

    // Exposure check; result is filled by the check and read by the caller after the modal run.
    ProgressDialog(wxWindow* parent, const Calls& calls, const std::string& operation,
                   CheckProgressModel::ExposureCheckResult* result, const TextSource* texts);
    // Dark-count table.
    ProgressDialog(wxWindow* parent, const Calls& calls, const std::string& operation,
                   const TextSource* texts);
    ~ProgressDialog() override;

    // The pause after the finder stop when the dialog hides (200 ms); tests shorten it.
    void SetPause(std::function<void(int ms)> pause) { m_pause = std::move(pause); }

    CheckProgressModel::Mode Mode() const { return m_model.GetMode(); }
    CZyProgress* Bar() const { return m_bar; }
    wxString OperationLine() const;
    bool WorkerRunning() const { return m_workerRunning.load(); }
    platform::WindowHandle Handle() const { return m_receiver.Handle(); }

    void PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) override;

private:
    void Build();
    void StartWorker();
    void OnMessage(platform::WindowMessageEvent& event);
    void OnShown(wxShowEvent& event);
    void Finish();

    Calls m_calls;
    CheckProgressModel m_model;
    CheckProgressModel::ExposureCheckResult* m_result = nullptr;
    platform::WindowMessageReceiver m_receiver;
    CZyProgress* m_bar = nullptr;
    wxStaticText* m_line = nullptr;
    wxRect m_panel;
    std::thread m_worker;
    std::atomic<bool> m_workerRunning{false};
    bool m_started = false;
    std::function<void(int ms)> m_pause;
};

} // namespace zy
