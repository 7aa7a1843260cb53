#pragma once

#include "app/controls/ZyDialog.h"
#include "app/measure/MeasurementFinish.h"
#include "platform/wx/WindowMessageReceiver.h"
#include "shared/PollingStatus.h"

#include <wx/timer.h>

#include <cstdint>
#include <functional>
#include <string>

class wxStaticText;

namespace zy {

class CZyProgress;
class DataManager;
class FrameMediator;
class UserCalibrationTarget;
class UserMessages;
struct ProjectSettings;

// One measurement from its start to the new data in the project: checks the new file's name and the
// chosen calibration and evaluation files, sends the condition, starts the measurement on the first
// show, follows the instrument's events and lands the data. OK after a finished measurement with its
// data; Cancel otherwise (the caller then sends the kept condition again).
class MeasurementProgress : public ZyDialog {
public:
    enum Id { IdBar = 449, IdTime = 450, IdStatus = 451 };

    struct Services {
        const TextSource* texts = nullptr;
        FrameMediator* frame = nullptr;
        UserCalibrationTarget* calibrationTarget = nullptr;
        std::function<int(platform::WindowHandle)> setNotifiedParty;
        // The instrument object's send of a condition (turned by the rotation).
        std::function<int(const InstrumentCondition&)> sendCondition;
        std::function<int()> doMeasurement;
        std::function<int()> stopMeasurement;
        std::function<const PollingStatus*()> pollingStatus;
        // The instrument error message of a library code.
        std::function<void(int code)> showError;
        MeasurementFinish::Calls finish;
        std::function<std::int64_t()> now; // seconds; the clock by default
        std::function<void()> sound;       // the asterisk sound after new data; wxBell by default
        int timerMs = 200;
    };

    MeasurementProgress(wxWindow* parent, Services services, UserMessages& messages,
                        ProjectSettings& settings, DataManager& data, std::string projectFolder,
                        InstrumentCondition* keptCondition);
    ~MeasurementProgress() override;

    // The checks of the opening; false after a refusal has shown its message (the dialog then ends
    // with Cancel without starting).
    bool Open();
    // Sends the condition and starts; ends the dialog with Cancel on a refusal.
    void StartMeasurement();

    const std::string& DataPath() const { return m_dataPath; }
    bool GamutList() const { return m_gamut; }
    CZyProgress* Bar() const { return m_bar; }
    wxString TimeLine() const;
    wxString StatusLine() const;
    bool TimerRunning() const { return m_timer.IsRunning(); }
    platform::WindowHandle Handle() const { return m_receiver.Handle(); }
    void UpdateProgress(int value);

private:
    bool OpenChecks();
    void OnMessage(platform::WindowMessageEvent& event);
    void OnShown(wxShowEvent& event);
    void Begin();
    bool CheckDataFile(std::string& path);
    void ShowMessage(int stringId, const std::string& suffix, int icon);
    void SetStatus(int stringId);
    void Finish();
    void Stop();
    void End(int result);
    std::string Text(int stringId) const;

    Services m_services;
    UserMessages& m_messages;
    ProjectSettings& m_settings;
    DataManager& m_data;
    std::string m_folder;
    InstrumentCondition* m_kept;
    platform::WindowMessageReceiver m_receiver;
    wxTimer m_timer;
    CZyProgress* m_bar = nullptr;
    wxStaticText* m_time = nullptr;
    wxStaticText* m_status = nullptr;
    wxRect m_panel;
    std::u16string m_dataName;
    std::string m_dataPath;
    std::int64_t m_measurementTime = 0;
    bool m_gamut = false;
    bool m_opened = false;
    bool m_openFailed = false;
    bool m_checking = false;
    bool m_startWaiting = false;
    bool m_started = false;
    bool m_ended = false;
    // The measurement's outcome is being told or taken: its box runs events, and the other thread's
    // report of the same failure, or any later event, is not told again.
    bool m_concluding = false;
};

} // namespace zy
