/*
 * Builds the ordered exposure rows for one instrument setting, either from a fixed ladder or from
 * a frequency. BuildExposureTable clears the caller's vector and picks one path; the Append
 * functions add to whatever the vector already holds and never clear it. Times roughly double from
 * row to row, ND attenuation is stepped down at one fixed pair of times, and the model variant
 * decides how the dark end continues. Both paths express factors relative to 15625 microseconds.
 */
#include "instrument_control/condition/ExposureTable.h"

#include <cmath>

namespace zy {

namespace {

// The factor is the reference time over the exposure, so 31250 microseconds gives 0.5; a and b
// must be nonzero.
tagExposureInfo Row(int a, int gainA, float factorA, int b, int gainB, float factorB, int nd) {
    return {a, 15625.0f / static_cast<float>(a), gainA, factorA,
            b, 15625.0f / static_cast<float>(b), gainB, factorB,
            nd};
}

// Gives 17 rows shared by both variants, ending at 500000 and 1000000 microseconds, which is where
// the variant rows carry on.
void AppendBaseRows(std::vector<tagExposureInfo>& rows) {
    static constexpr int kShort[] = {488, 977, 1953, 3906, 7813, 15625};
    // Stops at five because each row takes its B time from the next entry.
    for (int i = 0; i < 5; ++i)
        rows.push_back(Row(kShort[i], 0, 1.0f, kShort[i + 1], 0, 1.0f, 6));
    // Times stay fixed while the filter steps down, so these seven rows differ in ND alone.
    for (int nd = 6; nd >= 0; --nd)
        rows.push_back(Row(15625, 0, 1.0f, 31250, 0, 1.0f, nd));
    for (int a = 31250; a <= 500000; a *= 2)
        rows.push_back(Row(a, 0, 1.0f, 2 * a, 0, 1.0f, 0));
}

// Synchronised exposures are whole sync periods; quotients are kept in single precision.
std::int32_t RoundExposure(float quotient) {
    return static_cast<std::int32_t>(quotient + 0.5f);
}

tagExposureInfo SyncRow(float a, float b, int gainA, float gainFactorA, int gainB, float gainFactorB,
                        int nd) {
    // Factors use the unrounded times: 33333.33 is stored as 33333, but its factor comes from the
    // full quotient, 0.46875.
    return {RoundExposure(a), 15625.0f / a, gainA,       gainFactorA, RoundExposure(b),
            15625.0f / b,     gainB,        gainFactorB, nd};
}

using Builder = void (*)(std::vector<tagExposureInfo>&);

struct BuilderEntry {
    int modelVariant;
    int lens;
    Builder builder;
};

// The search stops at the entry holding -1 twice, so new pairs belong before it.
constexpr BuilderEntry kFreeRunningBuilders[] = {
    {1, 0, ExposureTable::AppendFreeRunningVariant1},
    {1, 1, ExposureTable::AppendFreeRunningVariant1},
    {1, 2, ExposureTable::AppendFreeRunningVariant1},
    {1, 3, ExposureTable::AppendFreeRunningVariant1},
    {1, 4, ExposureTable::AppendFreeRunningVariant1},
    {0, 0, ExposureTable::AppendFreeRunningVariant0},
    {0, 1, ExposureTable::AppendFreeRunningVariant0},
    {0, 2, ExposureTable::AppendFreeRunningVariant0},
    {0, 3, ExposureTable::AppendFreeRunningVariant0},
    {0, 4, ExposureTable::AppendFreeRunningVariant0},
    {-1, -1, nullptr},
};

} // namespace

void ExposureTable::AppendFreeRunningVariant0(std::vector<tagExposureInfo>& rows) {
    AppendBaseRows(rows);
    // Beyond one second the variant gains sensitivity instead of time.
    rows.push_back(Row(1000000, 0, 1.0f, 1000000, 1, 0.5f, 0));
    rows.push_back(Row(1000000, 1, 0.5f, 1000000, 2, 0.25f, 0));
    rows.push_back(Row(1000000, 2, 0.25f, 1000000, 2, 0.25f, 0));
}

void ExposureTable::AppendFreeRunningVariant1(std::vector<tagExposureInfo>& rows) {
    AppendBaseRows(rows);
    rows.push_back(Row(1000000, 0, 1.0f, 2000000, 0, 1.0f, 0));
    rows.push_back(Row(2000000, 0, 1.0f, 2000000, 0, 1.0f, 0));
}

void ExposureTable::AppendSynchronised(std::vector<tagExposureInfo>& rows, int modelVariant,
                                       double frequency) {
    // The negated comparison also turns away NaN, which a plain test for 0 or below would let
    // through.
    if (!(frequency > 0.0) || !std::isfinite(frequency)) return;
    // Halving the frequency makes A two periods and B four: 60 gives step 30, A 33333 and B 66667
    // microseconds.
    float step = static_cast<float>(frequency) * 0.5f;
    float a = 1000000.0f / step;
    while (a < 15625.0f) {
        const float b = 2000000.0f / step;
        rows.push_back(SyncRow(a, b, 0, 1.0f, 0, 1.0f, 6));
        // Halving step doubles both times, so they stay whole periods; 200 gives one row of 10000
        // and 20000 here, then A reaches 20000 and the loop ends.
        step *= 0.5f;
        a = 1000000.0f / step;
    }
    {
        const float b = 2000000.0f / step;
        for (int nd = 6; nd >= 1; --nd)
            rows.push_back(SyncRow(a, b, 0, 1.0f, 0, 1.0f, nd));
    }
    float lastB = 0.0f;
    for (int i = 0; i < 100; ++i) {
        const float rowA = 1000000.0f / step;
        const float rowB = 2000000.0f / step;
        rows.push_back(SyncRow(rowA, rowB, 0, 1.0f, 0, 1.0f, 0));
        lastB = rowB;
        step *= 0.5f;
        // Looks at the B time of the row that would come next. For 60 the rows end with B at
        // 533333, because the next would be 1066667.
        if (2000000.0f / step > 1000000.0f) break;
    }
    // Time stays at the last B exposure and the gain index rises instead, first on B and then on
    // A.
    if (modelVariant == 0) {
        rows.push_back(SyncRow(lastB, lastB, 0, 1.0f, 1, 0.5f, 0));
        rows.push_back(SyncRow(lastB, lastB, 1, 0.5f, 2, 0.25f, 0));
        rows.push_back(SyncRow(lastB, lastB, 2, 0.25f, 2, 0.25f, 0));
    } else if (modelVariant == 1) {
        // Longer exposure by time, as in the free-running table of this variant: the last B
        // exposure on channel A with twice it on B, then twice it on both. Still whole periods,
        // never above two seconds, and growing with the row as the exposure search expects.
        const float longB = lastB * 2.0f;
        rows.push_back(SyncRow(lastB, longB, 0, 1.0f, 0, 1.0f, 0));
        rows.push_back(SyncRow(longB, longB, 0, 1.0f, 0, 1.0f, 0));
    }
}

int ExposureTable::BuildExposureTable(std::vector<tagExposureInfo>& rows, int modelVariant, int lens,
                                      double frequency) {
    rows.clear();
    if (frequency >= 0.0) {
        AppendSynchronised(rows, modelVariant, frequency);
    } else {
        // A pair without an entry leaves rows empty, and the count returned is 0.
        for (const BuilderEntry* e = kFreeRunningBuilders; e->modelVariant != -1 || e->lens != -1; ++e) {
            if (e->modelVariant == modelVariant && e->lens == lens) {
                e->builder(rows);
                break;
            }
        }
    }
    return static_cast<int>(rows.size());
}

} // namespace zy
