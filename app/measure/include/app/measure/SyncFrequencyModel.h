#pragma once

#include "app/core/MeasureCondition.h"
#include "app/measure/LocaleNumber.h"

#include <cstdint>
#include <string>

namespace zy {

// What the synchronisation-frequency dialog decides, without its window: the sync flag, the
// frequency in hertz and the text of the frequency box. The dialog never writes the condition.
class SyncFrequencyModel {
public:
    static constexpr double kMinHz = kMinSyncHertz;
    static constexpr double kMaxHz = kMaxSyncHertz;

    SyncFrequencyModel(const MeasureCondition& condition, const LocaleNumber& numbers);

    std::int16_t Flag() const { return m_flag; }
    double Frequency() const { return m_frequency; }
    // The box's text while the flag is 1 ("%.4f" of the frequency); the box is disabled otherwise.
    std::string BoxText() const { return m_numbers.Format4(m_frequency); }

    void SwitchOff() { m_flag = 0; }
    void SwitchOn() { m_flag = 1; }
    void TextChanged(const std::string& text) { m_frequency = m_numbers.Parse(text); }
    // The box lost the focus: the text is read and shown again in the "%.4f" form.
    std::string TextLeft(const std::string& text);
    // The box takes the focus back when it is left: synchronisation on and a frequency outside the
    // range. A valid frequency lets the keyboard go on to the other controls.
    bool KeepsFocus() const { return m_flag == 1 && !IsSyncFrequency(m_frequency); }

    struct OkResult {
        bool close = false;        // IDOK
        std::string boxText;       // the box's new text (with the flag 1)
        bool rangeMessage = false; // message 903 with kMinHz, kMaxHz and the step 0.0001
    };
    OkResult Ok(const std::string& text);
    // Flag and frequency back to the condition's.
    void Cancel();

private:
    const MeasureCondition& m_condition;
    const LocaleNumber& m_numbers;
    std::int16_t m_flag = 0;
    double m_frequency = 0.0;
};

} // namespace zy
