#pragma once

namespace zy {

class UserMessages;

// The string id that explains an SDK result code; -1 when the code shows nothing.
int InstrumentErrorStringId(int code);

// Turns an SDK result code into a message of the language library: the table's text, the generic
// instrument error for a failure the table has no row for, nothing for 1 and the table's silent rows.
class InstrumentError {
public:
    explicit InstrumentError(UserMessages& messages) : m_messages(messages) {}
    virtual ~InstrumentError() = default;
    void ShowError(int code);

private:
    UserMessages& m_messages;
};

// "An internal error occurred. (code)"; codes 0 and 6 show nothing and answer 1.
int ShowInternalError(UserMessages& messages, int code);

} // namespace zy
