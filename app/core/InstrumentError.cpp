/*
 * Translates instrument error codes into string ids and shows the matching message.
 * InstrumentErrorStringId and ShowError both search the table through FindErrorRow but treat a
 * code without a row differently: the first answers -1, the second falls back to the generic
 * instrument error. ShowInternalError stands apart, with its own fixed text and no use of the
 * table.
 */
#include "app/core/InstrumentError.h"

#include "app/core/UserMessages.h"
#include "extlibs/res/ResourceIds.h"

#include <iterator>
#include <string>

namespace zy {

namespace {

// A stringId of -1 marks a code that is listed but shows no message, such as -1200 or -1502.
struct ErrorRow {
    int code;
    int stringId;
};

// Searched from the top; the search stops at the first row whose code is not negative.
constexpr ErrorRow InstrumentErrorTable[] = {{-1, res::IDS_ERR_INSTRUMENT},
                                             {-1000, res::IDS_ERR_INSTRUMENT},
                                             {-1001, res::IDS_ERR_NO_INSTRUMENT},
                                             {-1050, res::IDS_ERR_NO_CALIBRATION_DATA},
                                             {-1100, res::IDS_ERR_INSTRUMENT},
                                             {-1101, res::IDS_ERR_INSTRUMENT},
                                             {-1102, res::IDS_ERR_INSTRUMENT},
                                             {-1150, res::IDS_ERR_NO_DATA},
                                             {-1200, -1},
                                             {-1201, res::IDS_ERR_TOO_BRIGHT},
                                             {-1202, res::IDS_ERR_TOO_DARK},
                                             {-1250, res::IDS_ERR_TEMPERATURE},
                                             {-1300, res::IDS_ERR_INSTRUMENT},
                                             {-1301, res::IDS_ERR_USER_CALIBRATION},
                                             {-1350, res::IDS_ERR_CALIBRATION_DUE},
                                             {-1400, res::IDS_ERR_DIAGNOSIS_FAILED},
                                             {-1401, res::IDS_ERR_DEFECTS_LIMIT},
                                             {-1402, res::IDS_ERR_DEFECTS_WARNING},
                                             {-1403, res::IDS_ERR_DEFECTS_LIMIT},
                                             {-1500, res::IDS_ERR_LENS_TABLE},
                                             {-1501, res::IDS_ERR_CALIBRATION_FILE},
                                             {-1502, -1},
                                             {-1503, res::IDS_ERR_DEFECT_MAP_ACCESS},
                                             {-1800, res::IDS_ERR_NO_DATA},
                                             {-5000, res::IDS_ERR_INSTRUMENT},
                                             {-5010, res::IDS_ERR_FILTER},
                                             {-5020, res::IDS_ERR_INSTRUMENT},
                                             {-5030, res::IDS_ERR_NO_DATA},
                                             {-5040, res::IDS_ERR_INSTRUMENT},
                                             {-5050, res::IDS_ERR_INSTRUMENT},
                                             {-5060, res::IDS_ERR_INSTRUMENT},
                                             {-5070, res::IDS_ERR_INSTRUMENT},
                                             {-5080, res::IDS_ERR_INSTRUMENT},
                                             {-5090, res::IDS_ERR_INSTRUMENT},
                                             {-5100, res::IDS_ERR_INSTRUMENT},
                                             {-5110, res::IDS_ERR_INSTRUMENT},
                                             {-5120, res::IDS_ERR_INSTRUMENT},
                                             {-5130, res::IDS_ERR_FUNCTION_CHECK},
                                             {-5140, res::IDS_ERR_CONNECTION_LOST},
                                             {-5150, res::IDS_ERR_NO_RESPONSE},
                                             {-5200, res::IDS_ERR_INSTRUMENT},
                                             {-5300, res::IDS_ERR_INSTRUMENT},
                                             {1, res::IDS_ERR_INSTRUMENT}};

const ErrorRow* FindErrorRow(int code) {
    for (const ErrorRow& row : InstrumentErrorTable) {
        // The last row, with code 1, is the end mark and is not matched itself. A row added behind
        // it would not be reached, and looking up 0 or 1 gives nullptr.
        if (row.code >= 0) break;
        if (row.code == code) return &row;
    }
    return nullptr;
}

} // namespace

// A result of -1 can mean a silent row or no row at all: -1200 and 0 both give it. Code that must
// tell them apart has to look at the row, as ShowError does.
int InstrumentErrorStringId(int code) {
    const ErrorRow* row = FindErrorRow(code);
    return row != nullptr ? row->stringId : -1;
}

void InstrumentError::ShowError(int code) {
    // Code 1 has no row that can be found, so without this exit it would be shown as the generic
    // error.
    if (code == 1) return;
    // A failure the table has no row for (a busy instrument's status, a refused argument) is still
    // told, as the instrument's generic error; only the table's own silent rows stay silent.
    const ErrorRow* row = FindErrorRow(code);
    const int id = row != nullptr ? row->stringId : res::IDS_ERR_INSTRUMENT;
    // Catches the -1 of the silent rows before it is used as a string id.
    if (id <= 0) return;
    // If the string is not available the message is still shown, with empty text.
    m_messages.Show(id, m_messages.Text(id).value_or(std::string()), MessageIcon::None);
}

// Codes 0 and 6 return 1 without a message; otherwise the answer of Show comes back as an int.
// Code 12 gives "An internal error occurred. (12)", passed with string id 0 because the text is
// built here.
int ShowInternalError(UserMessages& messages, int code) {
    if (code == 0 || code == 6) return 1;
    const std::string text = "An internal error occurred. (" + std::to_string(code) + ")";
    return static_cast<int>(messages.Show(0, text, MessageIcon::Warning));
}

} // namespace zy
