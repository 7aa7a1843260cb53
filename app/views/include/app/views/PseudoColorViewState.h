#pragma once

#include "app/views/CMyDibSection.h"
#include "app/views/ContourGrid.h"
#include "app/views/ViewDisplaySettings.h"

#include "shared/PixelRect.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zy {

class ColorImage;

// Observation tools of the display settings' tool field.
enum ObservationTool : int {
    OBS_TOOL_NONE = 0,
    OBS_TOOL_ZOOM_IN = 2,
    OBS_TOOL_ZOOM_OUT = 3,
    OBS_TOOL_PAN = 5,
    OBS_TOOL_ADD_MARK = 14,
    OBS_TOOL_ADD_LINE = 15,
};

// Cursor pictures of the pseudo-colour view (ids of the program's cursor set).
enum PseudoColorCursor : int {
    CURSOR_NONE = 0,
    CURSOR_ARROW = 369,
    CURSOR_ZOOM_IN = 379,
    CURSOR_ZOOM_OUT = 670,
    CURSOR_PAN = 360,
    CURSOR_PANNING = 912,
    CURSOR_ADD = 578,
    CURSOR_OVER_ITEM = 888,
    CURSOR_MOVING_ITEM = 889,
    CURSOR_MOVING_END = 887,
    CURSOR_END_VERTICAL = 363,
    CURSOR_END_HORIZONTAL = 362,
    CURSOR_END_FALLING = 364,
    CURSOR_END_RISING = 368,
    CURSOR_TWO_BUTTON_ZOOM = 936,
};

// The colours offered to new marks and lines: 20 colours, then the same 20 again.
extern const std::array<std::uint32_t, 40> kMarkColorTable;

// What the view asks of the observation panel that holds it (and, through it, of the data view and
// the main window). Every call defaults to "nothing to do", so a host overrides what it has.
class PseudoColorViewHost {
public:
    virtual ~PseudoColorViewHost() = default;
    virtual void RepaintView() {}
    virtual int UpdateCrossSections() { return 0; }
    virtual int InvalidateCrossSections() { return 0; }
    virtual int RepaintCrossSectionMargins() { return 0; }
    // Both cross-section windows are shown (cross-section mode).
    virtual bool CrossSectionsVisible() const { return false; }
    virtual int RedrawCrossSections() { return 0; }
    virtual void RepaintRulerMargins() {}
    virtual void RepaintReadout() {}
    virtual int UpdateScaleRange(int /*reason*/) { return 0; }
    virtual void InvalidateScaleArea() {}
    virtual int FillSpotList(int /*rebuild*/) { return 0; }
    virtual void SelectSpotTab(int /*entryIndex*/) {}
    // Region mode 2 after the visible area changed: the panel's scale range and picture.
    virtual int RefreshVisibleAreaRange() { return 0; }
    virtual int UpdateChromaticityDiagram() { return 0; }
    // WM_OBSERVATION_COMMAND to the data view (19 toolbar zoom state, 25 tool released, 26 zoom
    // target back to the picture).
    virtual void PostObservation(int /*operation*/, long /*value*/) {}
    // The visible area (right and bottom exclusive) for the data preview, which is then repainted.
    virtual void PublishVisibleRect(const PixelRect& /*visible*/) {}
    // A text of the language library; false when it does not load.
    virtual bool LoadText(int /*stringId*/, std::string& /*text*/) { return false; }
    // A warning box with the text of string stringId (formatted).
    virtual void ShowWarning(int /*stringId*/, const std::string& /*text*/) {}
    virtual void ShowInternalError(int /*code*/) {}
};

// Keys held during an input event.
struct ViewKeys {
    bool shift = false;
    bool ctrl = false;
    bool space = false;
};

// The pseudo-colour view without its window: coordinate maps, the picture and its value range,
// contours, tools, hit tests, mark and line editing, zoom and pan, the value tip. The window feeds
// it input in client pixels and paints what it holds (PseudoColorPainter).
class PseudoColorViewState {
public:
    enum Axis { Horizontal = 0, Vertical = 1 };

    PseudoColorViewState();

    // Binds the display settings (nothing for a null record) and takes the zoom from them. 0.
    int SetDisplaySettings(ViewDisplaySettings* record, DisplaySettingsRef* ref);
    void SetColorImage(ColorImage* image) { m_image = image; }
    void SetHost(PseudoColorViewHost* host) { m_host = host != nullptr ? host : &m_noHost; }
    void SetClientSize(int width, int height);
    // Milliseconds of a steady clock; tests inject their own.
    void SetClock(std::function<std::uint64_t()> clock) { m_clock = std::move(clock); }

    ViewDisplaySettings* Settings() const { return m_settings; }
    ColorImage* Image() const { return m_image; }
    int PictureSize() const { return m_picture.IsCreated() ? m_picture.Width() : 0; }
    int ClientWidth() const { return m_clientWidth; }
    int ClientHeight() const { return m_clientHeight; }

