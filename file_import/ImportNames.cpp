/*
 * Turns names from older files into plain file names: one function cuts and checks a name that is
 * to be opened, the other replaces characters in a name that is to be proposed.
 */
#include "file_import/ImportNames.h"

namespace zy::fileimport {

std::optional<std::string> ImportNames::BaseName(std::string_view name) {
    const std::size_t cut = name.find_last_of("\\/");
    // In "C:\d\a.bin" the cut is at 4, which leaves "a.bin".
    if (cut != std::string_view::npos) name.remove_prefix(cut + 1);
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
    return std::string(name);
}

std::u16string ImportNames::DataFileName(std::u16string_view dataName, std::u16string_view substitute) {
    std::u16string name(dataName);
    for (char16_t& c : name) {
        if (c < 0x20 || c == u'"' || c == u'<' || c == u'>' || c == u'|' || c == u'*' || c == u'?' ||
            c == u'\\' || c == u'/' || c == u':')
            c = u'_';
    }
    // The search finds nothing in an empty name as well as in one made of dots, so both take the
    // substitute.
    if (name.find_first_not_of(u'.') == std::u16string::npos) name = substitute;
    return name + u".dzy";
}

} // namespace zy::fileimport
