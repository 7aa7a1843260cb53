/*
 * Checks a requested grid of spots against a pixel area, has an injected calculation place the
 * spots, and can shrink the spot size until the result fits. CheckInput gives 0 or a negative
 * code, and OnInputChanged rebuilds the preview only on 0. BuildPreview leaves its result in the
 * spot list, the block rectangle and the invalid flag. IsFitting judges the inputs passed to it
 * together with that stored preview, so OnInputChanged has to run on the same inputs first.
 */
#include "app/spot/NewLayoutModel.h"

#include "app/core/SpotShapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zy {

namespace {

int Truncate(double v) {
    return static_cast<int>(v);
}

// Works for both signs: 2.5 becomes 3 and -2.5 becomes -3, whereas adding 0.5 and truncating would
// turn -2.5 into -2. Margins can be negative once half a spot has been taken off them.
double RoundHalfAwayFromZero(double v) {
    return v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5);
}

int RoundDownTo5(int v) {
    return v / 5 * 5;
}

// In Fractions mode the margin is a divisor of the extent, so 2 means half of it and 100 a
// hundredth. The lower bound also keeps zero out of the divisions in CheckInput and BuildPreview.
bool MarginInRange(float margin, int mode, int extent) {
    return mode == NewLayoutInputs::Fractions ? 2.0f <= margin && margin <= 100.0f
                                              : 0.0f <= margin && margin <= float(extent);
}

} // namespace

NewLayoutModel::NewLayoutModel(int rangeCount, const PixelRect& area, SpotLayoutCalculation calculation)
    : m_maxCount(MaxCountForRangeCount(rangeCount)), m_area(area), m_calculation(calculation) {}

// The bounds are inclusive: 25 ranges still allow 20 rows or columns, 26 allow 10.
int NewLayoutModel::MaxCountForRangeCount(int rangeCount) {
    if (rangeCount <= 4) return 50;
    if (rangeCount <= 25) return 20;
    if (rangeCount <= 100) return 10;
    if (rangeCount <= 400) return 5;
    return 50;
}

// The first failing test decides the code: -1 rows, -2 columns, -3 diameter, -4 width, -5 height,
// -6 left or right margin, -7 top or bottom margin.
int NewLayoutModel::CheckInput(const NewLayoutInputs& in) const {
    const double w = AreaWidth();
    const double h = AreaHeight();
    if (in.rows <= 0 || in.rows > m_maxCount) return -1;
    if (in.columns <= 0 || in.columns > m_maxCount) return -2;
    const bool circle = in.shape == NewLayoutInputs::Circle;
    if (circle && (in.diameter < 3 || in.diameter > std::min(w, h))) return -3;
    if (!circle && (in.rectHeight < 3 || in.rectHeight > h)) return -5;
    if (!circle && (in.rectWidth < 3 || in.rectWidth > w)) return -4;
    if (!MarginInRange(in.marginLeft, in.marginMode, int(w))) return -6;
    if (!MarginInRange(in.marginTop, in.marginMode, int(h))) return -7;
    if (!MarginInRange(in.marginRight, in.marginMode, int(w))) return -6;
    if (!MarginInRange(in.marginBottom, in.marginMode, int(h))) return -7;
    // Turns the divisors into edge positions. With a width of 600 and both side margins 4, the
    // edges are 150 and 450, so a diameter of 300 passes and 301 gives -3. Margins of 2 and 2 meet
    // at 300 and give -6.
    if (in.marginMode == NewLayoutInputs::Fractions) {
        const double left = w / in.marginLeft;
        const double right = w - w / in.marginRight;
        const double top = h / in.marginTop;
        const double bottom = h - h / in.marginBottom;
        if (right <= left) return -6;
        if (bottom <= top) return -7;
        if (circle && (right < left + in.diameter || bottom < in.diameter + top)) return -3;
        if (!circle && left + in.rectWidth > right) return -4;
        if (!circle && top + in.rectHeight > bottom) return -5;
    } else {
        if (w - in.marginRight < in.marginLeft) return -6;
        if (h - in.marginBottom < in.marginTop) return -7;
    }
    return 0;
}

