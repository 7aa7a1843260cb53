/*
 * Shows five image views in two rows over one computed grey picture, each frozen in a typical
 * moment of its use. The constructor first prepares the evaluation conditions, then creates each
 * view, places it and points it at its own condition, and finally sets tool, selection or drawing
 * state directly in place of mouse input. Views keep pointers to the conditions and to the shared
 * drawing library, so these members must outlive them.
 */
#include "tools/zy2d-gallery/SpotViewsPage.h"

#include "app/core/EvaluationConditionLists.h"
#include "app/core/SpotShapes.h"
#include "app/spot/window/EvaluationRangeImageView.h"
#include "app/spot/window/NewLayoutImageView.h"
#include "app/spot/window/SpotImageView.h"
#include "app/spot/window/SpotResultImageView.h"

#include <wx/stattext.h>

#include <cmath>

namespace zy {

namespace {

constexpr int kImage = 980;
constexpr int kGap = 12;
constexpr int kCaption = 22;

// Corners go left, top, right, bottom and are narrowed to 16 bits; the coordinates used here stay
// below kImage = 980.
tagEvalRangeRect Range(int l, int t, int r, int b) {
    return tagEvalRangeRect{std::int16_t(l), std::int16_t(t), std::int16_t(r), std::int16_t(b)};
}

tagSpotData_define Shape(int shape, int l, int t, int r, int b) {
    tagSpotData_define s;
    // The shape moves from first argument here to last in SetSpotCorners.
    SetSpotCorners(&s, l, t, r, b, shape);
    return s;
}

// A smooth made-up measurement: brighter in the middle, a little uneven.
wxImage Picture() {
    wxImage image(kImage, kImage);
    // Image data is three bytes per pixel, row after row without padding, so p simply runs on
    // through both loops.
    unsigned char* p = image.GetData();
    for (int r = 0; r < kImage; ++r)
        for (int c = 0; c < kImage; ++c, p += 3) {
            const double dx = (c - 490) / 490.0, dy = (r - 490) / 490.0;
            const double v = 200 - 110 * (dx * dx + dy * dy) + 12 * std::sin(c * 0.03) * std::cos(r * 0.02);
            // The corners need the clamp: at (0, 0) the formula gives 200 - 220 + 0 = -20, and
            // converting a negative double to unsigned char is undefined.
            p[0] = p[1] = p[2] = static_cast<unsigned char>(std::clamp(v, 0.0, 255.0));
        }
    return image;
}

void FillRanges(EvaluationCondition& c) {
    c.rangeDef.ranges = {Range(60, 120, 339, 399), Range(380, 120, 659, 399), Range(700, 120, 939, 399),
                         Range(200, 520, 759, 859)};
    c.advancedSettings.clear();
    c.spotLayout.layoutKind = 0;
    c.spotLayout.spots = {Shape(1, 20, 20, 80, 80), Shape(2, 120, 30, 220, 90), Shape(1, 60, 140, 160, 240)};
    // Run after ranges and spots are replaced; the constructor calls it again whenever it changes
    // a condition.
    MakeEvaluationConditionConsistent(c);
}

} // namespace

SpotViewsPage::SpotViewsPage(wxWindow* parent, const wxPoint& origin, const TextSource* texts)
    : wxPanel(parent, wxID_ANY, origin, wxSize(3 * kViewSide + 2 * kGap, 2 * (kViewSide + kCaption) + kGap)) {
    // A failed load is only recorded; the views are still created and get the library's address.
    m_drawingLoaded = m_drawing.Load() == views::DrawingLibrary::Loaded;
    FillRanges(m_ranges);
    m_spots = m_ranges;
    // Drops the large fourth range, which only the range view shows. The polygon and result
    // conditions are copied after this, so they have three ranges as well.
    m_spots.rangeDef.ranges.resize(3);
    MakeEvaluationConditionConsistent(m_spots);
    m_polygon = m_spots;
    m_results = m_spots;
    // One range over the whole picture: its far corner is kImage - 1, so corners count as part of
    // the range.
    m_preview.rangeDef.ranges = {Range(0, 0, kImage - 1, kImage - 1)};
    m_preview.spotLayout.layoutKind = 0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            const int x = 150 + col * 200, y = 200 + row * 250;
            m_preview.spotLayout.spots.push_back(Shape(1, x, y, x + 90, y + 90));
        }
    MakeEvaluationConditionConsistent(m_preview);

