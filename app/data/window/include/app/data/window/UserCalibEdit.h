#pragma once

#include "app/controls/ZyDialog.h"
#include "app/core/UserCalibData.h"
#include "app/data/window/ValueCellEdits.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class wxTextCtrl;

namespace zy {

class UserMessages;

// Editing a point (1 row), RGB (3) or WRGB (4) user calibration (dialog 802): measured and
// reference Lv, x, y per row. OK checks the values and the library's rules, writes the ".ucl" file
// and leaves the values and kind in the record; Cancel leaves the record as it was.
class UserCalibEdit : public ZyDialog {
public:
    enum Id { IdName = 833, IdMeasured = 836, IdReference = 837 };

    struct Services {
        UserMessages* messages = nullptr;
        std::string calibrationFolder;
        // The save-file dialog for data from a file, offering the file's own path; nothing when
        // cancelled.
        std::function<std::optional<std::string>(const std::string& filePath)> chooseSavePath;
        // Writes the record (UserCalibFiles::SaveUserCalib with the dialog's messages); its result.
        std::function<int(const std::string& path, const UserCalibData& record, bool fromFile)> save;
        // Hands the values to the calibration library (required): false when it refuses them.
        std::function<bool(const UserCalibData& record)> accept;
    };

    UserCalibEdit(wxWindow* parent, const TextSource* texts, int kind, UserCalibData& record,
                  const std::string& name, bool fromFile, Services services);

    int Rows() const { return static_cast<int>(m_groups.size()); }
    wxTextCtrl* NameBox() const { return m_name; }
    // list 0 measured, 1 reference; column 0 Lv, 1 x, 2 y
    wxTextCtrl* Cell(int list, int row, int column) const;
    const std::string& SavedPath() const { return m_savedPath; }
    bool OkEnabled() const;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    void PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) override;

private:
    void UpdateOk();
    UserCalibData::Color& Group(UserCalibData& record, int group) const;

    int m_kind;
    UserCalibData& m_record;
    bool m_fromFile;
    std::string m_filePath; // the file the data came from: Save As starts there
    Services m_services;
    std::vector<int> m_groups; // 1 white, 2 red, 3 green, 4 blue
    wxTextCtrl* m_name = nullptr;
    std::vector<wxTextCtrl*> m_cells; // list, row, column
    ValueCellEdits m_cellEdits;
    std::string m_savedPath;
    wxRect m_frame;
};

} // namespace zy
