#pragma once

#include <cstdint>
#include <string>

namespace zy {

class ApplicationSettings;

// What the options dialog edits of the application settings: the four default folders, the
// luminance unit and whether the dialog opens at every start. The dialog works on a copy; only OK
// writes it back.
struct OptionsRecord {
    std::string calibDataPath;
    std::string measureCondPath;
    std::string evalCondPath;
    std::string userCalibPath;
    // 1: the first unit; 0: the second.
    std::int16_t brightness = 1;
    std::int16_t showOnStartup = 0;

    // Any "Brightness" but 0 is the first unit, any "ShowOnStartup" but 0 a ticked box.
    static OptionsRecord FromSettings(const ApplicationSettings& settings);
    // The folders as typed (also empty), the unit and the flag as 1 or 0.
    void ApplyTo(ApplicationSettings& settings) const;

    bool operator==(const OptionsRecord&) const = default;
};

} // namespace zy
