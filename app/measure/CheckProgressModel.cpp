/*
 * Translates the instrument library's progress events into what a progress window should do: move
 * the bar, change the line or finish. OnEvent changes no member, so a reaction follows from the
 * event, its value, the polling status and the operation text alone. Measurement steps place the
 * bar by elapsed time, the dark count by its rows.
 */
#include "app/measure/CheckProgressModel.h"

#include "shared/NotifyEvents.h"

#include <algorithm>
#include <cstdio>

namespace zy {

std::string CheckProgressModel::InitialLine() const {
    if (m_mode == Mode::ExposureCheck) return m_operation;
    return m_operation + " (20)";
}

// The value packs two numbers, the total times 100 plus the current row: 2005 means row 5 of 20
// and gives 25.
int CheckProgressModel::DarkCountPercent(std::int64_t value) {
    const std::int64_t rows = value / 100, row = value % 100;
    // no rows yet: nothing done (the quotient would divide by zero)
    if (rows == 0) return 0;
    return static_cast<int>(static_cast<double>(row) / static_cast<double>(rows) * 100.0);
}

// The step value only decides whether there is a position at all; the position is the elapsed
// share, 3000 of 12000 giving 25, held at 100 when the run takes longer than expected.
std::optional<int> CheckProgressModel::TimedStep(int value, const PollingStatus& status) {
    if (value >= 100 || status.expectedTotal == 0) return std::nullopt;
    const std::int64_t share = static_cast<std::int64_t>(status.elapsed) * 100 / status.expectedTotal;
    return static_cast<int>(std::min<std::int64_t>(100, share));
}

// Codes 1 and -1200 keep row and value as they came; -1201 overwrites just the low 16 bits of the
// row.
void CheckProgressModel::AdjustResult(int r, ExposureCheckResult& result) {
    result.code = r;
    if (r == -1201) {
        // too bright: no usable row, the check value as the library left it
        result.row = (result.row & ~0xFFFF) | 0xFFFF;
    } else if (r != 1 && r != -1200) {
        result.value = -1;
    }
}

CheckProgressModel::Reaction CheckProgressModel::OnEvent(std::int32_t event, std::int64_t value,
                                                         const PollingStatus& status) const {
    Reaction reaction;
    switch (event) {
    case NOTIFY_MEASURE_START:
        reaction.bar = TimedStep(60, status);
        break;
    case NOTIFY_MEASURE_FILTER: {
        static constexpr int kSteps[] = {63, 67, 70, 73, 77};
        if (value >= 0 && value <= 4) reaction.bar = TimedStep(kSteps[value], status);
        break;
    }
    case NOTIFY_MEASURE_COMPUTING:
        reaction.bar = TimedStep(80, status);
        break;
    case NOTIFY_DARKCOUNT_START:
        reaction.bar = 0;
        break;
    case NOTIFY_DARKCOUNT_PROGRESS: {
        const int percent = DarkCountPercent(value);
        reaction.bar = percent;
        reaction.line = m_operation + " (" + std::to_string(percent) + "%)";
        break;
    }
    // An error finishes the progress just as success does; the reaction does not tell them apart.
    case NOTIFY_DARKCOUNT_DONE:
    case NOTIFY_FINDER_STOPPED:
    case NOTIFY_EXPOSURECHECK_ERROR:
    case NOTIFY_EXPOSURECHECK_DONE:
        reaction.finish = true;
        break;
    default:
        break;
    }
    return reaction;
}

} // namespace zy
