#pragma once

#include "app/controls/ZyDialog.h"
#include "app/core/CommandIds.h"
#include "app/measure/MaintenanceInfoModel.h"
#include "app/measure/window/upkeep/UpkeepServices.h"

#include <array>

class wxStaticText;
class wxTextCtrl;

namespace zy {

class CZyCKBox;
class CZyCMBox;
class CZyGroupBox;

// The connected instrument's model, serial, firmware and calibration dates, the self-diagnosis
// interval and its last date, and the way into the self-diagnosis. Opened after a connection in
// automatic mode (autoCheck 1) it closes before it shows unless self-diagnosis is due; at its end
// it writes "NoticeInterval" and, in automatic mode with notices on, posts the calibration notice.
class MaintenanceInfo : public ZyDialog {
public:
    static constexpr int kCalibrationNoticeCommand = cmd::CalibrationNoticePostpone;
    enum Id {
        IdCalibrationGroup = 735,
        IdNotices = 1008,
        IdDiagnosisGroup = 745,
        IdExplanationGroup = 746,
        IdSummary = 747,
        IdExplanation = 748,
        IdIntervalGroup = 749,
        IdLastLabel = 750,
        IdLastDate = 751,
        IdStartDiagnosis = 752,
        IdClose = 753,
        IdInterval = 754,
    };

    MaintenanceInfo(wxWindow* parent, const UpkeepServices& services, int& autoCheck);
    ~MaintenanceInfo() override;

    // ShowModal's result, or Cancel when automatic mode closed the window unshown.
    int Run();
    void ShowLastDiagnosisDate();

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // What the window shows, for tests.
    wxString ValueText(int row) const; // 0 model .. 6 telephoto lens
    wxString LastDiagnosisText() const;
    CZyCMBox* IntervalBox() const { return m_interval; }
    CZyCKBox* NoticeBox() const { return m_notices; }

private:
    void BuildControls();
    void ShowInstrument();
    void LayoutControls();
    void OnExplanation();
    void OnStartDiagnosis();

    UpkeepServices m_services;
    int& m_autoCheck;
    MaintenanceInfoModel m_model;
    bool m_due = false;
    CZyGroupBox* m_calibrationGroup = nullptr;
    CZyGroupBox* m_diagnosisGroup = nullptr;
    CZyGroupBox* m_explanationGroup = nullptr;
    CZyGroupBox* m_intervalGroup = nullptr;
    std::array<wxStaticText*, 7> m_labels{};
    std::array<wxStaticText*, 7> m_values{};
    CZyCKBox* m_notices = nullptr;
    wxTextCtrl* m_summary = nullptr;
    wxWindow* m_explanation = nullptr;
    CZyCMBox* m_interval = nullptr;
    wxStaticText* m_lastLabel = nullptr;
    wxStaticText* m_lastDate = nullptr;
    wxWindow* m_start = nullptr;
    wxWindow* m_close = nullptr;
};

} // namespace zy
