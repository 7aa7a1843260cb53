#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zy::fileimport {

// Names taken from older files, made safe to join to a folder.
class ImportNames {
public:
    // What follows the last '\' or '/' of a stored name; nothing when that is empty, "." or "..",
    // or holds a NUL or control character (such a name could only leave the folder or fail).
    static std::optional<std::string> BaseName(std::string_view name);
    // The proposed data-file name: every character that cannot stand in a file name (controls,
    // " < > | * ? \ / :) becomes '_', then ".dzy". A name that would be empty or hidden is
    // replaced by `substitute`.
    static std::u16string DataFileName(std::u16string_view dataName, std::u16string_view substitute);
};

} // namespace zy::fileimport
