#pragma once

#include "app/controls/ZyDialog.h"
#include "app/measure/CalibrationNoticeModel.h"
#include "app/measure/window/upkeep/UpkeepServices.h"

class wxStaticText;

namespace zy {

class CZyCMBox;

// Announces a due periodic calibration and postpones the next notice by the chosen span. It decides
// before it shows whether it is shown at all; OK stores the postponement, Cancel nothing.
class PeriodicCalibrationNotificationPostpone : public ZyDialog {
public:
    enum Id { IdNotice = 968, IdLabel = 969, IdChoice = 157 };

    PeriodicCalibrationNotificationPostpone(wxWindow* parent, const UpkeepServices& services);

    // ShowModal's result, or Cancel when the notice is not due (nothing shown).
    int Run();

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    CZyCMBox* ChoiceBox() const { return m_choiceBox; }

private:
    void LayoutControls();

    UpkeepServices m_services;
    CalibrationNoticeModel m_model;
    int m_choice = 0; // the list always opens on its first item
    wxStaticText* m_notice = nullptr;
    wxStaticText* m_label = nullptr;
    CZyCMBox* m_choiceBox = nullptr;
    wxRect m_frame;
};

} // namespace zy
