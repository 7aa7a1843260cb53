#pragma once

#include "instrument_control/calibration/PlaneBlock.h"
#include "instrument_control/correction/CachedMapping.h"
#include "shared/InstrumentCondition.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zy {

class CalibrationDataManager;

// The correction of one exposure from five raw frames to XYZ on the result grid, over the
// calibration tables and work buffers of the manager: ConvertRawFrames, FillDefectPixels,
// ApplyLinearity, FinishXyzPlanes, and the store and combination of a multi-exposure measurement.
// Pixel loops run in bands of rows on `threads` threads; the result is the same for any count.
// The defect map and flat field stay in memory between corrections (see CachedMapping), so one
// object serves one thread at a time.
class XyzCorrection {
public:
    static constexpr int kFrameValues = 1002 * 1000; // 1000 image rows and two smear rows
    static constexpr int kFrames = 5;

    explicit XyzCorrection(CalibrationDataManager& manager, int threads = 1);

    int Threads() const { return m_threads; }

    // frames: five raw frames one after another (0 Y bright, 1 Y dark, 2 X bright, 3 Z bright,
    // 4 dark of X and Z). 1, or ERR_CALIBRATION_MAP when the smear fit is singular.
    int ConvertRawFrames(const std::int32_t* frames, PlaneBlock& block, const InstrumentCondition& condition);
    // 1, or ERR_CALIBRATION_FILE without the defect map (planes unchanged).
    int FillDefectPixels(PlaneBlock& block, int lens);
    // 1, or ERR_CALIBRATION_FILE without the flat field (planes unchanged).
    int ApplyLinearity(PlaneBlock& block, int lens, int accumulation);
    // The three steps above in one pass over bands of rows, with the same results: the defects of
    // a row filled one row behind its conversion, its linearisation two rows behind, the rows at
    // the bands' edges finished in two short passes after. The same codes, checked before any plane
    // is written.
    int ConvertFillLinearize(const std::int32_t* frames, PlaneBlock& block,
                             const InstrumentCondition& condition);

    int FinishXyzPlanes(PlaneBlock& block, std::int16_t singleFilter, std::int16_t filterPair);

    // The chain plane by plane, with the same results as ConvertFillLinearize and FinishXyzPlanes:
    // PreparePlanes runs the raw steps and the resampling of the planes in `planes` (bit p for
    // plane p), each of which reads only its own frames, values and flags; once every plane is
    // prepared, FinishPreparedPlanes runs the steps that read all three. A measurement prepares Y
    // while the instrument still hands over the frames of X and Z. PreparePlanes gives the codes of
    // ConvertFillLinearize, checked before any of its planes is written; each call reads the
    // calibration maps as they are at that call. threads: how many run its steps (0: Threads()).
    static constexpr unsigned kPlaneX = 1, kPlaneY = 2, kPlaneZ = 4, kAllPlanes = 7;
    int PreparePlanes(const std::int32_t* frames, PlaneBlock& block, const InstrumentCondition& condition,
                      unsigned planes, int threads = 0);
    int FinishPreparedPlanes(PlaneBlock& block, std::int16_t singleFilter, std::int16_t filterPair);
    int ResamplePlanes(PlaneBlock& block);
    void FillUserDefectPixels(PlaneBlock& block);
    void StoreExposureFlags(int slot);
    void StoreExposurePlanes(int slot, const PlaneBlock& block, std::int16_t singleFilter,
                             std::int16_t filterPair);
    void CombineExposures(PlaneBlock& block, int count);

private:
    // What the conversion of the three planes reads.
    struct ConversionInputs {
        const std::int32_t* bright[3];
        const std::int32_t* dark[3];
        float smear[3][1000];
        const float* smearProfiles[3];
    };
    // The frames and smear profiles of the planes in the set (no other frame is read);
    // ERR_CALIBRATION_MAP for a singular fit.
    int PrepareConversion(const std::int32_t* frames, const InstrumentCondition& condition, unsigned planes,
                          ConversionInputs& in);
    // ConvertFillLinearize for the planes in the set.
    int ConvertFillLinearizePlanes(const std::int32_t* frames, PlaneBlock& block,
                                   const InstrumentCondition& condition, unsigned planes, int threads);
    // The kept defect map (and its list renewed when the file changed); null without the file.
    const std::int32_t* DefectMap(int lens);
    // Resampled planes of the set into the manager's work result, their flags into ResampledFlags
    // (the flag planes still describe the raw grid, which the resampling reads).
    void ResampleIntoWork(const PlaneBlock& block, unsigned planes = kAllPlanes, int threads = 0);
    std::uint8_t* ResampledFlags(int channel) {
        return m_resampledFlags.get() + channel * std::size_t(kResultValues);
    }
    // Clears the flag planes beyond the result grid.
    void ClearFlagTails();
    // The user defect repair from source into target (which may be the same block).
    void FillUserDefects(const PlaneBlock& source, PlaneBlock& target);
    bool UserDefectMapsSet() const;

    static constexpr int kResultValues = 980 * 980;

    CalibrationDataManager& m_manager;
    int m_threads;
    CachedMapping m_smearDefectMap;
    CachedMapping m_defectMap;
    std::vector<std::int32_t> m_defects; // raw indices of the kept defect map's non-zero entries
    CachedMapping m_flatField;
    std::unique_ptr<std::uint8_t[]> m_resampledFlags;
};

} // namespace zy
