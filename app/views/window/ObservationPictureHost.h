#pragma once

#include "app/views/ChromaticityDiagramModel.h"
#include "app/views/CrossSectionPicture.h"
#include "app/views/PseudoColorViewState.h"

namespace zy {

class CImgViewDlg;

// The observation panel's side for its picture and graphs: host of the pseudo-colour view and of the
// chromaticity diagram, source of the cross sections. A class of its own because the panel's
// observation interface has calls of the same names with other return types.
class ObservationPictureHost : public PseudoColorViewHost,
                               public views::CrossSectionSource,
                               public views::ChromaticityDiagramHost {
public:
    explicit ObservationPictureHost(CImgViewDlg& panel) : m_panel(panel) {}

    int UpdateCrossSections() override;
    int InvalidateCrossSections() override;
    int RepaintCrossSectionMargins() override;
    bool CrossSectionsVisible() const override;
    int RedrawCrossSections() override;
    void RepaintRulerMargins() override;
    void RepaintReadout() override;
    int UpdateScaleRange(int reason) override;
    void InvalidateScaleArea() override;
    int FillSpotList(int rebuild) override;
    void SelectSpotTab(int entryIndex) override;
    int RefreshVisibleAreaRange() override;
    int UpdateChromaticityDiagram() override;
    void PostObservation(int operation, long value) override;
    void PublishVisibleRect(const PixelRect& visible) override;
    bool LoadText(int stringId, std::string& text) override;
    void ShowWarning(int stringId, const std::string& text) override;
    void ShowInternalError(int code) override;

    // CrossSectionSource.
    int GetVisibleImageRect(PixelRect& out) const override;
    views::CrossSectionViewGeometry ViewGeometry() const override;
    views::CrossSectionPlane Plane() const override;
    bool ShowsData() const override;

    // ChromaticityDiagramHost (UpdateChromaticityDiagram and ShowInternalError are shared).
    void PostObservationCommand(int operation, int value) override { PostObservation(operation, value); }
    int InvalidateChromaticityMargins() override;

private:
    CImgViewDlg& m_panel;
};

} // namespace zy
