#pragma once

#include "app/core/ObservationOperations.h"
#include "shared/PixelRect.h"

namespace zy {
struct ViewDisplaySettings;
}

namespace zy::views {

// Observation operations the diagram posts to the data view.
inline constexpr int kOperationEnableToolbar = OBS_ENABLE_TOOLBAR;
inline constexpr int kOperationToolReleased = OBS_TOOL_RELEASED;
inline constexpr int kOperationToggleZoomTarget = OBS_TOGGLE_ZOOM_TARGET;

// What the diagram asks of the panel that holds it.
class ChromaticityDiagramHost {
public:
    virtual ~ChromaticityDiagramHost() = default;
    // Posted (queued) to the data view.
    virtual void PostObservationCommand(int operation, int value) = 0;
    // The panel marks the picture's pixels inside the dragged range: 0 or its code.
    virtual int UpdateChromaticityDiagram() = 0;
    // Repaints the axis labels around the diagram: 0 or its code.
    virtual int InvalidateChromaticityMargins() = 0;
    // Shows a code of a mouse handler (silent for 0 and 6).
    virtual void ShowInternalError(int code) = 0;
};

// Diagram rectangle in diagram units (chromaticity x 1000): top holds the smaller y.
struct DiagramRange {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    friend bool operator==(const DiagramRange&, const DiagramRange&) = default;
};

// Cursor ids of the program's cursor pictures.
enum class DiagramCursor {
    Pointer = 369,
    ZoomIn = 379,
    ZoomOut = 670,
    Pan = 360,
    Panning = 912,
    Zoom = 936,
    None = 0
};

// Keys and buttons held at a mouse event.
struct DiagramKeys {
    bool shift = false, control = false, space = false;
    bool leftDown = false, rightDown = false;
};

// The zoomable, pannable view of the chromaticity diagram without its window: diagram units 0 to
// 1000 on both axes (y upwards), zoom 100 % to 3200 %, scrolls in diagram units (x of the left edge,
// distance of the top edge below 1000), the dragged range and zoom rectangle, and the mouse tools.
class ChromaticityDiagramModel {
public:
    static constexpr int kSize = 1000;

    void SetSettings(ViewDisplaySettings* settings) { m_settings = settings; }
    void SetHost(ChromaticityDiagramHost* host) { m_host = host; }
    void SetClientSize(int width, int height) {
        m_width = width;
        m_height = height;
    }

    int ZoomPercent() const { return m_zoomPercent; }
    double Zoom() const { return m_zoom; }
    int ScrollX() const { return m_scrollX; }
    int ScrollY() const { return m_scrollY; }
    int ClientWidth() const { return m_width; }
    int ClientHeight() const { return m_height; }
    // Diagram units across the client: trunc(1000 / z + 0.5).
    int VisibleExtent() const;

    // Client pixels to diagram units along one axis of extent E.
    int Units(int p, int extent) const;
    // A client point as a diagram coordinate, each clamped to 0 ... 1000.
    void ClientToDiagram(int px, int py, int& x, int& y) const;
    // A diagram coordinate times `scale` as client pixels (axis 0 x, 1 y).
    int DiagramToClient(int value, int scale, int axis) const;

    int SetZoom(int x, int y, bool keepOrigin, double percent, int clientX, int clientY);
    int Pan(int dx, int dy);
    // The range; with a fixed range in range-selection mode, the fixed range first replaces it.
    DiagramRange GetRange();
    const DiagramRange& Range() const { return m_range; }
    void SetRange(const DiagramRange& range) { m_range = range; }
    // left, lower y, right, upper y of the visible part, each 0 ... 1000.
    PixelRect GetVisibleRange() const;
    // The fixed range of the settings in diagram units.
    DiagramRange FixedRange() const;

    // Mouse and focus: client pixels.
    void LeftDown(int px, int py, const DiagramKeys& keys);
    void MouseMove(int px, int py, const DiagramKeys& keys);
    void LeftUp(int px, int py, const DiagramKeys& keys);
    void RightDown(int px, int py);
    void RightUp(int px, int py, const DiagramKeys& keys);
    void MouseLeave() { m_mouseX = m_mouseY = -1; }
    // The mouse was taken away during a drag: the drag ends without acting.
    void CancelDrag() {
        m_leftDrag = m_rightDrag = false;
        m_zoomRect = {};
    }
    void FocusGained();
    // True while a drag holds the mouse.
    bool Dragging() const { return m_leftDrag || m_rightDrag; }
    bool MouseInside() const { return m_mouseX >= 0 && m_mouseY >= 0; }

    int EffectiveTool(const DiagramKeys& keys) const;
    DiagramCursor Cursor(const DiagramKeys& keys) const;
    // The dragged zoom rectangle (client pixels, right and bottom exclusive); empty otherwise.
    const PixelRect& ZoomRect() const { return m_zoomRect; }

private:
    void AfterZoom(int result, int tool);
    void Report(int code);
    int Margins();

    ViewDisplaySettings* m_settings = nullptr;
    ChromaticityDiagramHost* m_host = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_zoomPercent = 100;
    double m_zoom = 100.0;
    int m_scrollX = 0;
    int m_scrollY = 0;
    int m_mouseX = -1;
    int m_mouseY = -1;
    int m_pressUnitsX = 0, m_pressUnitsY = 0;
    int m_pressX = 0, m_pressY = 0;
    int m_rightPressX = 0, m_rightPressY = 0;
    bool m_leftDrag = false;
    bool m_rightDrag = false;
    int m_dragTool = 0;
    PixelRect m_zoomRect{};
    DiagramRange m_range;
};

} // namespace zy::views
