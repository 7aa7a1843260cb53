/*
 * Chooses the rows at which one measurement is exposed, from a start row up to the last row. The
 * free-running path finds a table by variant and lens and takes the entry whose index is the start
 * row; the synchronised path derives a count from the rows left and spaces them evenly. Both read
 * startRow, which must be set first, and overwrite count and rows.
 */
#include "instrument_control/measurement/MultiExposurePlan.h"

#include <algorithm>
#include <iterator>

namespace zy {
namespace {

// The index is the start row, and each count is one more than the rows listed. Entry 8 stands for
// the six exposures 8, 10, 12, 14, 17, 19; entry 19 has no later row and leaves one.
constexpr tagMULTI_EXPOSURE_TABLE kVariant0[] = {
    {8, {3, 6, 9, 11, 14, 17, 19}},
    {8, {4, 7, 9, 11, 14, 17, 19}},
    {7, {5, 8, 11, 14, 17, 19}},
    {7, {6, 9, 11, 14, 17, 19}},
    {7, {7, 9, 11, 14, 17, 19}},
    {7, {8, 10, 12, 14, 17, 19}},
    {7, {8, 10, 12, 14, 17, 19}},
    {7, {9, 11, 13, 15, 17, 19}},
    {6, {10, 12, 14, 17, 19}},
    {6, {11, 13, 15, 17, 19}},
    {5, {12, 14, 17, 19}},
    {5, {13, 15, 17, 19}},
    {4, {14, 17, 19}},
    {4, {15, 17, 19}},
    {3, {17, 19}},
    {3, {17, 19}},
    {3, {18, 19}},
    {2, {19}},
    {2, {19}},
    {1, {}},
};

constexpr tagMULTI_EXPOSURE_TABLE kVariant1[] = {
    {8, {3, 6, 9, 11, 14, 16, 18}},
    {8, {4, 7, 9, 11, 14, 16, 18}},
    {7, {5, 8, 11, 14, 16, 18}},
    {7, {6, 9, 11, 14, 16, 18}},
    {7, {7, 9, 11, 14, 16, 18}},
    {7, {8, 10, 12, 14, 16, 18}},
    {7, {8, 10, 12, 14, 16, 18}},
    {7, {9, 11, 13, 15, 17, 18}},
    {6, {10, 12, 14, 16, 18}},
    {6, {11, 13, 15, 17, 18}},
    {5, {12, 14, 16, 18}},
    {5, {13, 15, 17, 18}},
    {4, {14, 16, 18}},
    {4, {15, 17, 18}},
    {3, {17, 18}},
    {3, {17, 18}},
    {2, {18}},
    {2, {18}},
    {1, {}},
};

struct TableEntry {
    int modelVariant;
    int lens;
    const tagMULTI_EXPOSURE_TABLE* table;
    // Must equal the length of table: it bounds the copy and also the start rows that Build
    // accepts.
    int entries;
};

// The lens only decides whether a pair exists: lenses 0 to 4 share their variant's table.
constexpr TableEntry kLookup[] = {
    {1, 0, kVariant1, 19}, {1, 1, kVariant1, 19}, {1, 2, kVariant1, 19}, {1, 3, kVariant1, 19},
    {1, 4, kVariant1, 19}, {0, 0, kVariant0, 20}, {0, 1, kVariant0, 20}, {0, 2, kVariant0, 20},
    {0, 3, kVariant0, 20}, {0, 4, kVariant0, 20},
};

void ClearRows(MultiExposurePlan& plan) {
    std::fill(std::begin(plan.rows), std::end(plan.rows), std::int16_t{0});
}

} // namespace

void MultiExposurePlan::Clear() {
    count = 0;
    done = 0;
    ClearRows(*this);
    startRow = 0;
}

int MultiExposurePlan::GetMultiExposureTable(tagMULTI_EXPOSURE_TABLE* out, int modelVariant, int lens) {
    for (const TableEntry& entry : kLookup)
        if (entry.modelVariant == modelVariant && entry.lens == lens) {
            std::copy(entry.table, entry.table + entry.entries, out);
            return entry.entries;
        }
    return 0;
}

void MultiExposurePlan::Build(int modelVariant, int lens) {
    ClearRows(*this);
    rows[0] = startRow;
    tagMULTI_EXPOSURE_TABLE table[20];
    // Only this many places of table are filled; with 0, no start row passes the test below and
    // none is read.
    const int entries = GetMultiExposureTable(table, modelVariant, lens);
    // Without an entry the plan is the start row alone, so that the passes always end.
    if (startRow < 0 || startRow >= entries) {
        count = 1;
        return;
    }
    const tagMULTI_EXPOSURE_TABLE& entry = table[startRow];
    // The upper limit of 8 keeps i - 1 within the entry's seven rows.
    count = std::clamp(entry.count, 1, kMaxExposures);
    for (int i = 1; i < count; ++i)
        rows[i] = entry.rows[i - 1];
}

// The count never exceeds the rows remaining, so the spread rows stay distinct, and its maximum of
// 7 fits in rows.
int MultiExposurePlan::SyncExposureCount(int rowCount, int startRow) {
    const int remaining = rowCount - startRow;
    if (startRow < 0 || remaining <= 0) return 0;
    if (remaining == 1) return 1;
    if (remaining <= 3) return 2;
    if (remaining <= 6) return 3;
    if (remaining <= 8) return 4;
    if (remaining <= 10) return 5;
    if (remaining <= 12) return 6;
    return 7;
}

void MultiExposurePlan::BuildSync(int rowCount) {
    ClearRows(*this);
    rows[0] = startRow;
    count = std::max(SyncExposureCount(rowCount, startRow), 1);
    if (count == 1) return;
    // The count is at least 2 here, so the divisor is not 0. Ten rows from start row 0 give 5
    // exposures and a step of 9 / 4 = 2.25, hence rows 0, 2, 5, 7, 9.
    const float step = static_cast<float>(rowCount - startRow - 1) / static_cast<float>(count - 1);
    // The single-precision step is widened before the sum, as the plan's rows expect (17 / 6 * 3
    // gives row 8, not 9).
    for (int i = 1; i < count; ++i)
        rows[i] = static_cast<std::int16_t>(startRow + static_cast<double>(step) * i + 0.5);
    // Set outright, so that rounding of the step cannot move the last exposure off the last row.
    rows[count - 1] = static_cast<std::int16_t>(rowCount - 1);
}

} // namespace zy
