/*
 * Shows the program options on two tab pages with a startup check box below, working on its own
 * copy of the record. The transfer methods move that copy into the controls and back again. Texts
 * are set as numbered placeholders first and expanded once the controls exist.
 */
#include "app/frame/OptionsDlg.h"

#include "app/controls/CZyBTButton.h"
#include "app/frame/OptionsUnitDlg.h"

#include <wx/checkbox.h>
#include <wx/notebook.h>

namespace zy {

OptionsDlg::OptionsDlg(wxWindow* parent, const TextSource* texts, const OptionsRecord& record,
                       Services services)
    : ZyDialog(parent, 360, "{{54}}", wxSize(540, 420), texts), m_record(record),
      m_services(std::move(services)) {
    m_tabs = new wxNotebook(this, kIdTabs);
    m_pathPage = new OptionsPathDlg(m_tabs, m_services.chooseFolder);
    m_unitPage = new OptionsUnitDlg(m_tabs);
    m_tabs->AddPage(m_pathPage, "{{446}}", true);
    m_tabs->AddPage(m_unitPage, "{{447}}");
    m_showOnStartup = new wxCheckBox(this, kIdShowOnStartup, "{{55}}");
    m_ok = new CZyBTButton(this, kIdOk, "{{632}}", wxDefaultPosition, wxSize(100, 24));
    m_ok->LoadImages(0, 3271, 3272, 3273, 3274);
    m_cancel = new CZyBTButton(this, kIdCancel, "{{633}}", wxDefaultPosition, wxSize(100, 24));
    m_cancel->LoadImages(0, 3271, 3272, 3273, 3274);
    ApplyTexts();
    // Tab captions are not window labels.
    for (std::size_t i = 0; i < m_tabs->GetPageCount(); ++i)
        m_tabs->SetPageText(
            i, wxString::FromUTF8(ExpandPlaceholders(m_tabs->GetPageText(i).utf8_string(), texts)));
    // Measured after ApplyTexts, since the best size depends on the final label and LayoutControls
    // centres the box by its height.
    m_showOnStartup->SetSize(m_showOnStartup->GetBestSize());
    LayoutControls();
    Centre();
}

void OptionsDlg::LayoutControls() {
    const wxRect area = wxRect(GetClientSize()).Deflate(8);
    // The 32 pixels kept free below the tabs are the 24 of the button row and a gap of 8.
    m_tabs->SetSize(area.x, area.y, area.width, area.height - 32);
    // wxRect's bottom and right are the last pixels inside, so 1 is added to get the edge.
    const int bottom = area.GetBottom() + 1;
    m_showOnStartup->Move(area.x, bottom - 24 + (24 - m_showOnStartup->GetSize().y) / 2);
    m_cancel->Move(area.GetRight() + 1 - 100, bottom - 24);
    // Two buttons of 100 and a gap of 24 make the 224 from the right edge.
    m_ok->Move(area.GetRight() + 1 - 224, bottom - 24);
}

bool OptionsDlg::TransferDataToWindow() {
    m_pathPage->ShowRecord(m_record);
    m_unitPage->ShowRecord(m_record);
    m_showOnStartup->SetValue(m_record.showOnStartup != 0);
    return true;
}

bool OptionsDlg::TransferDataFromWindow() {
    // Both pages write into the same record, each after the other, so the folder sent below is the
    // one just entered.
    m_pathPage->ReadRecord(m_record);
    m_unitPage->ReadRecord(m_record);
    m_record.showOnStartup = m_showOnStartup->GetValue() ? 1 : 0;
    if (m_services.sendCalibrationFolder) m_services.sendCalibrationFolder(m_record.calibDataPath);
    return true;
}

} // namespace zy
