#pragma once

#include <stdexcept>
#include <string>

namespace zy {

// A record reader refused what it found (a version or a value out of range). Files keep the
// framework's shape: cause none, system error -1, no file name; the detail says what was refused.
class FileException : public std::runtime_error {
public:
    enum class Cause { None, Generic };

    explicit FileException(const std::string& detail);

    Cause GetCause() const { return m_cause; }
    long GetOsError() const { return m_osError; }
    const std::string& GetFileName() const { return m_fileName; }

private:
    Cause m_cause = Cause::None;
    long m_osError = -1;
    std::string m_fileName;
};

} // namespace zy
