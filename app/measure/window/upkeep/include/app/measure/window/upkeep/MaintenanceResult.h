#pragma once

#include "app/controls/ZyDialog.h"
#include "app/measure/SelfDiagnosisRules.h"
#include "app/measure/window/upkeep/UpkeepServices.h"

class wxAnimationCtrl;
class wxStaticText;
class wxTextCtrl;

namespace zy {

// The self-diagnosis's outcome: a headline, the detail of a failure and an animation. It covers its
// parent, the start dialog.
class MaintenanceResult : public ZyDialog {
public:
    enum Id { IdClose = 772, IdHeadline = 769, IdAnimation = 875, IdDetail = 771 };

    MaintenanceResult(wxWindow* parent, const UpkeepServices& services, bool success, int code);

    const SelfDiagnosisRules::ResultContent& Content() const { return m_content; }
    wxString Headline() const;
    wxString Detail() const;
    bool DetailShown() const;
    bool AnimationPlaying() const;

private:
    SelfDiagnosisRules::ResultContent m_content;
    wxStaticText* m_headline = nullptr;
    wxTextCtrl* m_detail = nullptr;
    wxAnimationCtrl* m_animation = nullptr;
    wxRect m_frame;
};

} // namespace zy
