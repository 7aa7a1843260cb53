#pragma once

#include "app/controls/ZyDialog.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

class wxRadioButton;
class wxTextCtrl;

namespace zy {

class UserMessages;

// The user-calibration type (dialog 403): a new point, RGB, WRGB or colour-gamut calibration, or
// an existing ".ucl"/".ccl" file chosen and test-read here. After OK the caller reads Kind() (1 to
// 5) and, for 5, Path().
class UserCalibTypeSelection : public ZyDialog {
public:
    enum Id {
        IdGroup = 873,
        IdPoint = 473,
        IdRgb = 474,
        IdWrgb = 475,
        IdGamut = 476,
        IdFile = 477,
        IdPath = 479,
        IdSelect = 478
    };

    struct Services {
        // The open-file dialog; nothing when cancelled.
        std::function<std::optional<std::string>()> chooseFile;
        // Reads the chosen file into a scratch record or set; false after its message.
        std::function<bool(const std::string& path)> testRead;
        UserMessages* messages = nullptr;
    };

    UserCalibTypeSelection(wxWindow* parent, const TextSource* texts, Services services);

    int Kind() const { return m_kind; }
    const std::string& Path() const { return m_path; }

    void Choose(int kind); // as a click on the kind's radio button
    void SelectFile();     // as the select button
    wxTextCtrl* PathBox() const { return m_pathBox; }

    bool Validate() override;
    void PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) override;

private:
    void ShowState();

    Services m_services;
    int m_kind = 1;
    std::string m_path;
    std::array<wxRadioButton*, 5> m_radios{};
    wxTextCtrl* m_pathBox = nullptr;
    wxWindow* m_select = nullptr;
    wxRect m_group;
};

} // namespace zy
