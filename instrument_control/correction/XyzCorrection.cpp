/*
 * Turns bright and dark sensor frames into three result planes X, Y, Z with flags, and merges
 * several stored exposures into one. The work runs either step by step (convert, fill defects,
 * linearise, resample, repair user defects) or in two stages, PreparePlanes for a set of planes
 * and then FinishPreparedPlanes for all three. Both ways share the manager's flag planes and work
 * planes and the resampled flags kept here, so the calls depend on their order. Flag planes start
 * in the raw layout and change to the smaller result layout after resampling. Each parallel step
 * splits its range into bands and relies on one run being complete before the next starts.
 */
#include "instrument_control/correction/XyzCorrection.h"

#include "instrument_control/calibration/CalibrationDataManager.h"
#include "instrument_control/correction/ParallelRows.h"
#include "instrument_control/correction/RawConversion.h"
#include "instrument_control/correction/ResultPlanes.h"
#include "instrument_control/correction/SmearProfile.h"
#include "shared/ResultCodes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace zy {

namespace {

using Manager = CalibrationDataManager;
constexpr int kRawSide = Manager::kRawSide;
constexpr int kResultSide = Manager::kResultSide;
constexpr std::size_t kResultPixels = Manager::kResultPixels;

// Bright and dark frame of each plane X, Y, Z.
constexpr int kBrightFrame[3] = {2, 0, 3};
// X and Z share dark frame 4, so five frames serve three planes: X uses 2 and 4, Y uses 0 and 1, Z
// uses 3 and 4.
constexpr int kDarkFrame[3] = {4, 1, 4};

// Planes that a single-filter measurement measured: pair 0 X, 1 Y, 2 Z.
int MeasuredPlane(std::int16_t filterPair) {
    // A pair other than 0 or 2 is taken as Y instead of being rejected.
    return filterPair == 0 ? Manager::X : filterPair == 2 ? Manager::Z : Manager::Y;
}

} // namespace

// A count below 1 becomes 1, so m_threads is usable wherever a method falls back on it for a
// thread argument below 1.
XyzCorrection::XyzCorrection(CalibrationDataManager& manager, int threads)
    : m_manager(manager), m_threads(threads < 1 ? 1 : threads) {}

// Sets the frame pointers of all three planes but computes smear only for those whose bit is in
// planes. The result points into frames, which must stay in place until the conversion is done.
int XyzCorrection::PrepareConversion(const std::int32_t* frames, const InstrumentCondition& condition,
                                     unsigned planes, ConversionInputs& in) {
    // Without a smear defect map the zeros stay, and every smear pixel counts as good.
    std::int32_t smearDefects[Manager::kSmearDefectValues] = {};
    if (const void* map =
            m_smearDefectMap.Map(m_manager.SmearDefectMapPath(condition.lens), sizeof smearDefects))
        std::memcpy(smearDefects, map, sizeof smearDefects);
    // The smear profiles first: a singular fit then leaves every plane untouched.
    for (int p = 0; p < 3; ++p) {
        in.bright[p] = frames + std::size_t(kBrightFrame[p]) * kFrameValues;
        in.dark[p] = frames + std::size_t(kDarkFrame[p]) * kFrameValues;
        in.smearProfiles[p] = nullptr;
        // The frames of other planes may still be arriving.
        if (!(planes & (1u << p))) continue;
        // Any other mode leaves the profile pointer null, which hands the conversion no smear
        // profile for this plane.
        if (condition.smearMode != 1 && condition.smearMode != 2) continue;
        std::int32_t differences[2 * kRawSide];
        for (int i = 0; i < 2 * kRawSide; ++i) {
            const std::size_t j = std::size_t(kRawSide) * kRawSide + i;
            // The subtraction is done in 64 bits because two 32-bit values can differ by more than
            // 32 bits hold. Negative results become 0: bright 500 and dark 520 give 0, not -20.
            const std::int64_t d = std::int64_t(in.bright[p][j]) - in.dark[p][j];
            differences[i] = static_cast<std::int32_t>(std::clamp<std::int64_t>(d, 0, INT32_MAX));
        }
        double filled[2 * kRawSide];
        SmearProfile::FillSmearRowDefects(smearDefects, differences, filled);
        double profile[kRawSide];
        // Mode 1 takes the mean of the two repaired rows column by column; mode 2 fits the
        // polynomial to that same mean, which smooths it across the columns.
        if (condition.smearMode == 1) {
            for (int c = 0; c < kRawSide; ++c)
                profile[c] = 0.5 * (filled[c] + filled[kRawSide + c]);
        } else if (!SmearProfile::FitSmearProfile(filled, profile)) {
            return ERR_CALIBRATION_MAP;
        }
        for (int c = 0; c < kRawSide; ++c)
            in.smear[p][c] = static_cast<float>(profile[c]);
        // This pointer refers to storage inside the same object, so a ConversionInputs that has
        // been filled must not be copied or moved while its profiles are in use.
        in.smearProfiles[p] = in.smear[p];
    }
    return RESULT_OK;
}

