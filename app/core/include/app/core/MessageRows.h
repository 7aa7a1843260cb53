#pragma once

#include <functional>
#include <string>

namespace zy {

// A box's text cut to the rows a screen can hold, so that the box and its buttons stay on the
// screen: a line longer than a row wraps onto several (a wide character takes two columns). When
// the text needs more than maxRows rows, its first lines are kept and the line more(n) stands for
// the n lines left out; a first line that alone needs too many rows is cut and ends with "...".
// The text is returned as it is when it fits.
std::string FitMessageRows(const std::string& text, int maxRows, int rowColumns,
                           const std::function<std::string(int hiddenLines)>& more);

// The columns a UTF-8 line takes: one per character, two for the wide ones (CJK, full-width forms).
int MessageColumns(const std::string& line);

} // namespace zy
