#pragma once

#include <cstddef>
#include <string>

namespace zy {

// The start dialog's rules: the captions of the recent-file buttons and the main window's command
// for each choice.
class StartChoices {
public:
    static constexpr int kRecentButtons = 5;
    static constexpr std::size_t kLabelCharacters = 24;
    static constexpr int kNewProject = 1;
    static constexpr int kOpenProject = 2;
    static constexpr int kFirstRecent = 3;

    // The file's title without its extension, cut to its first 24 characters and "..." when longer;
    // empty for an empty entry (its button is hidden).
    static std::string RecentLabel(const std::string& path);
    // 57600 new project, 57601 open project, 57616 .. 57620 the recent files for choices 1 .. 7;
    // 0 (nothing) for any other choice.
    static int CommandOf(int choice);
};

} // namespace zy