int XyzCorrection::ConvertRawFrames(const std::int32_t* frames, PlaneBlock& block,
                                    const InstrumentCondition& condition) {
    auto in = std::make_unique<ConversionInputs>();
    // Preparation can fail, and it does so before the block or the flag planes are written.
    if (int r = PrepareConversion(frames, condition, kAllPlanes, *in); r != RESULT_OK) return r;
    const int accumulation = condition.accumulation;
    ParallelRows::Run(m_threads, kRawSide, [&](int begin, int end) {
        for (int p = 0; p < 3; ++p)
            RawConversion::ConvertRows(in->bright[p], in->dark[p], in->smearProfiles[p], accumulation,
                                       block.Plane(p), m_manager.FlagPlane(p), begin, end);
    });
    block.width = kRawSide;
    block.height = kRawSide;
    return RESULT_OK;
}

// Returns the defect map of the lens and keeps m_defects, the list of its nonzero pixels, in step
// with it. On null the list may still belong to an earlier map, so callers must stop there.
const std::int32_t* XyzCorrection::DefectMap(int lens) {
    bool remapped = false;
    const auto* defectMap = static_cast<const std::int32_t*>(m_defectMap.Map(
        m_manager.DefectMapPath(lens), Manager::kRawPixels * sizeof(std::int32_t), &remapped));
    if (defectMap && remapped) {
        m_defects.clear();
        // Pushed in ascending pixel order, which the binary searches in ConvertFillLinearizePlanes
        // need.
        for (std::int32_t i = 0; i < Manager::kRawPixels; ++i)
            if (defectMap[i] != 0) m_defects.push_back(i);
    }
    return defectMap;
}

int XyzCorrection::FillDefectPixels(PlaneBlock& block, int lens) {
    const std::int32_t* defectMap = DefectMap(lens);
    if (!defectMap) return ERR_CALIBRATION_FILE;
    float* const planes[3] = {block.Plane(0), block.Plane(1), block.Plane(2)};
    std::uint8_t* const flags[3] = {m_manager.FlagPlane(0), m_manager.FlagPlane(1), m_manager.FlagPlane(2)};
    // A few dozen defects take less time than waking the workers.
    constexpr int kDefectsWorthThreads = 256;
    const int count = static_cast<int>(m_defects.size());
    // The bands here are ranges of positions in the defect list, not rows.
    ParallelRows::Run(count >= kDefectsWorthThreads ? m_threads : 1, count, [&](int begin, int end) {
        RawConversion::FillDefectList(defectMap, m_defects.data(), planes, flags, begin, end);
    });
    return RESULT_OK;
}

int XyzCorrection::ConvertFillLinearize(const std::int32_t* frames, PlaneBlock& block,
                                        const InstrumentCondition& condition) {
    return ConvertFillLinearizePlanes(frames, block, condition, kAllPlanes, m_threads);
}

