// The simulated instrument's scenario text: a file a person writes by hand.
#include "extlibs/zy5kusba/Scenario.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zy5k::Scenario scenario;
    std::string error;
    zy5k::Scenario::parse(std::string_view(reinterpret_cast<const char*>(data), size), scenario, error);
    return 0;
}