bool NewLayoutModel::BuildPreview(const NewLayoutInputs& in) {
    const double w = AreaWidth();
    const double h = AreaHeight();
    double left = in.marginLeft;
    double top = in.marginTop;
    double right = in.marginRight;
    double bottom = in.marginBottom;
    if (in.marginMode == NewLayoutInputs::Fractions) {
        left = w / left;
        right = w / right;
        top = h / top;
        bottom = h / bottom;
    }
    const bool circle = in.shape == NewLayoutInputs::Circle;
    const int spotWidth = circle ? in.diameter : in.rectWidth;
    const int spotHeight = circle ? in.diameter : in.rectHeight;
    // Taken before the centre correction below, so the block follows the margins as entered, even
    // when they run to spot centres.
    m_blockRect = {m_area.left + Truncate(left + 0.5), m_area.top + Truncate(top + 0.5),
                   m_area.right - Truncate(right + 0.5), m_area.bottom - Truncate(bottom + 0.5)};
    // Margins measured to centres become margins to edges: with a diameter of 25, a margin of 40
    // becomes 28.
    if (in.marginsToCentres) {
        left -= Truncate(spotWidth * 0.5);
        right -= Truncate(spotWidth * 0.5);
        top -= Truncate(spotHeight * 0.5);
        bottom -= Truncate(spotHeight * 0.5);
    }
    std::vector<PixelRect> rects;
    int count = 0;
    // The right and bottom of the area are exclusive, hence the - 1 in the call. Without a
    // calculation the count stays 0 and the build fails below.
    if (m_calculation != nullptr) {
        // Whole-pixel margins, to the spots' edges: the library adds nothing of its own.
        m_calculation(float(RoundHalfAwayFromZero(left)), float(RoundHalfAwayFromZero(top)),
                      float(RoundHalfAwayFromZero(right)), float(RoundHalfAwayFromZero(bottom)), in.rows,
                      in.columns, in.diameter, in.rectWidth, in.rectHeight, 0, circle ? 1 : 0, 0, m_area.left,
                      m_area.top, m_area.right - 1, m_area.bottom - 1, &rects, &count);
    }
    // The spots of the last successful build stay in the list; only the flag tells that they no
    // longer match the inputs.
    if (count <= 0 || rects.empty()) {
        m_layoutInvalid = true;
        return false;
    }
    m_spots.clear();
    for (const PixelRect& r : rects) {
        tagSpotData_define spot;
        SetSpotCorners(&spot, r.left, r.top, r.right, r.bottom, circle ? 1 : 2);
        m_spots.push_back(std::move(spot));
    }
    m_layoutInvalid = false;
    return true;
}

// Refused inputs leave the previous preview and flag untouched. IsFitting repeats the check, so an
// old preview can't make them count as fitting.
void NewLayoutModel::OnInputChanged(const NewLayoutInputs& inputs) {
    if (CheckInput(inputs) == 0) BuildPreview(inputs);
}

// Spot bounds are shifted by the area's origin before the test. For an area from 100 to 500, a
// right bound of 399 lands on 499 and passes, while 400 fails. An empty list counts as inside.
bool NewLayoutModel::PreviewInside() const {
    for (const tagSpotData_define& spot : m_spots) {
        const PixelRect b = GetSpotBounds(&spot, 1.0f);
        const int left = b.left + m_area.left, top = b.top + m_area.top;
        const int right = b.right + m_area.left, bottom = b.bottom + m_area.top;
        for (auto [x, y] : {std::pair{left, top}, std::pair{right, bottom}})
            if (x < m_area.left || x >= m_area.right || y < m_area.top || y >= m_area.bottom) return false;
    }
    return true;
}

std::vector<tagSpotData_define> NewLayoutModel::TakeSpots() {
    return std::exchange(m_spots, {});
}

bool NewLayoutModel::IsFitting(const NewLayoutInputs& inputs) const {
    return CheckInput(inputs) == 0 && !m_layoutInvalid && PreviewInside();
}

// Halves the size until it fits, grows it by 5 until it no longer does, then steps back once. If
// 60 is the largest that fits, 200 goes 100, 50, 55, 60, 65, 60. Height and width change together,
// so a rectangle's proportions aren't kept.
void NewLayoutModel::AutoFit(NewLayoutInputs& in) {
    if (IsFitting(in)) return;
    enum class State { Halving, Growing, SteppingBack, Final };
    State state = State::Halving;
    const bool circle = in.shape == NewLayoutInputs::Circle;
    // Growing ends at the latest when the size passes the area, which the input check refuses.
    for (int step = 0; state != State::Final && step < 1000; ++step) {
        auto next = [state](int size) {
            const int v = RoundDownTo5(size);
            if (state == State::Halving) return RoundDownTo5(v / 2);
            return state == State::Growing ? v + 5 : v - 5;
        };
        bool minimum = false;
        if (circle) {
            in.diameter = next(in.diameter);
            if (in.diameter < 5) {
                in.diameter = 5;
                minimum = true;
            }
        } else {
            in.rectHeight = std::max(5, next(in.rectHeight));
            in.rectWidth = std::max(5, next(in.rectWidth));
            minimum = in.rectHeight <= 5 && in.rectWidth <= 5;
        }
        // The preview must be rebuilt before IsFitting reads it, and before the break, so that the
        // stored spots match the minimum size too. At that minimum the loop ends whether or not
        // the layout fits.
        OnInputChanged(in);
        if (minimum) break;
        const bool fits = IsFitting(in);
        if (state == State::Halving) {
            if (fits) state = State::Growing;
        } else if (state == State::Growing) {
            if (!fits) state = State::SteppingBack;
        } else {
            state = State::Final;
        }
    }
}

// The same division converts both ways: at an extent of 600, 150 pixels become 4 and 4 becomes
// 150. Zero stays zero, which CheckInput refuses as a fraction.
float NewLayoutModel::ConvertMargin(float margin, int extent) {
    return margin == 0.0f ? 0.0f : float(extent) / margin;
}

// Converting twice would undo the change, so an unchanged mode must return early.
void NewLayoutModel::ConvertMargins(NewLayoutInputs& in, int newMode) const {
    if (newMode == in.marginMode) return;
    in.marginLeft = ConvertMargin(in.marginLeft, AreaWidth());
    in.marginRight = ConvertMargin(in.marginRight, AreaWidth());
    in.marginTop = ConvertMargin(in.marginTop, AreaHeight());
    in.marginBottom = ConvertMargin(in.marginBottom, AreaHeight());
    in.marginMode = newMode;
}

} // namespace zy
