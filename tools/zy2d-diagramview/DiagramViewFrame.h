#pragma once

#include "app/views/ChromaticityDiagramModel.h"
#include "app/views/CrossSectionPicture.h"
#include "app/views/DrawingLibrary.h"
#include "tools/zy2d-diagramview/HarnessData.h"

#include <wx/frame.h>

#include <string>
#include <utility>
#include <vector>

namespace zy {

class CChromaticityDiagramWnd;
class CCrossSectionWnd;
class ImageView;

// The harness window: the picture in an image view (standing in for the pseudo-colour view) with a
// vertical cross section beside it and a horizontal one below, and the chromaticity diagram to the
// right, as the observation panel places them.
class DiagramViewFrame : public wxFrame,
                         private views::CrossSectionSource,
                         private views::ChromaticityDiagramHost {
public:
    DiagramViewFrame(const views::DrawingLibrary* library, int dpi);

    // Writes the harness window with the xy diagram at 100 % and the diagram alone at 100 % and
    // 400 % in xy and u'v' into FOLDER. False when a file cannot be written.
    bool SaveScreenshots(const std::string& folder);
    const std::vector<std::pair<int, int>>& Operations() const { return m_operations; }

private:
    int GetVisibleImageRect(PixelRect& out) const override;
    views::CrossSectionViewGeometry ViewGeometry() const override;
    views::CrossSectionPlane Plane() const override { return m_plane; }
    bool ShowsData() const override { return true; }

    void PostObservationCommand(int operation, int value) override;
    int UpdateChromaticityDiagram() override;
    int InvalidateChromaticityMargins() override { return 0; }
    void ShowInternalError(int code) override;

    // The harness's part of the data view: operation 20 (diagram zoom 100 %) and 26 (zoom target).
    void OnObservationCommand(int operation);
    void RebuildDiagram();
    bool Shoot(const wxRect& rect, const std::string& path);

    HarnessData m_data;
    views::CrossSectionPlane m_plane;
    int m_dpi;
    ImageView* m_view = nullptr;
    CCrossSectionWnd* m_vertical = nullptr;
    CCrossSectionWnd* m_horizontal = nullptr;
    CChromaticityDiagramWnd* m_diagram = nullptr;
    std::vector<std::pair<int, int>> m_operations;
};

} // namespace zy
