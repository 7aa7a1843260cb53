#pragma once

#include "app/controls/ZyDialog.h"
#include "app/measure/window/upkeep/UpkeepServices.h"

namespace zy {

class CSplashImage;

// Asks for the self-diagnosis with a picture of the instrument; its OK runs the diagnosis and its
// result. Ends with OK only after a successful diagnosis.
class MaintenanceStart : public ZyDialog {
public:
    enum Id { IdStart = 760, IdCancelButton = 761, IdPrompt = 878, IdPicture = 759 };

    MaintenanceStart(wxWindow* parent, const UpkeepServices& services);

    void OnStartDiagnosis();
    wxRect PictureRect() const { return m_pictureRect; }

private:
    UpkeepServices m_services;
    CSplashImage* m_picture = nullptr;
    wxRect m_frame;
    wxRect m_pictureRect;
};

} // namespace zy