    // Coordinate maps; -1 without a picture.
    int VisibleSpan() const; // image pixels across the client at the current zoom
    int ToImageOffset(int v, Axis axis) const;
    int WindowToImage(int v, Axis axis) const;
    int ImageToWindow(int p, Axis axis) const;
    // Inclusive image pixels shown; 4 without a picture.
    int GetVisibleImageRect(PixelRect& out) const;
    int PublishVisibleRect();

    // The picture: an empty black section, then the rebuild from the colour image.
    int CreateImageBitmap(int size);
    int RebuildImage();
    int RenderImage();
    int RebuildContours();
    int ComputeContourSegments();
    // The automatic range of the region mode: 0 with maximum and minimum, or the code of a failing
    // visible area. Region mode 1 with no checked entry measures the whole picture.
    int MeasureValueRange(float& maximum, float& minimum) const;

    // Tools and cursors.
    int GetEffectiveTool(int button, const ViewKeys& keys) const;
    int CursorFor(int tool, const ViewKeys& keys) const;
    // The cursor id the window should show now, 0 for the window's default.
    int CurrentCursor(const ViewKeys& keys) const;
    int HitTestPointMark(int x, int y) const;
    int HitTestTwoPointLine(int x, int y, int* part, int* direction) const;

    int SetZoom(int x, int y, int keep, double percent, int windowX, int windowY);
    int SetOrigin(int x, int y);
    int HideCursorTip();
    int ClearMarkSelection();
    // Empties the zoom band (a new picture, a drag that ended elsewhere).
    void ClearDragRect();
    void SelectSpotEntry(int index);
    std::uint32_t GetFreeMarkColor() const;

    // Input in client pixels; each answers 0 or the code shown in the error box.
    int MouseMove(int x, int y, const ViewKeys& keys);
    int LeftDown(int x, int y, const ViewKeys& keys);
    int LeftUp(int x, int y, const ViewKeys& keys);
    int RightDown(int x, int y);
    int RightUp(int x, int y, const ViewKeys& keys);
    // True when the key was swallowed (Delete in cross-section mode).
    bool KeyDown(int keyCode, const ViewKeys& keys);
    void GotFocus();
    // The 100 ms timer: fades the tip 2 s after the last mouse move.
    void OnTipTimer();

    // Members read by the painter and the tests.
    PixelRect m_dragRect{0, 0, 0, 0};    // window pixels, zoom rubber band
    PixelRect m_diagramRect{0, 0, 0, 0}; // image pixels, inclusive
    int m_leftDown = 0;
    int m_rightDown = 0;
    int m_downImageX = -1, m_downImageY = -1;
    int m_downX = -1, m_downY = -1;
    int m_rightX = -1, m_rightY = -1;
    int m_downOffsetX = 0, m_downOffsetY = 0;
    int m_mouseX = -1, m_mouseY = -1;
    CMyDibSection m_picture;
    std::uint64_t m_lastMoveTime = 0;
    int m_tipShown = 0;
    int m_fadeLevel = 100;
    std::array<TwoPointLine, kMaxTwoPointLines> m_savedLines{};
    std::array<PointMark, kMaxPointMarks> m_savedMarks{};
    int m_lineIndex = -1;
    int m_linePart = -1;
    double Zoom() const;

    double m_zoom = 100.0;
    int m_moved = 0;
    PixelRect m_selectionBox{0, 0, 0, 0};
    bool m_selectionSpanned = false;
    std::vector<ContourSegment> m_contours;
    int m_pictureGeneration = 0; // counts renders, so a painter knows when its copy is stale

private:
    bool Bound() const { return m_settings != nullptr && m_ref != nullptr; }
    int Store();
    int AddContourSegments(const float* grid, int columns, int rows, float upper, float lower,
                           const PixelRect& rect);
    int SelectAt(const ViewKeys& keys);
    int PickSpotEntry(const ViewKeys& keys);
    void AddToSelectionBox(int x, int y, bool& pendingMark, int& firstX, int& firstY);
    void BuildSelectionBoxFromSaved(bool linesWhole);
    void ShowListFull(int stringId);
    int AfterZoom(int effectiveTool);
    std::uint64_t Now() const { return m_clock ? m_clock() : 0; }

    ViewDisplaySettings* m_settings = nullptr;
    DisplaySettingsRef* m_ref = nullptr;
    ColorImage* m_image = nullptr;
    PseudoColorViewHost m_noHost;
    PseudoColorViewHost* m_host = &m_noHost;
    std::function<std::uint64_t()> m_clock;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    ContourGrid m_contourGrid;
    std::vector<float> m_gridValues;
    std::vector<std::uint8_t> m_renderBits;
};

} // namespace zy
