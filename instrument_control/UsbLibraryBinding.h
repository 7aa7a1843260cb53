#pragma once

#include "instrument_control/UsbEntryPoints.h"
#include "platform/DynamicLibrary.h"

#include <filesystem>
#include <optional>

namespace zy {

// Loads the USB access library "zy5kusba" by bare name (our own folder first) and binds its entry
// points one after another. The first failure shows its message box and stops the binding; the entry
// points found before it stay bound.
class UsbLibraryBinding {
public:
    // 0 when everything is bound, -1 otherwise.
    int Bind();
    const UsbEntryPoints& EntryPoints() const { return m_entries; }

    // For tests only: load this exact file instead of looking the library up by name. Not reachable
    // from outside the library, and no environment variable leads here.
    static void OverrideLibraryFileForTesting(std::optional<std::filesystem::path> file);

private:
    zy::platform::DynamicLibrary m_library;
    UsbEntryPoints m_entries;
};

} // namespace zy
