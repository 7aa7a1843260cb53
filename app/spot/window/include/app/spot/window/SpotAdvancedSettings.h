#pragma once

#include "app/controls/DialogControlColors.h"
#include "app/controls/ZyDialog.h"
#include "app/spot/SpotAdvancedSettingsModel.h"

class wxBookCtrlEvent;

namespace zy {

class CZyBTButton;
class CZyCKBox;
class MyTabCtrl;
class SpotInvalidPixelSetting;
class SpotUserCalibration;
class UserMessages;

// The per-spot settings dialog: the invalid-pixel and user-calibration pages on a tab control, and
// whether the settings go to the selected spots of every range. It edits a copy of the record; a page
// is left, and OK accepted, only when the shown page's values are valid.
class SpotAdvancedSettings : public ZyDialog, public SharedControlColors {
public:
    static constexpr int kIdTabs = 999;
    static constexpr int kIdAllRanges = 1000;
    static constexpr int kPageWidth = 450;
    static constexpr int kPageHeight = 198;

    // messages: where the pages' refusals are shown.
    SpotAdvancedSettings(wxWindow* parent, const SpotAdvancedSettingsRecord& record, const TextSource* texts,
                         UserMessages& messages);

    // After OK: the edited settings.
    const SpotAdvancedSettingsRecord& Record() const { return m_record; }

    MyTabCtrl* Tabs() const { return m_tabs; }
    SpotInvalidPixelSetting* InvalidPixelPage() const { return m_invalidPage; }
    SpotUserCalibration* CalibrationPage() const { return m_calibrationPage; }
    CZyCKBox* AllRangesBox() const { return m_allRanges; }

    bool TransferDataFromWindow() override;

private:
    bool CommitCurrentPage();
    void OnPageChanging(wxBookCtrlEvent& event);
    void LayoutControls();

    SpotAdvancedSettingsRecord m_record;
    SpotAdvancedSettingsModel m_model;
    MyTabCtrl* m_tabs = nullptr;
    SpotInvalidPixelSetting* m_invalidPage = nullptr;
    SpotUserCalibration* m_calibrationPage = nullptr;
    CZyCKBox* m_allRanges = nullptr;
    CZyBTButton* m_ok = nullptr;
    CZyBTButton* m_cancel = nullptr;
};

} // namespace zy
