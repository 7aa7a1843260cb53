// Every whole-file reader of the library against inputs that are no calibration or data file: each
// refuses without reading, blocking or growing, and what it held stays.
#include "HostileInputs.h"
#include "instrument_control/calibration/CalibrationFileSet.h"
#include "instrument_control/calibration/MappedFile.h"
#include "instrument_control/calibration/ZyCalibrationFactor.h"
#include "instrument_control/condition/GainTable.h"
#include "instrument_control/measurement/DataFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(HostileFiles, EveryReaderRefusesDevicesFoldersFifosAndHugeFiles) {
    HostileInputs inputs;
    ASSERT_TRUE(inputs.Ready());
    for (const HostileInputs::Input& input : inputs.All()) {
        SCOPED_TRACE(input.name);
        // A calibration file longer than its layout is read to its layout only.
        zy::MappedFile mapped;
        const void* view = mapped.MapReadOnly(input.path, 4);
        if (input.kind == HostileInputs::Huge) {
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(*mapped.As<std::int32_t>(), 0);
        } else {
            EXPECT_EQ(view, nullptr);
        }

        // The same read band by band.
        zy::CalibrationFileSet set;
        float first = -1.0f;
        const bool read =
            set.Run({input.path}, 1, 1, 2,
                    [&](std::size_t, std::size_t, const float* const* in) { first = in[0][0]; });
        EXPECT_EQ(read, input.kind == HostileInputs::Huge);
        EXPECT_EQ(first, input.kind == HostileInputs::Huge ? 0.0f : -1.0f);

        zy::GainTable gains;
        EXPECT_EQ(gains.Load(input.path), 0);

        zy::ZyCalibrationFactor table("lens,1,0");
        EXPECT_EQ(table.LoadFromFile(input.path), 0);
        EXPECT_EQ(table.Count(), 1);

        std::vector<float> planes(3 * zy::control::DataFile::kPlaneValues, 5.0f);
        EXPECT_EQ(zy::control::DataFile::ReadDataFile(input.path, planes.data()), 0);
        EXPECT_EQ(planes.front(), 5.0f);
        EXPECT_EQ(planes.back(), 5.0f);
    }
}
