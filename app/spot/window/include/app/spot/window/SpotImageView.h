#pragma once

#include "app/spot/SpotEditor.h"
#include "app/spot/window/EvaluationRangeImageView.h"
#include "drawing/Zy2DDrawingExports.h"

#include <map>
#include <memory>
#include <vector>

namespace zy {

// The image of the spot page: the ranges, and the spot layout drawn in every range; spots are
// edited in the first range (tools 6 circle, 7 rectangle, 8 polygon, 9 select and move, 10 pick a
// range). The rules are SpotEditor's.
class SpotImageView : public EvaluationRangeImageView {
public:
    SpotImageView(wxWindow* parent, wxWindowID id, const views::DrawingLibrary* drawing);

    SpotEditor& Spots() { return static_cast<SpotEditor&>(*m_editor); }
    // Shows a message of the creation tools (159, 160, 161 with the maximum); the program's error box
    // by default.
    std::function<void(int stringId, int maximum)> onMessage;
    // The spot outlines kept as a picture between repaints that leave them alone (a selection, the
    // pointer, an expose); off, every repaint draws each outline.
    bool m_keepOutlines = true;

protected:
    void DrawImage(wxDC& dc) override;
    void DrawSpots(cairo_t* cr);
    bool OwnsTool(int tool) const override;
    void OnToolChanged(int oldTool, int newTool) override;

private:
    // One spot outline in view coordinates; a polygon's points are a run of m_outlinePoints.
    struct Outline {
        int shape = 0;
        ZyDrawRect rect{};
        int firstPoint = 0;
        int pointCount = 0;
        bool operator==(const Outline& o) const {
            return shape == o.shape && rect.left == o.rect.left && rect.top == o.rect.top &&
                   rect.right == o.rect.right && rect.bottom == o.rect.bottom && firstPoint == o.firstPoint &&
                   pointCount == o.pointCount;
        }
    };
    struct OutlineList {
        std::vector<Outline> outlines;
        std::vector<ZyDrawPoint> points;
        bool crosses = false;
        // Where the outlines and their pens reach, in view coordinates.
        int left = 0, top = 0, right = 0, bottom = 0;
        // How many are small enough for a picture of their own.
        int stamped = 0;
        void Reach(int l, int t, int r, int b);
        bool operator==(const OutlineList& o) const;
    };
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const;
    };

    void CollectOutlines(OutlineList& list);
    void DrawOutlines(cairo_t* cr, const OutlineList& list) const;
    // One outline with its coordinates less (dx, dy).
    void DrawOutline(cairo_t* cr, const OutlineList& list, const Outline& o, int dx, int dy) const;
    // Draws the outlines into the kept picture: each distinct shape and size drawn once into a small
    // picture of its own, then laid at every place it occurs.
    void StampOutlines(cairo_t* picture, const OutlineList& list);
    // Paints the outlines from the kept picture, drawing it again when they changed; false when the
    // context cannot take the picture pixel for pixel (a scale or a fractional offset).
    bool PaintKeptOutlines(cairo_t* cr);
    void OnDoubleClick(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnPointer(wxMouseEvent& event);

    OutlineList m_current;
    OutlineList m_kept;
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> m_keptPicture;
    cairo_surface_type_t m_keptType = CAIRO_SURFACE_TYPE_IMAGE;
    int m_keptWidth = 0, m_keptHeight = 0;
    std::map<std::vector<int>, std::unique_ptr<cairo_surface_t, SurfaceDeleter>> m_stamps;
};

} // namespace zy
