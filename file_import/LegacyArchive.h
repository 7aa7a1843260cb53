#pragma once

#include "shared/archive/Archive.h"

#include <cstddef>
#include <cstdint>

namespace zy::fileimport {

// Reading helpers over the archive stream for the older formats, whose many unused fields are
// skipped and whose counts come from the file.
class LegacyArchive {
public:
    // The archive forms of the older framework's date-time and time-span values: a 32-bit status
    // and a 64-bit day count each.
    static constexpr std::size_t kDateTimeBytes = 12;
    static constexpr std::size_t kTimeSpanBytes = 12;

    // Raises EndOfFile when fewer than `bytes` remain.
    static void Skip(Archive& ar, std::size_t bytes);
    static void SkipStrings(Archive& ar, int count);
    // A count read from the file that announces `count` items of at least `minBytes` each: raises
    // EndOfFile when it is negative or the items cannot fit in what is left, before anything is
    // allocated or looped over.
    static void RequireItems(Archive& ar, std::int64_t count, std::size_t minBytes);
};

} // namespace zy::fileimport
