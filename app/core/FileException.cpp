/*
 * Passes the failure text to std::runtime_error, whose what() returns it.
 */
#include "app/core/FileException.h"

namespace zy {

FileException::FileException(const std::string& detail) : std::runtime_error(detail) {}

} // namespace zy
