/*
 * Keeps the evaluation areas and their spots, and computes the spot values from the XYZ planes in
 * m_work. Areas are either added by the caller (type 0) or searched for by the evaluation-range
 * library (type 1). CalculateSpots runs the search if needed, lays out the spots of each area and
 * then has the library calculate them; the getters read the outcome. m_rows runs parallel to
 * m_areas, so changes to the areas or the spot condition empty it until the next calculation.
 */
#include "sdk/EvaluationAreaManager.h"

#include "sdk/SdkResultCodes.h"
#include "shared/ImageGeometry.h"
#include "shared/ResultCodes.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace zy {

namespace {

bool InRange(double v, double low, double high) {
    return v >= low && v <= high;
} // false for NaN

// Edges are inclusive pixel positions. Top and bottom are held to the width as well, which relies
// on a square image.
bool EdgesInImage(const tagEvalRangeRect& r) {
    for (int edge : {r.top, r.bottom, r.left, r.right})
        if (edge < 0 || edge > XyzWidth - 1) return false;
    return true;
}

// How many spot rows and columns the number of areas allows.
bool GridAllowed(int areas, int rows, int columns) {
    // Up to 4 areas leave only the caller's limit of 50 rows and columns. Beyond that the grid
    // shrinks as areas grow: 30 areas accept 10 x 10 spots but not 11 x 10.
    if (areas <= 4) return true;
    if (areas <= 25) return rows <= 20 && columns <= 20 && rows * columns <= 400;
    if (areas <= 100) return rows <= 10 && columns <= 10 && rows * columns <= 100;
    if (areas <= 144) return rows <= 5 && columns <= 5 && rows * columns <= 25;
    return false;
}

} // namespace

EvaluationAreaManager::EvaluationAreaManager(const std::string& evalRangeLibrary)
    : m_work(3 * XyzPlaneValues) {
    m_areaCondition = DefaultAreaCondition();
    m_spotCondition = DefaultSpotCondition();
    ResetEvaluationAreas(XyzWidth);
    // The load result is not kept, because later steps test the individual procedure pointers.
    m_evalRange.Load(evalRangeLibrary);
}

EvaluationAreaManager::~EvaluationAreaManager() {
    // The library's procedures fill these lists, so they are released while its code is still
    // loaded.
    m_areas.clear();
    m_rows.clear();
    m_evalRange.Unload();
}

SdkAreaCondition EvaluationAreaManager::DefaultAreaCondition() {
    SdkAreaCondition c{};
    c.areaType = 0;
    c.searchLeft = 0;
    c.searchTop = 0;
    c.searchRight = XyzWidth - 1;
    c.searchBottom = XyzHeight - 1;
    c.areaRows = 1;
    c.areaColumns = 1;
    c.percent = 30.0;
    return c;
}

SdkSpotCondition EvaluationAreaManager::DefaultSpotCondition() {
    SdkSpotCondition c{};
    c.rows = 3;
    c.columns = 3;
    c.shape = 0;
    c.size = 50.0f;
    c.width = 50.0f;
    c.marginMode = 1;
    c.centring = 1;
    c.marginLeft = c.marginTop = c.marginRight = c.marginBottom = 10.0f;
    return c;
}

void EvaluationAreaManager::ResetEvaluationAreas(int N) {
    const std::int16_t last = std::int16_t(N - 1);
    // One area covers the whole N x N image: N = 980 gives the edges 0, 0, 979, 979. The flag
    // marks it as a placeholder for the first AddArea to replace.
    m_areas.assign(1, tagEvalRangeRect{0, 0, last, last});
    m_defaultArea = true;
    m_rows.clear();
}

void EvaluationAreaManager::ResetConditions() {
    // The reserved fields survive the reset. The areas and any calculated spots are left alone
    // too.
    const std::int16_t areaReserved = m_areaCondition.reserved;
    const std::int16_t spotReserved = m_spotCondition.reserved;
    m_areaCondition = DefaultAreaCondition();
    m_areaCondition.reserved = areaReserved;
    m_spotCondition = DefaultSpotCondition();
    m_spotCondition.reserved = spotReserved;
}

