#pragma once

#include "shared/PixelRect.h"

namespace zy {

class ColorImage;

// What the data view drives of its observation panel, the panel's pseudo-colour image window and
// its chromaticity-diagram window. Every operation answers 0 or a small code (4 missing data, 5
// missing window or unknown mode, 7 bad argument).
class ObservationPanel {
public:
    virtual ~ObservationPanel() = default;

    // While set, a scale-range update does not write the display settings back into the project.
    virtual void SetSuppressStore(bool suppress) = 0;
    virtual int UpdateScaleRange(int reason) = 0;
    virtual int CreatePaletteButtons(int count) = 0;
    virtual int SyncColorBar() = 0;
    virtual int FillSpotList(int rebuild) = 0;
    virtual int BuildSpotTabs() = 0;
    virtual int FillSpotResultList(int rebuildColumns) = 0;
    virtual int UpdateCrossSections() = 0;
    virtual int InvalidateCrossSections() = 0;
    virtual int LayoutCrossSections() = 0;
    virtual int UpdateChromaticityDiagram() = 0;
    virtual int UpdateChromaticityVisibility() = 0;
    virtual int InvalidateScaleArea() = 0;
    virtual int UpdateScaleEditState() = 0;
    virtual int RefreshImage() = 0;
    virtual int RebuildPalette() = 0;
    virtual int RefreshContours() = 0;
    virtual int ApplyRegionMode() = 0;
    virtual int OnViewAreaChanged() = 0;
    virtual int InvalidateImageMargins() = 0;
    virtual int LayoutChromaticityDiagram() = 0;
    virtual int LayoutLists() = 0;
    virtual int ShowPanelParts(int showCommand) = 0;
    virtual int CopyViewToClipboard(int atPoint) = 0;
    // Selection 0 whole image, 1 ranges, 4 cross sections; to the clipboard as tab-separated text.
    virtual int ExportValues(int selection) = 0;
    virtual int MoveFocus(bool previous) = 0;
    virtual void RepaintPanel() = 0;

    // The pseudo-colour image window.
    virtual bool HasImageWindow() const = 0;
    virtual int SetImageZoom100() = 0;
    virtual void RepaintImage() = 0;
    virtual int CreateImageBitmap(int size) = 0;
    virtual void ClearDragRect() = 0;
    virtual int RebuildImage() = 0;
    virtual int RebuildContours() = 0;
    virtual int ClearMarkSelection() = 0;
    // Image pixels shown, right and bottom exclusive; 4 without an image.
    virtual int GetVisibleImageRect(PixelRect& out) = 0;
    // Writes the visible area into the shared visible rectangle and has the preview repainted.
    virtual int PublishVisibleRect() = 0;

    // The chromaticity-diagram window.
    virtual int SetDiagramZoom100() = 0;
    virtual int SetChromaticityPlanes(ColorImage& image) = 0;
};

// The observation tab toolbar as the data view drives it.
class ObservationToolbar {
public:
    virtual ~ObservationToolbar() = default;
    virtual int DoAction(int action) = 0;
    virtual void UpdateEnabling(bool enable) = 0;
    virtual void SyncToggleLooks() = 0;
    virtual void ReleaseTools() = 0;
    virtual int MoveFocus(bool previous) = 0;
    virtual bool RegionModeChanged() const = 0;
};

} // namespace zy