// Converts, fills and linearises the planes in planeSet (bit p for plane p) in one sweep, so that
// rows are reused while still recently touched. The maps are fetched and checked first, so an
// error return leaves the block unwritten. Unlike PreparePlanes, it uses threads as given, with no
// fallback.
int XyzCorrection::ConvertFillLinearizePlanes(const std::int32_t* frames, PlaneBlock& block,
                                              const InstrumentCondition& condition, unsigned planeSet,
                                              int threads) {
    auto in = std::make_unique<ConversionInputs>();
    if (int r = PrepareConversion(frames, condition, planeSet, *in); r != RESULT_OK) return r;
    const std::int32_t* defectMap = DefectMap(condition.lens);
    if (!defectMap) return ERR_CALIBRATION_FILE;
    const auto* flatField = static_cast<const float*>(
        m_flatField.Map(m_manager.FlatFieldPath(condition.lens), Manager::kRawPixels * sizeof(float)));
    if (!flatField) return ERR_CALIBRATION_FILE;
    const float* tables[3] = {m_manager.LinearityTable(1), m_manager.LinearityTable(0),
                              m_manager.LinearityTable(1)};
    const int accumulation = condition.accumulation;
    float* const planes[3] = {block.Plane(0), block.Plane(1), block.Plane(2)};
    std::uint8_t* const flags[3] = {m_manager.FlagPlane(0), m_manager.FlagPlane(1), m_manager.FlagPlane(2)};
    int chosen[3], count = 0;
    float* chosenPlanes[3] = {};
    std::uint8_t* chosenFlags[3] = {};
    // Packs the selected planes to the front, since the defect fill takes a count of planes:
    // planeSet 5 gives chosen = {0, 2} and count 2.
    for (int p = 0; p < 3; ++p)
        if (planeSet & (1u << p)) {
            chosenPlanes[count] = planes[p];
            chosenFlags[count] = flags[p];
            chosen[count++] = p;
        }
    // A defect reads its eight neighbours converted and not yet linearised, so a row is filled once
    // the row below it is converted and linearised once the rows around it are filled. Within a
    // band that is a row and two rows behind; the first and last row of a band have neighbours in
    // the next band, so their defects (and the linearisation of the two rows at each edge) wait for
    // the short passes after. Each plane's defects read only that plane.
    const auto fill = [&](int rowBegin, int rowEnd) {
        if (rowEnd <= rowBegin) return;
        // The sorted list lets a row range become a list range: rows 3 to 4 (end excluded) cover
        // pixel indices 3000 to 3999 with 1000 columns.
        const auto first = std::lower_bound(m_defects.begin(), m_defects.end(), rowBegin * kRawSide);
        const auto last = std::lower_bound(first, m_defects.end(), rowEnd * kRawSide);
        RawConversion::FillDefectList(defectMap, m_defects.data(), chosenPlanes, chosenFlags,
                                      static_cast<int>(first - m_defects.begin()),
                                      static_cast<int>(last - m_defects.begin()), count);
    };
    const auto linearize = [&](int rowBegin, int rowEnd) {
        if (rowEnd <= rowBegin) return;
        for (int k = 0; k < count; ++k) {
            const int p = chosen[k];
            RawConversion::LinearizeRows(planes[p], tables[p], flatField, accumulation, kRawSide, rowBegin,
                                         rowEnd);
        }
    };
    constexpr int kRowsAtOnce = 8;
    ParallelRows::Run(threads, kRawSide, [&](int begin, int end) {
        // Traced for a band of rows 0 to 19: the first step converts 0-7, fills 1-6 and linearises
        // 2-5; the second converts 8-15, fills 7-14 and linearises 6-13; the last converts 16-19,
        // fills 15-18 and linearises 14-17. Rows 0 and 19 still need filling, and rows 0, 1, 18
        // and 19 linearising.
        int filled = begin + 1, linearized = begin + 2; // rows below these are done
        for (int from = begin; from < end; from += kRowsAtOnce) {
            const int to = std::min(end, from + kRowsAtOnce);
            for (int k = 0; k < count; ++k) {
                const int p = chosen[k];
                RawConversion::ConvertRows(in->bright[p], in->dark[p], in->smearProfiles[p], accumulation,
                                           planes[p], flags[p], from, to);
            }
            const int fillTo = to - 1; // the row below must be converted
            fill(filled, fillTo);
            // In a band of one row fillTo lies below filled; the maximum keeps the marker from
            // moving back.
            filled = std::max(filled, fillTo);
            // Row r may be linearised once row r + 1 is filled, as that fill reads row r
            // unlinearised; hence the limit one row short of filled.
            const int linearizeTo = std::min(filled - 1, end - 2);
            linearize(linearized, linearizeTo);
            linearized = std::max(linearized, linearizeTo);
        }
    });
    // The edge rows' defects: their neighbours in other bands are converted and not linearised.
    ParallelRows::Run(threads, kRawSide, [&](int begin, int end) {
        fill(begin, std::min(begin + 1, end));
        // A band of one row was already filled by the line above.
        if (end - 1 > begin) fill(end - 1, end);
    });
    // A separate run, because linearising an edge row while a neighbouring band still fills from
    // it would mix the two kinds of values.
    ParallelRows::Run(threads, kRawSide, [&](int begin, int end) {
        const int head = std::min(begin + 2, end);
        linearize(begin, head);
        // Starting no earlier than head keeps short bands from linearising a row twice: a band of
        // three rows takes rows 0 and 1 above and row 2 here.
        linearize(std::max(head, end - 2), end);
    });
    block.width = kRawSide;
    block.height = kRawSide;
    return RESULT_OK;
}

