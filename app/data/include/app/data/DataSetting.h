#pragma once

#include "app/controls/ZyDialog.h"
#include "app/data/model/DataSettingModel.h"

#include <array>

class wxCheckBox;
class wxNotebook;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

namespace zy {

// The data settings (dialog 807): data size, invalid pixels, image correction and luminance
// conversion on four tabs, over a copy of the rules' values; the caller writes back after OK.
class DataSetting : public ZyDialog {
public:
    DataSetting(wxWindow* parent, const TextSource* texts, DataSettingModel model);

    // The next measurement's settings (mode 1: correction off and locked): 1 and the record
    // rewritten after OK, 0 after Cancel.
    static int RunForNextMeasurement(wxWindow* parent, const TextSource* texts, DataSettingsRecord& record,
                                     int mode);

    const DataSettingModel& Model() const { return m_model; }
    wxNotebook* Tabs() const { return m_tabs; }

    // The typed values into the model; false (with the range message) when one is out of range.
    bool Validate() override;
    // Shows a page as a tab change would: stays on the page left when it holds a bad value.
    bool SelectPage(int page);

private:
    wxWindow* BuildSizePage();
    wxWindow* BuildInvalidPixelPage();
    wxWindow* BuildCorrectionPage();
    wxWindow* BuildLuminancePage();
    void ShowEnabling();
    // false with the message when a box does not hold a number or a value is out of range
    bool ReadControls(bool showMessage);
    std::string Text(int id) const;

    DataSettingModel m_model;
    wxNotebook* m_tabs = nullptr;
    std::array<wxRadioButton*, 3> m_sizeRadios{};
    wxCheckBox* m_invalidOn = nullptr;
    std::array<wxRadioButton*, 3> m_channelRadios{};
    wxStaticText* m_invalidLabel = nullptr;
    wxTextCtrl* m_invalidThreshold = nullptr;
    wxCheckBox* m_correctionOn = nullptr;
    std::array<wxTextCtrl*, 5> m_correctionBoxes{}; // rows, columns, height, width, threshold
    std::vector<wxStaticText*> m_correctionLabels;
    wxTextCtrl* m_reflectance = nullptr;
};

} // namespace zy
