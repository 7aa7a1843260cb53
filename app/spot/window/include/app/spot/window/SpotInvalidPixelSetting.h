#pragma once

#include "app/controls/BackgroundProvider.h"
#include "app/controls/DialogControlColors.h"
#include "app/spot/SpotInvalidPixelModel.h"

#include <wx/panel.h>

#include <optional>

namespace zy {

class CZyCKBox;
class CZyGroupBox;
class CZyRDButton;
class TextSource;
class UserMessages;
class ZyEditBox;

// The invalid-pixel page of the per-spot settings: the exclusion switch, the plane that decides which
// pixels are invalid and the threshold in percent. A white child page of the settings dialog.
class SpotInvalidPixelSetting : public wxPanel, public BackgroundProvider, public SharedControlColors {
public:
    enum : int {
        kIdSwitch = 860,
        kIdGroup = 847,
        kIdPlaneLabel = 862,
        kIdPlaneY = 843,
        kIdPlaneX = 844,
        kIdPlaneZ = 845,
        kIdThresholdLabel = 848,
        kIdThreshold = 849
    };

    SpotInvalidPixelSetting(wxWindow* parent, SpotInvalidPixelModel& model, const TextSource* texts,
                            UserMessages& messages);

    // The page is left or OK pressed: false keeps the dialog on the page (after the message).
    bool Commit();

    ZyEditBox* ThresholdBox() const { return m_threshold; }
    CZyCKBox* Switch() const { return m_switch; }
    CZyRDButton* PlaneButton(int plane) const { return m_planes[plane]; }

    void PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) override;

private:
    void LayoutControls();
    void ShowEnableState();
    std::optional<double> BoxNumber() const;
    int SelectedPlane() const;
    void ShowRangeMessage(bool notANumber);
    void OnSwitch(wxCommandEvent& event);

    SpotInvalidPixelModel& m_model;
    const TextSource* m_texts;
    UserMessages& m_messages;
    CZyCKBox* m_switch = nullptr;
    CZyGroupBox* m_group = nullptr;
    CZyRDButton* m_planes[3] = {};
    wxWindow* m_planeLabel = nullptr;
    wxWindow* m_thresholdLabel = nullptr;
    ZyEditBox* m_threshold = nullptr;
};

} // namespace zy
