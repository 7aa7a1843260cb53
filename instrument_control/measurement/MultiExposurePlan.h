#pragma once

#include <cstddef>
#include <cstdint>

namespace zy {

// One entry of a free-running multi-exposure table: the number of exposures from its start row
// (the start row included) and the further rows in ascending order, remaining places 0.
struct tagMULTI_EXPOSURE_TABLE {
    std::int32_t count;
    std::int16_t rows[7];
};

// The exposure rows of one multi-exposure measurement, kept in the result block: rows[0] is the
// start row, rows[1..count - 1] the further ones; the start row is also kept apart.
struct MultiExposurePlan {
    static constexpr int kMaxExposures = 8;

    std::int32_t count;
    std::int32_t done;
    std::int16_t rows[kMaxExposures];
    std::int16_t startRow;

    // Count, done, rows and start row 0.
    void Clear();
    // Rows from the free-running table entry of the start row; done is kept. A start row or
    // (variant, lens) pair without an entry gives a plan of the start row alone.
    void Build(int modelVariant, int lens);
    // Rows spread evenly from the start row to the last of rowCount synchronised rows.
    void BuildSync(int rowCount);

    // The exposure count of a synchronised plan for rowCount rows from startRow (0 when the start
    // row lies beyond the table).
    static int SyncExposureCount(int rowCount, int startRow);
    // The entries of the variant's table into out (at least 20 places): their number, or 0 when
    // the pair is not in the lookup.
    static int GetMultiExposureTable(tagMULTI_EXPOSURE_TABLE* out, int modelVariant, int lens);
};
static_assert(sizeof(MultiExposurePlan) == 28);
static_assert(offsetof(MultiExposurePlan, rows) == 8);
static_assert(offsetof(MultiExposurePlan, startRow) == 24);

} // namespace zy
