#pragma once

#include <filesystem>

namespace zy {

class CImgViewDlg;

// The observation panel's values as text: an export selection to the clipboard or to a file the
// user chooses, and the selected rows of the result table.
class ObservationValueExport {
public:
    explicit ObservationValueExport(CImgViewDlg& panel) : m_panel(panel) {}

    // Selection 0 to 5 to the clipboard (no file) or to the file.
    int ExportValues(const std::filesystem::path* file, int selection, bool clipboard, bool csv);
    // Selection 0 to 5 to the file the user chooses; 0 when cancelled.
    int SaveValues(int selection);
    int CopyResultRows();

private:
    CImgViewDlg& m_panel;
};

} // namespace zy
