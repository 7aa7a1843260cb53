#pragma once

#include "app/controls/BackgroundProvider.h"
#include "app/core/OptionsRecord.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/panel.h>

#include <array>
#include <functional>
#include <string>

class wxStaticText;

namespace zy {

class CZyBTButton;
class ZyEditBox;

// The folder page of the options dialog: the four default folders, each with a browse button.
class OptionsPathDlg : public wxPanel, public BackgroundProvider {
public:
    using FolderChooser = std::function<bool(wxWindow* owner, const std::string& start, std::string& chosen)>;

    // Rows from the top: calibration data, measurement conditions, evaluation conditions, user
    // calibration.
    static constexpr std::array<int, 4> kEditIds{444, 441, 423, 436};
    static constexpr std::array<int, 4> kBrowseIds{445, 442, 439, 437};
    static constexpr std::array<int, 4> kLabelIds{443, 440, 438, 209};
    static constexpr std::array<int, 4> kLabelTexts{
        res::IDS_FOLDER_CALIBRATION_DATA, res::IDS_FOLDER_MEASURE_CONDITIONS, res::IDS_FOLDER_EVAL_CONDITIONS,
        res::IDS_FOLDER_USER_CALIBRATION};

    OptionsPathDlg(wxWindow* parent, FolderChooser chooseFolder);

    // The four folders into the boxes and back out, as typed.
    void ShowRecord(const OptionsRecord& record);
    void ReadRecord(OptionsRecord& record) const;
    ZyEditBox* Edit(int row) const { return m_edits[std::size_t(row)]; }

    void PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) override;

private:
    void LayoutControls();
    void OnBrowse(int row);
    static void ShowFolder(ZyEditBox& edit, const std::string& folder);

    FolderChooser m_chooseFolder;
    std::array<wxStaticText*, 4> m_labels{};
    std::array<ZyEditBox*, 4> m_edits{};
    std::array<CZyBTButton*, 4> m_browse{};
};

} // namespace zy
