#include "app/core/InstrumentError.h"

#include "app/core/UserMessages.h"

#include <iterator>
#include <string>

namespace zy {

namespace {

struct ErrorRow {
    int code;
    int stringId;
};

// Searched from the top; the search stops at the first row whose code is not negative.
constexpr ErrorRow InstrumentErrorTable[] = {
    {-1, 5001},    {-1000, 5001}, {-1001, 5002}, {-1050, 992},  {-1100, 5001}, {-1101, 5001}, {-1102, 5001},
    {-1150, 5003}, {-1200, -1},   {-1201, 5004}, {-1202, 5005}, {-1250, 5006}, {-1300, 5001}, {-1301, 126},
    {-1350, 993},  {-1400, 5007}, {-1401, 5009}, {-1402, 5008}, {-1403, 5009}, {-1500, 5010}, {-1501, 996},
    {-1502, -1},   {-1503, 994},  {-1800, 5003}, {-5000, 5001}, {-5010, 5011}, {-5020, 5001}, {-5030, 5003},
    {-5040, 5001}, {-5050, 5001}, {-5060, 5001}, {-5070, 5001}, {-5080, 5001}, {-5090, 5001}, {-5100, 5001},
    {-5110, 5001}, {-5120, 5001}, {-5130, 5012}, {-5140, 5013}, {-5150, 5014}, {-5200, 5001}, {-5300, 5001},
    {1, 5001}};

} // namespace

int InstrumentErrorStringId(int code) {
    for (const ErrorRow& row : InstrumentErrorTable) {
        if (row.code >= 0) break;
        if (row.code == code) return row.stringId;
    }
    return -1;
}

void InstrumentError::ShowError(int code) {
    const int id = InstrumentErrorStringId(code);
    if (id <= 0) return;
    m_messages.Show(id, m_messages.Text(id).value_or(std::string()), MessageIcon::None);
}

int ShowInternalError(UserMessages& messages, int code) {
    if (code == 0 || code == 6) return 1;
    const std::string text = "An internal error occurred. (" + std::to_string(code) + ")";
    return static_cast<int>(messages.Show(0, text, MessageIcon::Warning));
}

} // namespace zy
