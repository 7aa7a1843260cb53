#pragma once

#include "shared/PollingStatus.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zy {

// The exposure-check and dark-count progress without its window: what each instrument event does
// to the bar, the operation line and the dialog's end.
class CheckProgressModel {
public:
    enum class Mode { DarkCount = 0, ExposureCheck = 1 };

    // The caller's result of an exposure check: the check value, then the exposure row in the next
    // 32-bit slot (the layout the SDK fills).
    struct ExposureCheckResult {
        std::int32_t value = 0;
        std::int32_t row = 0; // the low 16 bits are the row
        std::int16_t Row() const { return static_cast<std::int16_t>(row & 0xFFFF); }
        std::int32_t code = 1; // the library's answer to the check
    };

    struct Reaction {
        std::optional<int> bar;          // new bar position
        std::optional<std::string> line; // new operation line
        bool finish = false;             // close with IDOK once the worker has ended
    };

    CheckProgressModel(Mode mode, std::string operation) : m_mode(mode), m_operation(std::move(operation)) {}

    Mode GetMode() const { return m_mode; }
    // The operation line when the dialog opens: the text, in dark-count mode with "(20)".
    std::string InitialLine() const;
    Reaction OnEvent(std::int32_t event, std::int64_t value, const PollingStatus& status) const;

    // Row k of n rows from the event value n * 100 + k, as a truncated percentage; 0 while n is 0.
    static int DarkCountPercent(std::int64_t value);
    // The bar's share of the expected time for a value below 100, none without an expected time.
    static std::optional<int> TimedStep(int value, const PollingStatus& status);
    // What the exposure-check worker does with the library's result r.
    static void AdjustResult(int r, ExposureCheckResult& result);

private:
    Mode m_mode;
    std::string m_operation;
};

} // namespace zy
