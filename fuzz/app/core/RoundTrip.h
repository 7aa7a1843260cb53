#pragma once

#include "app/core/FileException.h"
#include "shared/archive/Archive.h"
#include "shared/archive/ArchiveException.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Reads a record from the fuzzer's bytes; when that succeeds, what is written back must read
// again and write the same bytes (a file written here always reads back).
template <typename Record, typename Serialize>
int FuzzRoundTrip(const std::uint8_t* data, std::size_t size, Serialize serialize) {
    Record record;
    try {
        zy::Archive in = zy::Archive::ForLoading(std::span(reinterpret_cast<const std::byte*>(data), size));
        serialize(record, in);
    } catch (const zy::ArchiveException&) {
        return 0;
    } catch (const zy::FileException&) {
        return 0;
    }
    zy::Archive first = zy::Archive::ForStoring();
    serialize(record, first);
    Record again;
    zy::Archive reread = zy::Archive::ForLoading(first.Bytes());
    serialize(again, reread); // throws (and so fails the run) when our own file does not read
    if (reread.Remaining() != 0) __builtin_trap();
    zy::Archive second = zy::Archive::ForStoring();
    serialize(again, second);
    if (first.Bytes() != second.Bytes()) __builtin_trap();
    return 0;
}