// The separate form of the last step in ConvertFillLinearizePlanes. It works in place and does not
// record that it ran, so it must run once, after the defects are filled.
int XyzCorrection::ApplyLinearity(PlaneBlock& block, int lens, int accumulation) {
    const auto* flatField = static_cast<const float*>(
        m_flatField.Map(m_manager.FlatFieldPath(lens), Manager::kRawPixels * sizeof(float)));
    if (!flatField) return ERR_CALIBRATION_FILE;
    // Table 0 belongs to the Y channel, table 1 to X and Z.
    const float* tables[3] = {m_manager.LinearityTable(1), m_manager.LinearityTable(0),
                              m_manager.LinearityTable(1)};
    // Limits the block's own size to the raw side, the size the flat field is mapped for; a
    // negative size becomes 0.
    const int width = std::clamp(block.width, 0, kRawSide);
    const int height = std::clamp(block.height, 0, kRawSide);
    ParallelRows::Run(m_threads, height, [&](int begin, int end) {
        for (int p = 0; p < 3; ++p)
            RawConversion::LinearizeRows(block.Plane(p), tables[p], flatField, accumulation, width, begin,
                                         end);
    });
    return RESULT_OK;
}

// Resamples the chosen planes from the raw block into the work planes and m_resampledFlags. The
// block and the flag planes are only read, so bands can read source rows freely and the raw flags
// stay valid until a later step replaces them.
void XyzCorrection::ResampleIntoWork(const PlaneBlock& block, unsigned planes, int threads) {
    // Allocated on first use and left uninitialised: a plane's flags mean nothing until that plane
    // has been resampled.
    if (!m_resampledFlags)
        m_resampledFlags = std::make_unique_for_overwrite<std::uint8_t[]>(3 * kResultPixels);
    PlaneBlock& work = m_manager.WorkResult();
    ParallelRows::Run(threads < 1 ? m_threads : threads, kResultSide, [&](int begin, int end) {
        for (int p = 0; p < 3; ++p)
            if (planes & (1u << p))
                ResultPlanes::ResampleRows(block.Plane(p), m_manager.FlagPlane(p), m_manager.ColumnMap(p),
                                           m_manager.RowMap(p), work.Plane(p), ResampledFlags(p), begin, end);
    });
    work.width = kResultSide;
    work.height = kResultSide;
}

void XyzCorrection::ClearFlagTails() {
    // Flag planes have raw size but results fill only the front. For sides of 1000 and 980 this
    // clears the last 39600 bytes, which would otherwise keep raw flags.
    for (int p = 0; p < 3; ++p)
        std::memset(m_manager.FlagPlane(p) + kResultPixels, 0, Manager::kRawPixels - kResultPixels);
}

int XyzCorrection::ResamplePlanes(PlaneBlock& block) {
    ResampleIntoWork(block);
    const PlaneBlock& work = m_manager.WorkResult();
    ParallelRows::Run(m_threads, kResultSide, [&](int begin, int end) {
        // Result rows are packed at the result width, not the raw width, so with 980 columns row
        // 10 starts at 9800.
        const std::size_t first = std::size_t(begin) * kResultSide,
                          count = std::size_t(end - begin) * kResultSide;
        for (int p = 0; p < 3; ++p) {
            std::memcpy(m_manager.FlagPlane(p) + first, ResampledFlags(p) + first, count);
            std::memcpy(block.Plane(p) + first, work.Plane(p) + first, count * sizeof(float));
        }
    });
    ClearFlagTails();
    block.width = kResultSide;
    block.height = kResultSide;
    return RESULT_OK;
}