// Each check comes before the first assignment, so a refused condition changes nothing. An
// accepted one discards the current areas, including those the caller added.
int EvaluationAreaManager::SetAreaCondition(const SdkAreaCondition& c, int N) {
    if (c.areaType < 0 || c.areaType > 1) return ERR_AREA_TYPE;
    if (c.areaType == 1) {
        const tagEvalRangeRect search{c.searchLeft, c.searchTop, c.searchRight, c.searchBottom};
        if (!EdgesInImage(search) || c.searchTop >= c.searchBottom || c.searchLeft >= c.searchRight)
            return ERR_AREA_RECT;
        if (c.areaRows < 1 || c.areaRows > 12 || c.areaColumns < 1 || c.areaColumns > 12)
            return ERR_AREA_COUNT;
        if (!InRange(c.percent, 0.0, 100.0)) return ERR_AREA_PERCENT;
        m_areaCondition = c;
    } else {
        // Only the type is taken over; the stored search rectangle, grid and percentage remain as
        // they were.
        m_areaCondition.areaType = 0;
    }
    ResetEvaluationAreas(N);
    return RESULT_OK;
}

int EvaluationAreaManager::AddArea(const tagEvalRangeRect& rect) {
    // Searched areas come from the library, so adding by hand is limited to type 0.
    if (m_areaCondition.areaType != 0) return ERR_AREA_TYPE;
    if (!EdgesInImage(rect) || rect.top >= rect.bottom || rect.left >= rect.right) return ERR_AREA_RECT;
    // The placeholder must not count as an area of the caller's, so the first valid rectangle
    // takes its place.
    if (m_defaultArea) {
        m_areas.clear();
        m_defaultArea = false;
    }
    if (int(m_areas.size()) >= MaxAreas) return ERR_AREA_COUNT;
    m_areas.push_back(rect);
    m_rows.clear();
    return RESULT_OK;
}

int EvaluationAreaManager::GetArea(int index, tagEvalRangeRect& out) const {
    if (index < 0 || index >= int(m_areas.size())) return ERR_AREA_INDEX;
    out = m_areas[std::size_t(index)];
    return RESULT_OK;
}

int EvaluationAreaManager::SetSpotCondition(const SdkSpotCondition& c) {
    if (c.rows < 1 || c.rows > 50 || c.columns < 1 || c.columns > 50) return ERR_SPOT_GRID;
    // Before a search runs, m_areas holds just the placeholder, so type 1 counts the areas
    // requested: 12 x 12 makes 144 and limits the spots to 5 x 5.
    const int areas = m_areaCondition.areaType == 0 ? int(m_areas.size())
                                                    : m_areaCondition.areaRows * m_areaCondition.areaColumns;
    if (!GridAllowed(areas, c.rows, c.columns)) return ERR_SPOT_GRID;
    if (c.shape < 0 || c.shape > 1) return ERR_SPOT_SHAPE;
    if (m_areas.empty()) return ERR_AREA_INDEX;

    // Sizes and margins are checked against the first area only. The + 1 is there because both
    // edges belong to the area.
    const tagEvalRangeRect& first = m_areas.front();
    const float W = float(first.right - first.left + 1);
    const float H = float(first.bottom - first.top + 1);
    const bool circle = c.shape == 0;
    // For a circle, size is the extent in both directions and must also fit the width. The width
    // field is range-checked for either shape.
    if (!InRange(c.size, 3.0, H) || !InRange(c.width, 3.0, W) || (circle && c.size > W)) return ERR_SPOT_SIZE;
    if (c.marginMode < 0 || c.marginMode > 1) return ERR_SPOT_MARGIN_MODE;
    if (c.centring < 0 || c.centring > 1) return ERR_SPOT_CENTRING;

    // Mode 0 gives margins in pixels; mode 1 gives divisors of the area's side. The lower limit of
    // 2 also keeps zero out of the divisions below.
    const double low = c.marginMode == 0 ? 0.0 : 2.0;
    const double high = c.marginMode == 0 ? 979.0 : 100.0;
    for (float margin : {c.marginLeft, c.marginTop, c.marginRight, c.marginBottom})
        if (!InRange(margin, low, high)) return ERR_SPOT_MARGIN;
    // In mode 1, a height of 980 with margins of 10 and 10 loses 98 + 98 and leaves 784. Margins
    // of 2 and 2 leave nothing, so any size is refused.
    const float verticalRoom =
        c.marginMode == 0 ? H - (c.marginTop + c.marginBottom) : H - (H / c.marginTop + H / c.marginBottom);
    const float horizontalRoom =
        c.marginMode == 0 ? W - (c.marginLeft + c.marginRight) : W - (W / c.marginLeft + W / c.marginRight);
    if (c.size > verticalRoom) return ERR_SPOT_MARGIN;
    if ((circle ? c.size : c.width) > horizontalRoom) return ERR_SPOT_MARGIN;

    m_spotCondition = c;
    m_rows.clear();
    return RESULT_OK;
}

