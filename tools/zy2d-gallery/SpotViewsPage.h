#pragma once

#include "app/core/EvaluationCondition.h"
#include "app/views/DrawingLibrary.h"

#include <wx/panel.h>

namespace zy {

class EvaluationRangeImageView;
class NewLayoutImageView;
class SpotImageView;
class SpotResultImageView;
class TextSource;

// The gallery's range and spot editing views on a made-up picture: ranges with two selected and
// their handles, spots replicated in three ranges with two selected, a polygon being drawn, the
// result view's range labels with the second range current, and the new-layout preview.
class SpotViewsPage : public wxPanel {
public:
    SpotViewsPage(wxWindow* parent, const wxPoint& origin, const TextSource* texts);
    ~SpotViewsPage() override;

    static constexpr int kViewSide = 400;

    EvaluationRangeImageView* RangeView() const { return m_rangeView; }
    SpotImageView* SpotView() const { return m_spotView; }
    SpotImageView* PolygonView() const { return m_polygonView; }
    SpotResultImageView* ResultView() const { return m_resultView; }
    NewLayoutImageView* PreviewView() const { return m_previewView; }
    bool DrawingLoaded() const { return m_drawingLoaded; }

private:
    views::DrawingLibrary m_drawing;
    bool m_drawingLoaded = false;
    EvaluationCondition m_ranges;
    EvaluationCondition m_spots;
    EvaluationCondition m_polygon;
    EvaluationCondition m_results;
    EvaluationCondition m_preview;
    EvaluationRangeImageView* m_rangeView = nullptr;
    SpotImageView* m_spotView = nullptr;
    SpotImageView* m_polygonView = nullptr;
    SpotResultImageView* m_resultView = nullptr;
    NewLayoutImageView* m_previewView = nullptr;
};

} // namespace zy
