/*
 * Shortens the titles of recent project files to button labels of bounded length, and maps each
 * start choice to its command number, with 0 for a choice that has none.
 */
#include "app/core/StartChoices.h"

#include "app/core/FileNameHelpers.h"

namespace zy {

std::string StartChoices::RecentLabel(const std::string& path) {
    if (path.empty()) return {};
    const std::string title = GetFileTitleNoExt(path);
    // Characters, not bytes: a cut never splits a multi-byte character.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < title.size(); ++i) {
        if ((static_cast<unsigned char>(title[i]) & 0xC0) == 0x80) continue;
        // Cuts only when one more character begins beyond the limit, so a title of exactly
        // kLabelCharacters comes back whole.
        if (characters == kLabelCharacters) return title.substr(0, i) + "...";
        ++characters;
    }
    return title;
}

int StartChoices::CommandOf(int choice) {
    if (choice == kNewProject) return 57600;
    if (choice == kOpenProject) return 57601;
    if (choice >= kFirstRecent && choice < kFirstRecent + kRecentButtons)
        return 57616 + choice - kFirstRecent;
    return 0;
}

} // namespace zy
