#include "app/spot/window/PrivateClipboard.h"

#include <wx/clipbrd.h>

#include <cstring>

namespace zy {

namespace {

// Opens the clipboard for one operation and closes it on every way out.
class OpenClipboard {
public:
    OpenClipboard() : m_open(wxTheClipboard->Open()) {}
    ~OpenClipboard() {
        if (m_open) wxTheClipboard->Close();
    }
    OpenClipboard(const OpenClipboard&) = delete;
    OpenClipboard& operator=(const OpenClipboard&) = delete;
    explicit operator bool() const { return m_open; }

private:
    bool m_open;
};

} // namespace

PrivateClipboard::PrivateClipboard(const char* formatName) : m_format(wxString::FromUTF8(formatName)) {}

bool PrivateClipboard::Put(const std::vector<std::byte>& bytes) {
    OpenClipboard open;
    if (!open) return false;
    auto* object = new wxCustomDataObject(m_format);
    // A custom data object of no bytes is not offered by the toolkit; an empty block is one.
    static const char none = 0;
    object->SetData(bytes.size(), bytes.empty() ? static_cast<const void*>(&none) : bytes.data());
    return wxTheClipboard->SetData(object); // the clipboard owns the object from here
}

std::optional<std::vector<std::byte>> PrivateClipboard::Take() {
    OpenClipboard open;
    if (!open || !wxTheClipboard->IsSupported(m_format)) return std::nullopt;
    wxCustomDataObject object(m_format);
    if (!wxTheClipboard->GetData(object)) return std::nullopt;
    std::vector<std::byte> bytes(object.GetSize());
    if (!bytes.empty()) std::memcpy(bytes.data(), object.GetData(), bytes.size());
    return bytes;
}

bool PrivateClipboard::Holds() {
    OpenClipboard open;
    return open && wxTheClipboard->IsSupported(m_format);
}

void PrivateClipboard::ClearIfHeld() {
    OpenClipboard open;
    // The toolkit's Clear gives up only a selection this program owns.
    if (open && wxTheClipboard->IsSupported(m_format)) wxTheClipboard->Clear();
}

} // namespace zy
