#include "instrument_control/measurement/MeasurementEngine.h"

#include "instrument_control/measurement/DataFile.h"
#include "shared/ImageGeometry.h"
#include "shared/ResultCodes.h"

#include <cstdint>
#include <cstring>

namespace zy {

MeasurementEngine::MeasurementEngine(CalibrationDataManager& manager, ConditionRecord& condition,
                                     EngineStates& states, InstrumentNotifier& notifier)
    : m_manager(manager), m_condition(condition), m_states(states), m_notifier(notifier),
      m_result(new PlaneBlock) {
    m_result->width = XyzWidth;
    m_result->height = XyzHeight;
}

MeasurementEngine::~MeasurementEngine() = default;

int MeasurementEngine::GetXyzData(float* out) {
    if (m_states.measurementState.load() != 10) return ERR_NO_DATA;
    m_result->width = XyzWidth;
    m_result->height = XyzHeight;
    for (int p = 0; p < 3; ++p)
        std::memcpy(out + p * XyzPlaneValues, m_result->Plane(p), XyzPlaneValues * sizeof(float));
    return RESULT_OK;
}

int MeasurementEngine::LoadDataFile(const char* path) {
    const bool resourceId = reinterpret_cast<std::uintptr_t>(path) < 0x10000;
    if (m_loaded.empty()) m_loaded.assign(3 * XyzPlaneValues, 0.0f);
    if (control::DataFile::ReadDataFile(resourceId ? std::string() : std::string(path), m_loaded.data()) != 1)
        return 0;
    for (int p = 0; p < 3; ++p)
        std::memcpy(m_result->Plane(p), m_loaded.data() + p * XyzPlaneValues, XyzPlaneValues * sizeof(float));
    m_result->width = XyzWidth;
    m_result->height = XyzHeight;
    m_states.measurementState.store(10);
    return RESULT_OK;
}

} // namespace zy