    const wxImage picture = Picture();
    int placed = 0;
    // three views in the first row, two in the second
    auto place = [&](ImageView* view, const char* caption) {
        // The fourth view has placed = 3 and so starts the second row, at x = 0 and y = kViewSide
        // + 34.
        const int x = (placed % 3) * (kViewSide + kGap), y = (placed / 3) * (kViewSide + kCaption + kGap);
        ++placed;
        new wxStaticText(this, wxID_ANY, caption, wxPoint(x, y));
        view->SetImageSize(kImage);
        view->SetImage(picture);
        view->m_rulers = true;
        view->SetSize(x, y + kCaption, kViewSide, kViewSide);
        view->State().Layout(kViewSide, kViewSide);
    };

    m_rangeView = new EvaluationRangeImageView(this, wxID_ANY, &m_drawing);
    place(m_rangeView, "ranges: two selected");
    m_rangeView->Editor().SetCondition(&m_ranges);
    m_rangeView->Editor().SetManualMode(1);
    m_rangeView->SetToolMode(TOOL_EDIT_RANGES);
    // Indexes count from 0 and refer to the condition set above. The second call adds to the
    // selection, giving the two selected ranges of the caption.
    m_rangeView->Editor().SelectRange(0);
    m_rangeView->Editor().SelectRange(1);

    m_spotView = new SpotImageView(this, wxID_ANY, &m_drawing);
    place(m_spotView, "spots in three ranges");
    m_spotView->Spots().SetCondition(&m_spots);
    m_spotView->Spots().m_showCircleCross = 1;
    m_spotView->SetToolMode(TOOL_EDIT_SPOTS);
    m_spotView->Spots().SelectSpot(0);
    m_spotView->Spots().SelectSpot(1);

    m_polygonView = new SpotImageView(this, wxID_ANY, &m_drawing);
    place(m_polygonView, "a polygon being drawn");
    SpotEditor& polygon = m_polygonView->Spots();
    polygon.SetCondition(&m_polygon);
    m_polygonView->SetToolMode(TOOL_POLYGON);
    // Imitates a drawing in progress: three corners already set and the pointer on its way to the
    // next.
    polygon.m_polygonActive = 1;
    polygon.m_polygonVertices = {{120, 260}, {250, 300}, {300, 380}};
    polygon.m_polygonPointer = {150, 370};

    m_resultView = new SpotResultImageView(this, wxID_ANY, &m_drawing);
    place(m_resultView, "results: range 2 current");
    m_resultView->Spots().SetCondition(&m_results);
    m_resultView->State().m_overridesDisabled = 1;
    m_resultView->SetToolMode(TOOL_PICK_RANGE);
    m_resultView->m_currentRange = 1;

    m_previewView = new NewLayoutImageView(this, wxID_ANY, &m_drawing, texts);
    place(m_previewView, "new layout: 3 x 4");
    m_previewView->Spots().SetCondition(&m_preview);
    m_previewView->State().m_overridesDisabled = 1;
    m_previewView->m_rowCount = 3;
    m_previewView->m_columnCount = 4;
    // Encloses the 3 x 4 spots built above: the last one starts at (750, 700) and is 90 wide and
    // high, ending at (840, 790). Grid, row and column counts and this rectangle have to change
    // together.
    m_previewView->m_blockRect = {150, 200, 840, 790};
}

// Left to the base class, the children would be destroyed only after this class's members were
// already gone.
SpotViewsPage::~SpotViewsPage() {
    // the views point at the conditions: gone before them
    DestroyChildren();
}

} // namespace zy
