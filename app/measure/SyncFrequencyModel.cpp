/*
 * Holds a synchronisation flag and frequency taken from a measurement condition; typed text is
 * parsed into the frequency unchecked when the box is left, and its range is tested only on OK.
 */
#include "app/measure/SyncFrequencyModel.h"

#include "app/core/MeasureCondition.h"

namespace zy {

SyncFrequencyModel::SyncFrequencyModel(const MeasureCondition& condition, const LocaleNumber& numbers)
    : m_condition(condition), m_numbers(numbers) {
    m_flag = condition.syncMode;
    if (m_flag == 0 || m_flag == 1) m_frequency = condition.syncFrequency;
}

std::string SyncFrequencyModel::TextLeft(const std::string& text) {
    m_frequency = m_numbers.Parse(text);
    return BoxText();
}

SyncFrequencyModel::OkResult SyncFrequencyModel::Ok(const std::string& text) {
    OkResult result;
    // With any flag but 1 the text is not parsed, so the frequency keeps its last stored value,
    // even one out of range.
    if (m_flag != 1) {
        result.close = true;
        return result;
    }
    const double x = m_numbers.Parse(text);
    if (IsSyncFrequency(x)) {
        m_frequency = x;
        result.close = true;
        result.boxText = BoxText();
        return result;
    }
    // The box shows the nearest limit, and the frequency follows the box's text as on every change.
    m_frequency = x > kMaxHz ? kMaxHz : kMinHz;
    result.boxText = BoxText();
    result.rangeMessage = true;
    return result;
}

void SyncFrequencyModel::Cancel() {
    m_flag = m_condition.syncMode;
    // Unlike the constructor, this takes the condition's frequency whatever the mode.
    m_frequency = m_condition.syncFrequency;
}

} // namespace zy
