#pragma once

#include "app/controls/ZyDialog.h"
#include "app/measure/DiagnosisCountdown.h"
#include "app/measure/window/upkeep/UpkeepServices.h"
#include "platform/wx/WindowMessageReceiver.h"

#include <wx/timer.h>

class wxAnimationCtrl;
class wxStaticText;

namespace zy {

class CZyProgress;

// Starts the self-diagnosis in the library and follows it: an animation, a bar and a five-minute
// countdown until the library reports the end. It covers its parent, the start dialog. Ends with
// OK after the done event, SelfDiagnosisRules::kResultError after an error event (ResultCode() holds
// the code) and Cancel when cancelled, stopped or refused.
class MaintenanceProgress : public ZyDialog {
public:
    enum Id {
        IdCancelButton = 768,
        IdBar = 764,
        IdTimeLabel = 766,
        IdTime = 767,
        IdAnimation = 874,
        IdText = 877
    };

    MaintenanceProgress(wxWindow* parent, const UpkeepServices& services);
    ~MaintenanceProgress() override;

    // Registers the window for the library's events and starts the diagnosis; a refused start shows
    // its message and answers Cancel without showing the window.
    int Run();
    int ResultCode() const { return m_resultCode; }

    // One second of the countdown (the timer's tick).
    void Tick();
    wxString TimeText() const;
    CZyProgress* Bar() const { return m_bar; }
    bool Counting() const { return m_timer.IsRunning(); }
    bool AnimationPlaying() const;
    platform::WindowHandle Handle() const { return m_receiver.Handle(); }

private:
    void OnMessage(platform::WindowMessageEvent& event);
    void CancelDiagnosis();
    void End(int result);

    UpkeepServices m_services;
    platform::WindowMessageReceiver m_receiver;
    wxTimer m_timer;
    DiagnosisCountdown m_countdown;
    CZyProgress* m_bar = nullptr;
    wxStaticText* m_time = nullptr;
    wxAnimationCtrl* m_animation = nullptr;
    wxRect m_frame;
    int m_resultCode = 1;
    bool m_ended = false;
};

} // namespace zy
