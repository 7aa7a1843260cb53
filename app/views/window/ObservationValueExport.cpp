/*
 * Takes measured values out of the panel as text, to a file or to the clipboard. SaveValues asks
 * for a file and goes through ExportValues, which wraps Export and deals with a failed write.
 * CopyResultRows is independent of that path: it reads the selected rows from the result list, not
 * from the image.
 */
#include "app/views/window/ObservationValueExport.h"

#include "app/controls/MyFreezableListCtrl.h"
#include "app/controls/ValueExportTarget.h"
#include "app/core/ColorImage.h"
#include "app/core/SystemError.h"
#include "app/views/DataTextExport.h"
#include "app/views/ObservationListTexts.h"
#include "app/views/TextExportJob.h"
#include "app/views/window/CImgViewDlg.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/clipbrd.h>
#include <wx/utils.h>

namespace zy {

// Only code 45 together with a file is handled here; it becomes 0 so that the caller does not
// report the same failure again. Without a file, 45 is returned like any other code.
int ObservationValueExport::ExportValues(const std::filesystem::path* file, int selection, bool clipboard,
                                         bool csv) {
    std::error_code writeError;
    const int code = Export(file, selection, clipboard, csv, writeError);
    if (code != 45 || file == nullptr) return code;
    // The file and the system's reason, in the user's language; the failure is told here.
    ShowFileWriteFailure(m_panel.m_messages, file->string(), writeError);
    return 0;
}

// Returns 4 when there is no image or its width is not positive, before any job is built. A
// failure to fill the job ends the call before the busy cursor appears.
int ObservationValueExport::Export(const std::filesystem::path* file, int selection, bool clipboard, bool csv,
                                   std::error_code& writeError) {
    ColorImage* image = m_panel.m_services.image;
    if (image == nullptr || image->Width() <= 0) return 4;
    TextExportJob job;
    // A named local and not a temporary, so it still exists during ExportJobText should the job
    // refer to it.
    const ColorImageExport adapter(*image);
    if (const int code = FillExportJob(job, selection, *m_panel.m_settings, *image, adapter,
                                       [this](PixelRect& r) { return m_panel.GetVisibleImageRect(r); });
        code != 0)
        return code;
    // A missing item list service yields empty lists, and a missing text service yields no text,
    // so neither stops the export.
    const DisplayItemLists lists =
        m_panel.m_services.itemLists ? m_panel.m_services.itemLists() : DisplayItemLists{};
    const auto texts = [this](unsigned id) {
        return m_panel.m_services.text ? m_panel.m_services.text(id) : std::nullopt;
    };
    // Shows the busy cursor until the function returns, by whichever way it ends.
    wxBusyCursor wait;
    return ExportJobText(job, *image, m_panel.Output(), lists, texts,
                         clipboard ? ValueExportTarget::PutOnClipboard : ClipboardWriter{}, file, csv,
                         &writeError);
}

// An empty path means no file was chosen, which counts as success with nothing written. The file
// name decides whether the text is written as CSV.
int ObservationValueExport::SaveValues(int selection) {
    const std::filesystem::path file = ValueExportTarget::ChooseFile(
        nullptr, m_panel.Text(res::IDS_EXPORT_SAVE_TITLE), m_panel.Text(res::IDS_EXPORT_EXTENSION),
        m_panel.Text(res::IDS_EXPORT_FILTER), m_panel.m_services.exportFolder, m_panel.m_services.chooseFile);
    if (file.empty()) return 0;
    const int code = ExportValues(&file, selection, false, IsCsvFileName(file));
    m_panel.Refresh(false);
    return code;
}

// The rows are read before the clipboard is opened, so it is held only for the handover. If it
// cannot be opened, its content stays as it was and the result is still 0.
int ObservationValueExport::CopyResultRows() {
    std::vector<std::vector<std::string>> rows;
    for (int row : m_panel.m_resultList->GetSelectedItems()) {
        std::vector<std::string> cells;
        for (int c = 0; c < m_panel.m_resultList->GetColumnCount(); ++c)
            cells.push_back(m_panel.m_resultList->GetItemText(row, c).utf8_string());
        rows.push_back(std::move(cells));
    }
    wxClipboardLocker locker;
    if (!locker) return 0;
    // The clipboard takes ownership of the data object, so it must not be deleted here. SetData
    // replaces the earlier content.
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(ObservationListTexts::RowsText(rows))));
    return 0;
}

} // namespace zy
