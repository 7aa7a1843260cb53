#pragma once

#include "app/spot/SpotEditor.h"
#include "app/spot/window/EvaluationRangeImageView.h"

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

protected:
    void DrawImage(wxDC& dc) override;
    void DrawSpots(cairo_t* cr);
    bool OwnsTool(int tool) const override;
    void OnToolChanged(int oldTool, int newTool) override;

private:
    void OnDoubleClick(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnPointer(wxMouseEvent& event);
};

} // namespace zy
