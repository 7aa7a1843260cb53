#pragma once

#include "app/core/WorkingPlanes.h"
#include "app/data/ImageCorrection.h"

namespace zy {

class LensFocusTable;

// The data pipeline's perspective correction: the working planes of a data whose settings ask for
// it are corrected with the pitch of the lens and focus position it was measured with.
class DataImageCorrector : public ImageCorrector {
public:
    explicit DataImageCorrector(const LensFocusTable& lenses) : m_lenses(lenses) {}

    void ApplyImageCorrection(float* planes, int size, const DataSettingsRecord& settings,
                              const DataRecord& record) override;

    // 1 when the last call rewrote the planes.
    int LastResult() const { return m_lastResult; }
    const ImageCorrection& Correction() const { return m_correction; }

private:
    const LensFocusTable& m_lenses;
    ImageCorrection m_correction;
    int m_lastResult = 0;
};

} // namespace zy