bool XyzCorrection::UserDefectMapsSet() const {
    // User defect maps are numbered from 1, planes from 0. One missing map turns the repair off
    // for all three planes.
    return m_manager.UserDefectMap(1) && m_manager.UserDefectMap(2) && m_manager.UserDefectMap(3);
}

// Source and target may be the same block; the work planes then hold the unrepaired copy and lose
// their earlier contents.
void XyzCorrection::FillUserDefects(const PlaneBlock& source, PlaneBlock& target) {
    std::uint8_t* flagCopy = m_manager.WorkFlags();
    for (int p = 0; p < 3; ++p) {
        const std::uint8_t* map = m_manager.UserDefectMap(1 + p);
        std::uint8_t* flags = m_manager.FlagPlane(p);
        // The single flag buffer is refilled for each plane, which is why the planes are repaired
        // one after another and only the rows in parallel.
        std::memcpy(flagCopy, flags, kResultPixels);
        const float* values = source.Plane(p);
        float* result = target.Plane(p);
        if (result != values) std::memcpy(result, values, kResultPixels * sizeof(float));
        // The repair reads only unrepaired values: from the source, or from a copy when in place.
        const float* unchanged = values;
        float* copy = nullptr;
        if (result == values) {
            copy = m_manager.WorkResult().Plane(p);
            std::memcpy(copy, values, kResultPixels * sizeof(float));
            unchanged = copy;
        }
        ParallelRows::Run(m_threads, kResultSide, [&](int begin, int end) {
            ResultPlanes::FillUserDefectRows(map, unchanged, flagCopy, result, flags, begin, end);
        });
    }
    target.width = kResultSide;
    target.height = kResultSide;
}

void XyzCorrection::FillUserDefectPixels(PlaneBlock& block) {
    if (!UserDefectMapsSet()) return;
    FillUserDefects(block, block);
}

// Can be called for some planes while frames of others are still arriving. A thread count below 1
// means the default. FinishPreparedPlanes may follow once all three planes have been prepared.
int XyzCorrection::PreparePlanes(const std::int32_t* frames, PlaneBlock& block,
                                 const InstrumentCondition& condition, unsigned planes, int threads) {
    threads = threads < 1 ? m_threads : threads;
    if (int r = ConvertFillLinearizePlanes(frames, block, condition, planes, threads); r != RESULT_OK)
        return r;
    ResampleIntoWork(block, planes, threads);
    return RESULT_OK;
}

int XyzCorrection::FinishXyzPlanes(PlaneBlock& block, std::int16_t singleFilter, std::int16_t filterPair) {
    ResampleIntoWork(block);
    return FinishPreparedPlanes(block, singleFilter, filterPair);
}

int XyzCorrection::FinishPreparedPlanes(PlaneBlock& block, std::int16_t singleFilter,
                                        std::int16_t filterPair) {
    PlaneBlock& work = m_manager.WorkResult();
    const bool userDefects = UserDefectMapsSet();
    // A value of -1 means all three planes were measured and nothing is copied between them.
    const int measured = singleFilter == 1 ? MeasuredPlane(filterPair) : -1;
    // Every step below reads and writes only the pixels of its own rows, so one pass over bands of
    // rows runs them all: the flags onto the flag planes, the user defect repair from the work
    // planes into the block, the measured plane copied, the colour matrices.
    const auto copyMeasured = [&](float* const planes[3], std::size_t first, std::size_t count) {
        for (int p = 0; p < 3; ++p)
            if (p != measured)
                std::memcpy(planes[p] + first, planes[measured] + first, count * sizeof(float));
    };
    // With user defect maps the repaired values are built in the block and coloured in place;
    // without them the colour step reads the work planes directly, which saves a copy.
    PlaneBlock& current = userDefects ? block : work;
    float* const currentPlanes[3] = {current.Plane(0), current.Plane(1), current.Plane(2)};
    float* const out[3] = {block.Plane(0), block.Plane(1), block.Plane(2)};
    const float* const in[3] = {currentPlanes[0], currentPlanes[1], currentPlanes[2]};
    const std::uint8_t* const flags[3] = {m_manager.FlagPlane(0), m_manager.FlagPlane(1),
                                          m_manager.FlagPlane(2)};
    const float* matrices = m_manager.ColorMatrices();
    ParallelRows::Run(m_threads, kResultSide, [&](int begin, int end) {
        const std::size_t first = std::size_t(begin) * kResultSide,
                          count = std::size_t(end - begin) * kResultSide;
        for (int p = 0; p < 3; ++p) {
            std::uint8_t* flagPlane = m_manager.FlagPlane(p);
            std::memcpy(flagPlane + first, ResampledFlags(p) + first, count);
            if (!userDefects) continue;
            // The repair writes only marked pixels, so the block needs the full rows first. It
            // also reads neighbouring rows, even from other bands; that works because the work
            // planes and resampled flags stay unchanged while user defects are on.
            std::memcpy(block.Plane(p) + first, work.Plane(p) + first, count * sizeof(float));
            ResultPlanes::FillUserDefectRows(m_manager.UserDefectMap(1 + p), work.Plane(p), ResampledFlags(p),
                                             block.Plane(p), flagPlane, begin, end);
        }
        // For a single filter the colour matrix gets the measured plane as all three inputs, and
        // the copy after it gives all three outputs the measured channel's result. With Y
        // measured, the input is (y, y, y) and output 1 is copied to 0 and 2.
        if (measured >= 0) copyMeasured(currentPlanes, first, count);
        ResultPlanes::ColorRows(in, matrices, flags, out, begin, end);
        if (measured >= 0) copyMeasured(out, first, count);
    });
    ClearFlagTails();
    block.width = kResultSide;
    block.height = kResultSide;
    return RESULT_OK;
}

