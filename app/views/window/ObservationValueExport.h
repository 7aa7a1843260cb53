#pragma once

#include <filesystem>
#include <system_error>

namespace zy {

class CImgViewDlg;

// The observation panel's values as text: an export selection to the clipboard or to a file the
// user chooses, and the selected rows of the result table.
class ObservationValueExport {
public:
    explicit ObservationValueExport(CImgViewDlg& panel) : m_panel(panel) {}

    // Selection 0 to 5 to the clipboard (no file) or to the file; a file that could not be written is
    // shown with the system's reason.
    int ExportValues(const std::filesystem::path* file, int selection, bool clipboard, bool csv);
    // Selection 0 to 5 to the file the user chooses; 0 when cancelled.
    int SaveValues(int selection);
    int CopyResultRows();

private:
    int Export(const std::filesystem::path* file, int selection, bool clipboard, bool csv,
               std::error_code& writeError);

    CImgViewDlg& m_panel;
};

} // namespace zy
