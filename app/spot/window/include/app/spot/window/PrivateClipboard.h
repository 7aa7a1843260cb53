#pragma once

#include <wx/dataobj.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace zy {

// One of the program's own clipboard formats, registered by name, so that another running instance
// of the program finds it; the bytes are whatever the format's codec writes. Every call opens the
// clipboard and closes it again before it returns.
class PrivateClipboard {
public:
    explicit PrivateClipboard(const char* formatName);

    // Replaces the clipboard's contents with the bytes; false when the clipboard cannot be opened.
    bool Put(const std::vector<std::byte>& bytes);
    // The bytes under the format, or nothing when the clipboard cannot be opened or lacks it.
    std::optional<std::vector<std::byte>> Take();
    bool Holds();
    // Empties the clipboard when it holds the format and this program owns it (another program's
    // contents are left alone).
    void ClearIfHeld();

private:
    wxDataFormat m_format;
};

} // namespace zy
