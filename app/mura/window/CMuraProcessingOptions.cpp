#include "app/mura/window/CMuraProcessingOptions.h"

#include "app/controls/ZyEditBox.h"

#include <wx/stattext.h>

namespace zy {

CMuraProcessingOptions::CMuraProcessingOptions(wxWindow* parent, const MuraSettingsRecord& settings,
                                               const TextSource* texts)
    : ZyDialog(parent, wxID_ANY, "{{40001}}", wxSize(460, 150), texts), m_settings(settings) {
    const int labels[] = {40002, 40003, 40004};
    const int edits[] = {kWidthEdit, kHeightEdit, kDistanceEdit};
    for (int row = 0; row < 3; ++row) {
        const int y = 16 + row * 30;
        new wxStaticText(this, 1111 + row, wxString::Format("{{%d}}", labels[row]), wxPoint(16, y + 3),
                         wxSize(250, 22));
        ZyEditBox* edit = MuraNumberEdits::MakeEdit(this, edits[row], wxPoint(274, y), wxSize(130, 22), 2);
        m_edits.Add(edit, MuraOperationFields()[row]);
        new wxStaticText(this, 1108 + row, "{{61233}}", wxPoint(412, y + 3), wxSize(40, 22));
    }
    AddOkCancel("{{632}}", "{{633}}");
}

bool CMuraProcessingOptions::TransferDataToWindow() {
    m_edits.Show(m_settings);
    return true;
}

bool CMuraProcessingOptions::TransferDataFromWindow() {
    return m_edits.Take(m_settings, Texts());
}

} // namespace zy
