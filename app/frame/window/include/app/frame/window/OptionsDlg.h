#pragma once

#include "app/controls/ZyDialog.h"
#include "app/core/OptionsRecord.h"
#include "app/frame/window/OptionsPathDlg.h"

#include <functional>
#include <string>

namespace zy {

class CZyBTButton;
class CZyCKBox;
class MyTabCtrl;
class OptionsUnitDlg;

// The installation-wide options: the default folders (first page), the illuminance unit (second
// page) and whether the dialog opens at every start. Works on a copy of the record; OK fills it from
// the pages as typed (a folder of blanks is no folder: it is taken as an empty one), makes a missing
// calibration folder and hands it to the instrument library, so that it applies at once.
class OptionsDlg : public ZyDialog {
public:
    static constexpr int kIdTabs = 350;
    static constexpr int kIdShowOnStartup = 435;

    struct Services {
        OptionsPathDlg::FolderChooser chooseFolder;
        // SendCalibrationFolderPath; its result is not used.
        std::function<int(const std::string& folder)> sendCalibrationFolder;
        // Makes a calibration folder that is not there yet, as the next start would (the library
        // takes only a folder that exists); false, told, when it cannot be made.
        std::function<bool(const std::string& folder)> makeCalibrationFolder;
    };

    OptionsDlg(wxWindow* parent, const TextSource* texts, const OptionsRecord& record, Services services);

    const OptionsRecord& Record() const { return m_record; }
    OptionsPathDlg* PathPage() const { return m_pathPage; }
    OptionsUnitDlg* UnitPage() const { return m_unitPage; }
    MyTabCtrl* Tabs() const { return m_tabs; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    void LayoutControls();

    OptionsRecord m_record;
    Services m_services;
    MyTabCtrl* m_tabs = nullptr;
    OptionsPathDlg* m_pathPage = nullptr;
    OptionsUnitDlg* m_unitPage = nullptr;
    CZyCKBox* m_showOnStartup = nullptr;
    CZyBTButton* m_ok = nullptr;
    CZyBTButton* m_cancel = nullptr;
};

} // namespace zy
