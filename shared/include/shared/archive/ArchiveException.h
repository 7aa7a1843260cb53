#pragma once

#include <stdexcept>
#include <string>

namespace zy {

// The archive's own failure: the stream ended inside a field, or the archive was used against its
// direction. Raised by Archive; the component that opened the stream catches it.
class ArchiveException : public std::runtime_error {
public:
    enum class Cause { None, Generic, ReadOnly, EndOfFile, WriteOnly };

    ArchiveException(Cause cause, const std::string& detail);

    Cause GetCause() const { return m_cause; }

private:
    Cause m_cause;
};

} // namespace zy
