#pragma once

#include "app/measure/CalibrationCopy.h"
#include "extlibs/res/ResourceIds.h"
#include "shared/InstrumentProperty.h"

#include <array>
#include <filesystem>
#include <optional>
#include <vector>

namespace zy {

class ApplicationSettings;
class CalibrationMedium;
class InstrumentFacade;
class UserMessages;
struct ProjectSettings;

// The connect dialog without its window: which lens radios, pictures and buttons are enabled or
// checked, the connection sequence and the installation of calibration data from a medium. The
// window mirrors Controls() after every step.
class ConnectDialogModel {
public:
    static constexpr int kLensCount = 5;
    static constexpr int kUsableText = res::IDS_CALIB_USABLE;
    static constexpr int kUnusableText = res::IDS_CALIB_UNUSABLE;
    static constexpr int kMissingText = res::IDS_CALIB_MISSING;

    struct Controls {
        bool okEnabled = false;
        bool loadEnabled = false;
        std::array<bool, kLensCount> radioEnabled{};
        std::array<bool, kLensCount> radioChecked{};
        std::array<bool, kLensCount> labelEnabled{};
        std::array<bool, kLensCount> usablePicture{};
    };

    // What the installation needs of the window: the folder chooser and the copy's progress window.
    class InstallWindow {
    public:
        virtual ~InstallWindow() = default;
        // The chosen folder; nothing when the user cancelled.
        virtual std::optional<std::filesystem::path> ChooseFolder(const std::filesystem::path& start) = 0;
        // Runs the started copy to its end (progress and Cancel) with the dialog's controls disabled.
        virtual CalibrationCopy::Outcome RunCopy(CalibrationCopy& copy) = 0;
    };
    enum class InstallResult { Stopped, Installed, CloseDialog };

    ConnectDialogModel(InstrumentFacade& facade, ProjectSettings& project, ApplicationSettings& application,
                       UserMessages& messages);

    // Reads the instruments and fills the rows; false when the dialog is to be cancelled (the
    // message has been shown).
    bool Open();
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const InstrumentProperty& Row(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
    // String 135, 136 or 137 for model variant 0, 1 or another.
    static int ModelTextId(int modelVariant);
    // The lens columns' string ids of a row as last shown.
    const std::array<int, kLensCount>& StatusTexts(int row) const {
        return m_statusTexts[static_cast<std::size_t>(row)];
    }

    void ShowInstrumentRow(int row, int& lens, bool messageCheck);
    void SelectionChanged(int selectedRow);
    // A lens radio clicked or Space on it.
    void ChooseLens(int lens);
    // The Connect button; the dialog closes afterwards whatever the result.
    int Connect();
    int ConnectInstrument(int row);
    InstallResult LoadCalibrationData(const CalibrationMedium& medium, InstallWindow& window);
    // Where the folder chooser starts when no medium is in: by default the instrument-control
    // library's own calibration folder, where the simulated instrument's set is generated.
    void SetChooserStart(std::filesystem::path folder) { m_chooserStart = std::move(folder); }
    // The folder the instrument library reads the calibration data from.
    std::filesystem::path CalibrationFolder() const;
    // Whether a calibration folder holds any file of the instrument's own (<serial>/<serial>_...).
    static bool HoldsCalibrationData(const std::filesystem::path& folder, int serial);

    const Controls& State() const { return m_controls; }
    int ChosenLens() const { return m_lens; }
    int SelectedRow() const { return m_selected; }

private:
    // The instrument object's list as this dialog shows it, read against the chosen folder.
    void TakeInstrumentRows();
    void ShowSystemError(int error, const std::filesystem::path& path);
    std::filesystem::path SourceFor(const std::filesystem::path& root) const;

    InstrumentFacade& m_facade;
    ProjectSettings& m_project;
    ApplicationSettings& m_application;
    UserMessages& m_messages;
    std::vector<InstrumentProperty> m_rows;
    std::vector<std::array<int, kLensCount>> m_statusTexts;
    int m_lens = 0;
    int m_selected = -1;
    Controls m_controls;
    std::filesystem::path m_chooserStart;
};

} // namespace zy
