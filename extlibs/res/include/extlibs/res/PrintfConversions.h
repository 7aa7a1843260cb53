#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zy::res {

// The arguments a printf format takes, one letter group per conversion, joined by spaces: "%d of %s"
// gives "d s", "%5.2f%%" gives "f", a text without conversions gives "". Conversions that take the same
// argument type share a name (d i -> d; o u x X -> u; e f g a in either case -> f), and the length
// modifier stays in front ("%ld" -> "ld"); a '*' width or precision adds a "d" of its own. None for a
// text printf would misread or that could write memory: a lone '%' at the end, an unknown conversion,
// positional arguments ("%1$s") and %n.
std::optional<std::string> PrintfConversions(std::string_view text);

} // namespace zy::res
