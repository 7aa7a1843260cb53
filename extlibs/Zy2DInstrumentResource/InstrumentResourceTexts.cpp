#include "extlibs/Zy2DInstrumentResource/Zy2DInstrumentResource.h"

#include <algorithm>
#include <iterator>

namespace {

struct Text {
    int32_t id;
    const char* text;
};

// Sorted by id.
constexpr Text kTexts[] = {
    // Lens types
    {50001, "Standard lens"},
    {50002, "Wide-angle lens"},
    {50003, "Telephoto lens"},
    {50004, "Macro lens 1"},
    {50005, "Macro lens 2"},
    // Focus distances of the standard lens
    {50011, "0.25 m"},
    {50012, "0.27 m"},
    {50013, "0.3 m"},
    {50014, "0.4 m"},
    {50015, "0.5 m"},
    {50016, "0.7 m"},
    {50017, "1 m"},
    {50018, "3 m"},
    {50019, "Infinity"},
    // Focus distances of the wide-angle lens
    {50021, "0.2 m"},
    {50022, "0.25 m"},
    {50023, "0.3 m"},
    {50024, "0.5 m"},
    {50025, "1 m"},
    {50026, "Infinity"},
    // Focus distances of the telephoto lens
    {50031, "0.9 m"},
    {50032, "0.95 m"},
    {50033, "1 m"},
    {50034, "1.1 m"},
    {50035, "1.3 m"},
    {50036, "1.5 m"},
    {50037, "2 m"},
    {50038, "2.5 m"},
    {50039, "3 m"},
    {50040, "5 m"},
    {50041, "10 m"},
    {50042, "Infinity"},
    // The macro lenses have one fixed focus each
    {50046, "0.5 m (fixed)"},
    {50047, "0.3 m (fixed)"},
    // Exposure modes
    {50051, "Fixed"},
    {50052, "Automatic"},
    {50053, "Multi-exposure"},
    // Synchronisation
    {50056, "Free-running"},
    {50057, "Synchronised"},
    // Gains of the long exposures
    {50071, "Gain x1"},
    {50072, "Gain x2"},
    {50073, "Gain x4"},
    // User calibration kinds
    {50076, "None"},
    {50077, "Single colour"},
    {50078, "RGB"},
    {50079, "WRGB"},
    // Smear correction
    {50081, "Off"},
    {50082, "Mean of smear rows"},
    {50083, "Polynomial fit"},
    // Image rotation
    {50086, "0\u00b0"},
    {50087, "90\u00b0"},
    {50088, "180\u00b0"},
    {50089, "270\u00b0"},
};

} // namespace

extern "C" __attribute__((visibility("default"))) const char* Zy2DInstrumentResource_GetString(int32_t id) {
    const auto* it = std::lower_bound(std::begin(kTexts), std::end(kTexts), id,
                                      [](const Text& text, int32_t key) { return text.id < key; });
    return it != std::end(kTexts) && it->id == id ? it->text : nullptr;
}
