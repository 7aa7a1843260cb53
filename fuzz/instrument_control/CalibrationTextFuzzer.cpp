// The calibration folder's text files: the lens type table and calibration-factor texts (parsed
// from memory) and the gain table (read from a file, as the instrument library does).
#include "instrument_control/calibration/ZyCalibrationFactor.h"
#include "instrument_control/condition/GainTable.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    zy::ZyCalibrationFactor factors(text);
    factors.BuildNameList();
    for (int i = -1; i <= factors.Count(); ++i)
        (void)factors.GetValue(i);

    static const std::string path = "/tmp/zy_gain_fuzz_" + std::to_string(getpid()) + ".CAL";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
        std::vector<zy::tagExposureInfo> rows(20);
        zy::GainTable::ApplyFile(path, rows);
        std::remove(path.c_str());
    }
    return 0;
}
