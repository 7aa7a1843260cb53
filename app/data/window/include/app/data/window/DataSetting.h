#pragma once

#include "app/controls/ZyDialog.h"
#include "app/core/UserMessages.h"
#include "app/data/DataSettingModel.h"

#include <array>
#include <vector>

class wxStaticText;
class wxWindow;

namespace zy {

class CZyCKBox;
class CZyGroupBox;
class CZyRDButton;
class MyTabCtrl;
class ZyEditBox;

// The data settings (dialog 807): data size, invalid pixels, image correction and luminance
// conversion on four tabs, over a copy of the rules' values; the caller writes back after OK.
class DataSetting : public ZyDialog {
public:
    // Range and number refusals are shown through messages.
    DataSetting(wxWindow* parent, const TextSource* texts, UserMessages& messages, DataSettingModel model);

    // The next measurement's settings (mode 1: correction off and locked): 1 and the record
    // rewritten after OK, 0 after Cancel.
    static int RunForNextMeasurement(wxWindow* parent, const TextSource* texts, UserMessages& messages,
                                     DataSettingsRecord& record, int mode);

    const DataSettingModel& Model() const { return m_model; }
    MyTabCtrl* Tabs() const { return m_tabs; }
    // The number boxes, indexed by DataSettingModel::Field.
    std::array<ZyEditBox*, DataSettingModel::FieldCount> Boxes() const;

    // The typed values into the model; false (with the range message) when one is out of range.
    bool Validate() override;
    // Shows a page as a tab change would: stays on the page left when it holds a bad value.
    bool SelectPage(int page);

private:
    class Page;
    Page* BuildSizePage();
    Page* BuildInvalidPixelPage();
    Page* BuildCorrectionPage();
    Page* BuildLuminancePage();
    // A label, a box of `boxWidth` and an optional unit on one line at y; the line's height.
    int PlaceRow(wxStaticText* label, ZyEditBox* box, wxStaticText* unit, int left, int right, int y,
                 int boxWidth);
    ZyEditBox* NumberBox(wxWindow* parent, int id, DataSettingModel::Field field);
    wxStaticText* Label(wxWindow* parent, int id, const wxString& text);
    void ShowEnabling();
    // false with the message when a box does not hold a number or a value is out of range
    bool ReadControls(bool showMessage);
    std::string Text(int id) const;

    UserMessages& m_messages;
    DataSettingModel m_model;
    int m_boxHeight = 24;
    MyTabCtrl* m_tabs = nullptr;
    std::array<CZyRDButton*, 3> m_sizeRadios{};
    CZyCKBox* m_invalidOn = nullptr;
    std::array<CZyRDButton*, 3> m_channelRadios{};
    wxStaticText* m_invalidLabel = nullptr;
    ZyEditBox* m_invalidThreshold = nullptr;
    CZyCKBox* m_correctionOn = nullptr;
    std::array<ZyEditBox*, 5> m_correctionBoxes{}; // rows, columns, height, width, threshold
    std::vector<wxStaticText*> m_correctionLabels;
    ZyEditBox* m_reflectance = nullptr;
};

} // namespace zy
