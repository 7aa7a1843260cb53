#pragma once

#include "shared/tagPoint.h"

#include <span>
#include <string>
#include <vector>

namespace zy {

// The view of the gamut chromaticity diagram without its window: data space in chromaticity x
// 1000 (x to the right, y upward), zoom 100 .. 3200 %, the scroll, the polygon, the fit onto it and
// where the owning dialogs put the axis labels.
class GamutDiagramView {
public:
    struct Vertex {
        int x = 0, y = 0;
        bool operator==(const Vertex&) const = default;
    };
    struct Range {
        int left = 0, bottom = 0, right = 0, top = 0;
        bool operator==(const Range&) const = default;
    };
    struct Label {
        std::string text;
        int x = 0, y = 0;
        bool operator==(const Label&) const = default;
    };
    enum class Owner { EditDialog, ManageDialog };

    static constexpr int kFullScale = 1000;
    static constexpr int kMaxVertices = 10;
    static constexpr int kGridPitch = 250;

    void SetClientSize(int width, int height);
    void SetAutoFit(bool on) { m_autoFit = on; }

    // Stores up to 10 vertices (trunc(v x 1000)) and fits the view onto them; a longer list or
    // none stores no polygon.
    void SetGamutPolygon(std::span<const tagPoint> points);
    void FitViewToPolygon(int count);
    void ApplyDiagramZoom(double zoom, int targetX, int targetY, bool hasTarget);

    double Zoom() const { return m_zoom; }
    int IntegerZoom() const { return m_intZoom; }
    int ScrollX() const { return m_scrollX; }
    int ScrollY() const { return m_scrollY; }
    const std::vector<Vertex>& Vertices() const { return m_vertices; }

    int VisibleSpan() const;
    int PixelX(int dataX) const;
    int PixelY(int dataY) const;
    int DataX(int px) const;
    int DataY(int py) const;
    Range VisibleRange() const;
    // The part of the full-size diagram picture that is shown (source rectangle of the stretch).
    struct SourceRect {
        int left, top, width, height;
    };
    SourceRect VisibleSource() const;

    // The labels around a window at (L, T, R, B) in the dialog's coordinates, for a label box of
    // (w, h) pixels (the measured size of "9.99").
    std::vector<Label> AxisLabels(int left, int top, int right, int bottom, int boxWidth, int boxHeight,
                                  Owner owner) const;

private:
    int m_width = 1, m_height = 1;
    double m_zoom = 100.0;
    int m_intZoom = 100;
    int m_scrollX = 0, m_scrollY = 0;
    bool m_autoFit = false;
    std::vector<Vertex> m_vertices;
};

} // namespace zy