// A failed search puts the whole-image area back; a failed layout keeps the areas but drops the
// rows. Without the calculateSpot procedure the result is still RESULT_OK, with the spots as the
// layout made them.
int EvaluationAreaManager::CalculateSpots(int N) {
    if (m_areaCondition.areaType == 1) {
        if (int r = FindAreas(N); r != RESULT_OK) {
            ResetEvaluationAreas(N);
            return r;
        }
    }
    if (int r = LayOutSpots(N); r != RESULT_OK) {
        m_rows.clear();
        return r;
    }
    if (m_evalRange.calculateSpot != nullptr) {
        for (std::size_t i = 0; i < m_areas.size(); ++i) {
            const tagEvalRangeRect& a = m_areas[i];
            for (SdkSpotRecord& spot : m_rows[i].spots) {
                // What lands in scratch is discarded; GetSpotValue reads the spot's own record.
                SpotColorValues scratch;
                m_evalRange.calculateSpot(m_work.data(), N, a.left, a.top, a.right, a.bottom, &spot, &scratch,
                                          0, 100.0f);
            }
        }
    }
    return RESULT_OK;
}

int EvaluationAreaManager::FindAreas(int N) {
    const SdkAreaCondition& c = m_areaCondition;
    // SetAreaCondition checked the edges against the full width, but the current image may be
    // smaller: a right edge of 600 fails when N is 490.
    for (int edge : {c.searchTop, c.searchBottom, c.searchLeft, c.searchRight})
        if (edge >= N) return ERR_AREA_RECT;
    // Without every extraction procedure an extractor could be made but never released.
    if (!m_evalRange.createExtractor || !m_evalRange.startExtraction || !m_evalRange.extractionRunning ||
        !m_evalRange.takeExtractedAreas)
        return ERR_NO_AREA_FOUND;
    if (m_evalRange.createExtractor() == nullptr) return ERR_NO_AREA_FOUND;

    std::int32_t words[4];
    // The procedure takes everything before percent as four 32-bit words. The assertion stops the
    // build if a change to the struct moves percent away from byte 16.
    static_assert(sizeof words == offsetof(SdkAreaCondition, percent));
    std::memcpy(words, &c, sizeof words);
    const float* luminance = m_work.data() + XyzPlaneValues;
    m_evalRange.startExtraction(words[0], words[1], words[2], words[3], c.percent, N, luminance);
    // The status is first asked for after 100 ms, then at the same interval. There is no time
    // limit, so the caller is blocked until the extraction reports 0.
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (m_evalRange.extractionRunning(nullptr) != 0);

    std::vector<tagEvalRangeRect> found;
    // Results arrive in a local list, so m_areas is replaced only when something was found.
    if (!m_evalRange.takeExtractedAreas(&found) || found.empty()) return ERR_NO_AREA_FOUND;
    m_areas = std::move(found);
    m_defaultArea = false;
    m_rows.clear();
    return RESULT_OK;
}

