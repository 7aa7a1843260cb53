/*
 * Loads the USB access library at run time and fills UsbEntryPoints with the functions it looks up
 * by name. Bind walks a table whose entries pair a name with a small setter for the matching
 * member and a number for the failure message. The override path is shared by all bindings and
 * guarded by its own mutex; it has to be set before Bind to take effect.
 */
#include "instrument_control/UsbLibraryBinding.h"

#include "platform/MessageBox.h"

#include <mutex>
#include <string>

namespace zy {
namespace {

std::mutex g_overrideLock;
std::optional<std::filesystem::path> g_overrideFile;

// Fn is deduced from the member, so the untyped address is cast to that member's exact function
// type.
template <typename Fn> void Assign(Fn& slot, void* address) {
    slot = reinterpret_cast<Fn>(address);
}

struct EntryPoint {
    const char* name;
    // Shown in the failure message; the numbers skip 2, 3 and 10, so they are not table positions.
    int messageNumber;
    void (*assign)(UsbEntryPoints&, void*);
};

// Binding order and the number each entry point's message carries.
const EntryPoint kEntryPoints[] = {
    {"CloseUSBHandle", 1, [](UsbEntryPoints& e, void* p) { Assign(e.CloseUSBHandle, p); }},
    {"GetUSBHandle", 4, [](UsbEntryPoints& e, void* p) { Assign(e.GetUSBHandle, p); }},
    {"GetConnectedList", 5, [](UsbEntryPoints& e, void* p) { Assign(e.GetConnectedList, p); }},
    {"SetStrCommand", 6, [](UsbEntryPoints& e, void* p) { Assign(e.SetStrCommand, p); }},
    {"GetStrCommand", 7, [](UsbEntryPoints& e, void* p) { Assign(e.GetStrCommand, p); }},
    {"GetMesDataLong", 8, [](UsbEntryPoints& e, void* p) { Assign(e.GetMesDataLong, p); }},
    {"GetMesDataShort", 9, [](UsbEntryPoints& e, void* p) { Assign(e.GetMesDataShort, p); }},
    {"SetMesDataLong", 11, [](UsbEntryPoints& e, void* p) { Assign(e.SetMesDataLong, p); }},
    {"SetDefectAddress", 12, [](UsbEntryPoints& e, void* p) { Assign(e.SetDefectAddress, p); }},
    {"GetDefectAddress", 13, [](UsbEntryPoints& e, void* p) { Assign(e.GetDefectAddress, p); }},
    {"GetTempData", 14, [](UsbEntryPoints& e, void* p) { Assign(e.GetTempData, p); }},
    {"GetInternalStatus", 15, [](UsbEntryPoints& e, void* p) { Assign(e.GetInternalStatus, p); }},
    {"SetInternalStatus", 16, [](UsbEntryPoints& e, void* p) { Assign(e.SetInternalStatus, p); }},
    {"ClearInterrupt", 17, [](UsbEntryPoints& e, void* p) { Assign(e.ClearInterrupt, p); }},
    {"GetDllVersion", 18, [](UsbEntryPoints& e, void* p) { Assign(e.GetDllVersion, p); }},
    {"GetDriverVersion", 19, [](UsbEntryPoints& e, void* p) { Assign(e.GetDriverVersion, p); }},
};

} // namespace

void UsbLibraryBinding::OverrideLibraryFileForTesting(std::optional<std::filesystem::path> file) {
    std::lock_guard guard(g_overrideLock);
    g_overrideFile = std::move(file);
}

int UsbLibraryBinding::Bind() {
    // Drops the pointers of an earlier Bind, so that after a failure the members not reached are
    // null.
    m_entries = UsbEntryPoints{};
    std::optional<std::filesystem::path> file;
    {
        // The path is copied so that the lock is free again before the library is loaded.
        std::lock_guard guard(g_overrideLock);
        file = g_overrideFile;
    }
    static const int anchor = 0; // any address inside this library: its folder is searched first
    const bool loaded = file ? m_library.LoadPath(*file) : m_library.Load("zy5kusba", &anchor);
    if (!loaded) {
        zy::platform::ShowMessageBox("Lib DLL Load Error!");
        return -1;
    }
    for (const EntryPoint& entry : kEntryPoints) {
        void* address = m_library.Symbol(entry.name);
        if (address == nullptr) {
            // A missing GetStrCommand, for example, shows "DLL Function Load Error!(7)".
            zy::platform::ShowMessageBox("DLL Function Load Error!(" + std::to_string(entry.messageNumber) +
                                         ")");
            return -1;
        }
        entry.assign(m_entries, address);
    }
    return 0;
}

} // namespace zy