// Call it once the flag planes are in the result layout and before the next exposure overwrites
// them, as CombineExposures indexes these copies by result pixel. A slot out of range is ignored.
void XyzCorrection::StoreExposureFlags(int slot) {
    if (slot < 0 || slot >= Manager::kExposureSlots) return;
    for (int p = 0; p < 3; ++p)
        std::memcpy(m_manager.ExposureFlags(slot, p), m_manager.FlagPlane(p), Manager::kRawPixels);
}

void XyzCorrection::StoreExposurePlanes(int slot, const PlaneBlock& block, std::int16_t singleFilter,
                                        std::int16_t filterPair) {
    if (slot < 0 || slot >= Manager::kExposureSlots) return;
    for (int p = 0; p < 3; ++p) {
        float* stored = m_manager.ExposurePlane(p, slot);
        // With a single filter each stored plane is a copy of the measured one.
        const int from = singleFilter == 1 ? MeasuredPlane(filterPair) : p;
        std::memcpy(stored, block.Plane(from), kResultPixels * sizeof(float));
        std::fill(stored + kResultPixels, stored + Manager::kRawPixels, 0.0f);
    }
}

// Expects slots 0 to count - 1 to hold both planes and flags from the two store methods. It writes
// the block alone and leaves the manager's flag planes as they are.
void XyzCorrection::CombineExposures(PlaneBlock& block, int count) {
    count = std::clamp(count, 1, int(Manager::kExposureSlots));
    std::array<const std::uint8_t*, 3 * Manager::kExposureSlots> flags{};
    std::array<const float*, 3 * Manager::kExposureSlots> planes{};
    for (int n = 0; n < count; ++n)
        for (int p = 0; p < 3; ++p) {
            flags[n * 3 + p] = m_manager.ExposureFlags(n, p);
            planes[n * 3 + p] = m_manager.ExposurePlane(p, n);
        }
    ParallelRows::Run(m_threads, kResultSide, [&](int begin, int end) {
        for (std::size_t i = std::size_t(begin) * kResultSide; i < std::size_t(end) * kResultSide; ++i) {
            // The highest slot that is in range at this pixel wins; slot 0 when none is.
            int chosen = 0;
            // With count 3, a pixel unusable in slot 2 but usable in slot 1 takes slot 1, and slot
            // 0 is not looked at.
            for (int n = count - 1; n >= 0; --n)
                if (ResultPlanes::Usable(flags[n * 3][i], flags[n * 3 + 1][i], flags[n * 3 + 2][i])) {
                    chosen = n;
                    break;
                }
            // All three values come from the same slot, so a pixel does not mix channels of
            // different exposures.
            for (int p = 0; p < 3; ++p)
                block.Plane(p)[i] = planes[chosen * 3 + p][i];
        }
    });
    block.width = kResultSide;
    block.height = kResultSide;
}

} // namespace zy
