/*
 * Pairs a message with a cause that handlers can test.
 */
#include "shared/archive/ArchiveException.h"

namespace zy {

ArchiveException::ArchiveException(Cause cause, const std::string& detail)
    : std::runtime_error(detail), m_cause(cause) {}

} // namespace zy
