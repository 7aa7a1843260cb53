#pragma once

#include "app/controls/ZyDialog.h"
#include "app/measure/CalibrationMedium.h"
#include "app/measure/ConnectDialogModel.h"
#include "extlibs/res/ResourceIds.h"

#include <array>
#include <memory>

class wxStaticBitmap;
class wxStaticText;

namespace zy {

class ApplicationSettings;
class CZyBTButton;
class CZyGroupBox;
class CZyListCtrl;
class InstrumentFacade;
class CZyRDButton;
class UserMessages;
struct ProjectSettings;

// Picks an attached instrument and the lens mounted on it, installs calibration data from a medium
// and connects. The window shows what ConnectDialogModel decides; it ends with OK after any
// connection attempt and is cancelled when no instrument can be listed.
class ConnectDialog : public ZyDialog, private ConnectDialogModel::InstallWindow {
public:
    static constexpr int kDeviceList = 313;
    static constexpr int kLoadButton = 189;
    static constexpr std::array<int, ConnectDialogModel::kLensCount> kRadioIds{207, 220, 215, 191, 193};
    static constexpr std::array<int, ConnectDialogModel::kLensCount> kLabelIds{343, 218, 216, 318, 317};
    static constexpr std::array<int, ConnectDialogModel::kLensCount> kPictureIds{887, 888, 889, 890, 891};
    static constexpr std::array<int, ConnectDialogModel::kLensCount> kLabelTexts{
        res::IDS_LENS_STANDARD, res::IDS_LENS_WIDE, res::IDS_LENS_TELEPHOTO, res::IDS_LENS_MACRO1,
        res::IDS_LENS_MACRO2};
    static constexpr std::array<unsigned, ConnectDialogModel::kLensCount> kUsablePictures{362, 366, 364, 358,
                                                                                          360};
    static constexpr std::array<unsigned, ConnectDialogModel::kLensCount> kOtherPictures{361, 365, 363, 357,
                                                                                         359};

    ConnectDialog(wxWindow* parent, InstrumentFacade& facade, ProjectSettings& project,
                  ApplicationSettings& application, UserMessages& messages, const TextSource* texts,
                  CalibrationMedium medium = CalibrationMedium());

    // Reads the instruments; false when the dialog must not open (its message has been shown).
    bool Prepare();
    // Prepare, then the modal loop; ShowModal's result, or kIdCancel when it did not open.
    int Run();

    ConnectDialogModel& Model() { return m_model; }
    CZyListCtrl* DeviceList() const { return m_list; }
    CZyRDButton* Radio(int lens) const { return m_radios[static_cast<std::size_t>(lens)]; }
    void PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) override;

private:
    std::optional<std::filesystem::path> ChooseFolder(const std::filesystem::path& start) override;
    CalibrationCopy::Outcome RunCopy(CalibrationCopy& copy) override;

    std::string Text(unsigned id) const;
    void BuildControls();
    void FillRows();
    void LayoutControls();
    void ShowState();
    int FirstSelected() const;
    // The list keeps one row selected, the row under the cursor; -1 after a click on no row.
    void SelectDevice(int row);
    void OnLensRadio(wxCommandEvent& event);
    void OnLoad(wxCommandEvent& event);
    void OnConnect(wxCommandEvent& event);

    ConnectDialogModel m_model;
    CalibrationMedium m_medium;
    CZyListCtrl* m_list = nullptr;
    CZyGroupBox* m_deviceGroup = nullptr;
    CZyGroupBox* m_lensGroup = nullptr;
    CZyGroupBox* m_legendGroup = nullptr;
    wxStaticText* m_legend = nullptr;
    CZyBTButton* m_load = nullptr;
    std::array<CZyRDButton*, ConnectDialogModel::kLensCount> m_radios{};
    std::array<wxStaticText*, ConnectDialogModel::kLensCount> m_labels{};
    std::array<wxStaticBitmap*, ConnectDialogModel::kLensCount> m_pictures{};
    std::array<wxBitmap, ConnectDialogModel::kLensCount> m_usable;
    std::array<wxBitmap, ConnectDialogModel::kLensCount> m_other;
    bool m_updating = false;
};

} // namespace zy
