#pragma once

#include "extlibs/zy5kusba/FaultRule.h"
#include "extlibs/zy5kusba/HotPixels.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zy5k {

// What the instrument looks at: the built-in display under test (DisplayScene, its white at
// `brightness`) or a uniform grey field of Y = `brightness`.
enum class SceneKind { Display, Uniform };

// One simulated instrument as a scenario describes it.
struct DeviceConfig {
    // The instrument date and the periodic-calibration record are today's, so that nothing is due;
    // the lens dates stay before any calibration set the generator writes.
    DeviceConfig();

    int serial = 21000001;
    std::string firmware = "1.21.0003";
    int variant = 1; // 0: the information text names model 1735
    std::string dates[6] = {"",
                            "2019/01/01 00:00",
                            "2019/01/01 00:00",
                            "2019/01/01 00:00",
                            "2019/01/01 00:00",
                            "2019/01/01 00:00"};
    std::string information; // replaces the built text when not empty
    float temperature = 25.0f;
    int periodic[4] = {0, 0, 0, 12};         // year, month, day, interval in months
    int maintenanceValue[2] = {1, 2};        // "gau" answer per unit
    int maintenanceCounter[2] = {1200, 350}; // "gdt" answer per unit
    int functionFlag = 1;                    // "gfs" answer
    SceneKind scene = SceneKind::Display;
    double brightness = 500.0;            // Y of the uniform field, or of the display's white
    std::vector<HotPixelBlock> hotPixels; // extra dark current (hot_pixels, hot_pixel_grid)

    // The "gci" text: 32 characters of model name, entry 0 at 32, two blanks, entries 1..5 at 50..129.
    std::string informationText() const;
};

// Everything the simulator is set up with: global settings, instruments and fault rules.
// Text format (README.md): INI-like, "key = value" lines, '#' or ';' comment lines, sections
// [device] and [fault].
class Scenario {
public:
    static constexpr int kMaxDevices = 10;

    // One instrument (serial 21000001, firmware 1.21.0003, model variant 1, valid dates).
    static Scenario builtInDefault();

    // False with a message naming the line; result untouched then.
    static bool parse(std::string_view text, Scenario& result, std::string& error);

    double timeScale = 0.0;
    // Shortest video capture in ms, whatever the time scale: a camera's frame pace for the finder.
    double videoFrameMs = 0.0;
    std::uint64_t seed = 0; // 0: no noise
    std::vector<DeviceConfig> devices;
    std::vector<FaultRule> faults;
};

} // namespace zy5k
