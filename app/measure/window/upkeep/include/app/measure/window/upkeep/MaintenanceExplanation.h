#pragma once

#include "app/controls/ZyDialog.h"
#include "app/measure/window/upkeep/UpkeepServices.h"

class wxTextCtrl;

namespace zy {

class CZyGroupBox;

// Explains the self-diagnosis: which instrument it checks and where its defect map goes.
class MaintenanceExplanation : public ZyDialog {
public:
    enum Id { IdClose = 757, IdGroup = 755, IdText = 756 };

    MaintenanceExplanation(wxWindow* parent, const UpkeepServices& services);

    wxString ExplanationText() const;
    // The explanation's text: string 962 of (serial, calibration folder, serial).
    static std::string Compose(const std::string& format, int serial, const std::string& folder);

private:
    CZyGroupBox* m_group = nullptr;
    wxTextCtrl* m_text = nullptr;
};

} // namespace zy
