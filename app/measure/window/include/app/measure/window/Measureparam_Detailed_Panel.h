#pragma once

#include "app/controls/BackgroundProvider.h"
#include "app/controls/DialogControlColors.h"
#include "app/measure/DetailedParameterModel.h"

#include <wx/window.h>

#include <functional>
#include <memory>
#include <string>

class wxStaticText;

namespace zy {

class CZyBTButton;
class CZyCKBox;
class CZyCMBox;
class CZyGroupBox;
class FinderDriver;
class InstrumentFacade;
class TextSource;
class UserCalibrationTarget;
class UserMessages;
class ZyEditBox;
struct MeasureCondition;
struct MeasurementParameterHelper;

// The condition page's block of measurement parameters: synchronisation, exposure mode and shutter
// with the exposure check, user calibration, integration count, measurement type and smear. The
// rules are DetailedParameterModel; this window shows its controls and reports the user's choices.
class Measureparam_Detailed_Panel : public wxWindow, public BackgroundProvider, public SharedControlColors {
public:
    enum Id {
        IdExposureGroup = 895,
        IdSyncText = 897,
        IdSyncButton = 898,
        IdExposureMode = 324,
        IdShutterLabel = 335,
        IdShutter = 334,
        IdCheckButton = 405,
        IdCalibrationGroup = 894,
        IdCalibrationCheck = 403,
        IdCalibrationFile = 404,
        IdCalibrationBrowse = 409,
        IdOtherGroup = 896,
        IdCount = 173,
        IdType = 341,
        IdSmear = 336
    };

    struct Context {
        MeasurementParameterHelper* helper = nullptr;
        FinderDriver* driver = nullptr;
        UserCalibrationTarget* target = nullptr;
        const TextSource* texts = nullptr;
        UserMessages* messages = nullptr;
        // The model's outside services that the program binds (file reading, library path call,
        // working and project calibration choice, Apply, Cancel).
        DetailedParameterModel::Services services;
        // The synchronisation dialog on the working record; true for OK with its choice.
        std::function<bool(MeasureCondition& condition, int* flag, double* hertz)> runSyncDialog;
        // Asks for a ".ucl" or ".ccl" file; empty when cancelled. Without it a file dialog asks.
        std::function<std::string()> chooseFile;
        // The application's user-calibration folder (the file dialog's first folder).
        std::string calibrationFolder;
    };

    Measureparam_Detailed_Panel(wxWindow* parent, const wxPoint& pos, int width, Context context);
    ~Measureparam_Detailed_Panel() override;

    DetailedParameterModel& Model() { return *m_model; }
    // Reads the condition's calibration file (and sends a ticked one); the reload's result.
    int BindParameters() { return m_model->BindParameters(); }
    void LoadFromCondition(bool noRestart);
    int ReadControls(bool reloadCalibration);
    // The count box as the record takes it; false (after the range message) when it is no integer
    // of 1..256.
    bool TransferCount();
    // Places the groups and controls for the given width; the panel's height follows its content. A
    // shutter speed wider than the control column takes the whole line below its label.
    void LayoutControls(int width);
    // The narrowest width at which every row keeps its control whole beside its label.
    int LeastWidth() const;
    // Whether the shutter speed box stands on its own line (see LayoutControls).
    bool ShutterOnOwnLine() const { return m_shutterOwnLine; }

    void PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) override;

    // The controls as the user sees them (tests).
    wxString SyncText() const;
    wxString CountText() const;
    wxString CalibrationName() const;
    bool ShutterEnabled() const;
    CZyCMBox* Combo(int id) const;

private:
    int LabelWidth() const;
    void ShowControls();
    std::string Text(int id) const;
    void OnCombo(wxCommandEvent& event);
    void OnCountText(wxCommandEvent& event);
    void OnCalibrationCheck(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    bool RunExposureCheck(CheckProgressModel::ExposureCheckResult& result);

    Context m_context;
    std::unique_ptr<DetailedParameterModel> m_model;
    CZyGroupBox* m_groups[3] = {};
    wxStaticText* m_labels[8] = {};
    ZyEditBox* m_syncText = nullptr;
    CZyBTButton* m_syncButton = nullptr;
    CZyCMBox* m_mode = nullptr;
    CZyCMBox* m_shutter = nullptr;
    CZyBTButton* m_checkButton = nullptr;
    CZyCKBox* m_calibrationCheck = nullptr;
    ZyEditBox* m_calibrationFile = nullptr;
    CZyBTButton* m_browse = nullptr;
    CZyCMBox* m_count = nullptr;
    CZyCMBox* m_type = nullptr;
    CZyCMBox* m_smear = nullptr;
    bool m_showing = false;
    int m_layoutWidth = 0;
    bool m_shutterOwnLine = false;
};

} // namespace zy
