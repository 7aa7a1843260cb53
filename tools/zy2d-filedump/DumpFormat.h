#pragma once

#include "shared/archive/Archive.h"

#include <cstdint>
#include <ostream>
#include <span>
#include <string>

// One file format the dump tool knows: its extension and a function that reads one record with
// the program's reader from the archive and prints it. The function lets the readers' exceptions
// through; the tool turns them into the refusal.
struct DumpFormat {
    const char* extension; // lower case, with the dot
    const char* description;
    void (*dump)(zy::Archive& ar, std::ostream& out);
    std::uintmax_t maxBytes; // the largest file of the format
};

// Every known format; add a line in DumpFormats.cpp for a new one.
std::span<const DumpFormat> DumpFormats();