int EvaluationAreaManager::LayOutSpots(int N) {
    // AddArea tested edges against the full width, so a smaller image needs them tested again.
    if (N != XyzWidth) {
        for (const tagEvalRangeRect& a : m_areas)
            for (int edge : {a.left, a.top, a.right, a.bottom})
                if (edge >= N) return ERR_AREA_RECT;
    }
    m_rows.clear();
    for (const tagEvalRangeRect& a : m_areas) {
        if (m_evalRange.calculateLayout == nullptr) return ERR_INVALID_ARGUMENT;
        SdkSpotRow row;
        if (!m_evalRange.calculateLayout(&m_spotCondition, a.left, a.top, a.right, a.bottom, &row))
            return ERR_SPOT_LAYOUT;
        // One row is added per area in the same order, which is what lets an area's index find its
        // spots. A failure midway leaves a partial list for CalculateSpots to clear.
        m_rows.push_back(std::move(row));
    }
    return RESULT_OK;
}

int EvaluationAreaManager::FindSpot(int row, int column, const SdkSpotRecord*& spot) const {
    // Both indexes compare unsigned, so a negative one is out of range rather than before the list.
    if (unsigned(row) >= m_areas.size()) return ERR_AREA_INDEX;
    // The area exists but its spots have not been calculated since the last change. The pointer
    // handed out below is good only until m_rows next changes.
    if (unsigned(row) >= m_rows.size()) return ERR_NO_DATA;
    const std::vector<SdkSpotRecord>& spots = m_rows[std::size_t(row)].spots;
    if (unsigned(column) >= spots.size()) return ERR_SPOT_INDEX;
    spot = &spots[std::size_t(column)];
    return RESULT_OK;
}

int EvaluationAreaManager::GetSpotValue(int row, int column, SpotValue& io) const {
    const SdkSpotRecord* spot = nullptr;
    if (int r = FindSpot(row, column, spot); r != RESULT_OK) return r;
    // The row is the requested type and the columns are the three values returned: type 3 gives Y,
    // Tcp and Duv. Type 1 reads the Lv slot where types 2 to 5 read Y.
    static constexpr int Indexes[6][3] = {
        {SpotColorValues::X, SpotColorValues::Y, SpotColorValues::Z},
        {SpotColorValues::Lv, SpotColorValues::SmallX, SpotColorValues::SmallY},
        {SpotColorValues::Y, SpotColorValues::UPrime, SpotColorValues::VPrime},
        {SpotColorValues::Y, SpotColorValues::Tcp, SpotColorValues::Duv},
        {SpotColorValues::Y, SpotColorValues::TcpJis, SpotColorValues::DuvJis},
        {SpotColorValues::Y, SpotColorValues::DominantWavelength, SpotColorValues::Purity},
    };
    if (io.type < 0 || io.type > 5) return ERR_DATA_KIND;
    for (int k = 0; k < 3; ++k)
        io.value[k] = spot->values[Indexes[io.type][k]];
    return RESULT_OK;
}

int EvaluationAreaManager::GetSpotArea(int row, int column, std::int16_t out[4]) const {
    const SdkSpotRecord* spot = nullptr;
    if (int r = FindSpot(row, column, spot); r != RESULT_OK) return r;
    const float corners[4] = {spot->points[0][0], spot->points[0][1], spot->points[1][0], spot->points[1][1]};
    for (int k = 0; k < 4; ++k)
        out[k] = std::int16_t(int(corners[k]));
    return RESULT_OK;
}

} // namespace zy
