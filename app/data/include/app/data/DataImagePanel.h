#pragma once

#include "app/data/model/ObservationPanel.h"

#include <wx/panel.h>

#include <functional>

namespace zy {

class ColorImage;
class ImageView;
struct ViewDisplaySettings;

// The data view's pseudo-colour picture of the colour image: the part of the observation panel
// that shows the image, zooms and pans it, publishes the visible area and copies the view. The
// panel's lists, colour bar, cross sections and chromaticity diagram are not part of it; their
// operations answer 0 so that the view's sequences run through.
class DataImagePanel : public wxPanel, public ObservationPanel {
public:
    struct Services {
        ColorImage* image = nullptr;
        PixelRect* sharedVisibleRect = nullptr;
        std::function<void()> invalidatePreview;
        // Writes the display settings back into the project (not while suppressed).
        std::function<int()> store;
        // Queues an observation operation to the view.
        std::function<void(int operation, long value)> post;
    };

    DataImagePanel(wxWindow* parent, ViewDisplaySettings* settings, Services services);

    // Scrolls and zooms the picture to the shared visible area (the preview's frame drag).
    int ScrollToSharedRect();
    ImageView* PseudoColorView() const { return m_view; }
    bool DataOpened() const { return m_dataOpened; }
    void SetDataOpened(bool opened) { m_dataOpened = opened; }

    void SetSuppressStore(bool suppress) override { m_suppressStore = suppress; }
    int UpdateScaleRange(int reason) override;
    int CreatePaletteButtons(int) override { return 0; }
    int SyncColorBar() override { return 0; }
    int FillSpotList(int) override { return 0; }
    int BuildSpotTabs() override { return 0; }
    int FillSpotResultList(int) override { return 0; }
    int UpdateCrossSections() override { return 0; }
    int InvalidateCrossSections() override { return 0; }
    int LayoutCrossSections() override { return 0; }
    int UpdateChromaticityDiagram() override { return 0; }
    int UpdateChromaticityVisibility() override { return 0; }
    int InvalidateScaleArea() override { return 0; }
    int UpdateScaleEditState() override { return 0; }
    int RefreshImage() override { return RebuildImage(); }
    int RebuildPalette() override { return RebuildImage(); }
    int RefreshContours() override { return 0; }
    int ApplyRegionMode() override;
    int OnViewAreaChanged() override;
    int InvalidateImageMargins() override;
    int LayoutChromaticityDiagram() override { return 0; }
    int LayoutLists() override { return 0; }
    int ShowPanelParts(int showCommand) override;
    int CopyViewToClipboard(int atPoint) override;
    int ExportValues(int selection) override;
    int MoveFocus(bool previous) override;
    void RepaintPanel() override { Refresh(true); }

    bool HasImageWindow() const override { return m_view != nullptr; }
    int SetImageZoom100() override;
    void RepaintImage() override;
    int CreateImageBitmap(int size) override;
    void ClearDragRect() override {}
    int RebuildImage() override;
    int RebuildContours() override { return 0; }
    int ClearMarkSelection() override { return 0; }
    int GetVisibleImageRect(PixelRect& out) override;
    int PublishVisibleRect() override;

    int SetDiagramZoom100() override { return 0; }
    int SetChromaticityPlanes(ColorImage&) override { return 0; }

private:
    void OnResize(wxSizeEvent& event);

    ViewDisplaySettings* m_settings;
    Services m_services;
    ImageView* m_view = nullptr;
    int m_imageSize = 0;
    bool m_suppressStore = false;
    bool m_dataOpened = false;
};

} // namespace zy
