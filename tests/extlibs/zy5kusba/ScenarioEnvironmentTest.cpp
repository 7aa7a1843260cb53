// Runs twice, with ZY5KSIM_SCENARIO naming a good and a damaged file; each run checks the first use.

#include "extlibs/zy5kusba/Zy5kSim.h"
#include "extlibs/zy5kusba/Zy5kUsb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string scenarioName() {
    const char* path = std::getenv("ZY5KSIM_SCENARIO");
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    const std::string text = path ? path : "";
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is kept.
    return text.substr(text.find_last_of('/') + 1);
}

} // namespace

TEST(ScenarioFromEnvironment, FirstUseReadsTheFile) {
    if (scenarioName() != "two_devices.ini") GTEST_SKIP() << "run with the good scenario only";
    zy5k::int64 ids[10];
    zy5k::int16 status = 0;
    // The file is read by the first call into the library, so nothing may call it before this
    // line.
    ASSERT_EQ(2, GetConnectedList(ids, &status, 5000));
    EXPECT_EQ(21000005, static_cast<zy5k::int32>(ids[0]));
    EXPECT_EQ(21000006, static_cast<zy5k::int32>(ids[1]));
    zy5ksim_reset(); // back to the built-in instrument, not the file
    ASSERT_EQ(1, GetConnectedList(ids, &status, 5000));
    EXPECT_EQ(21000001, static_cast<zy5k::int32>(ids[0]));
}

TEST(ScenarioFromEnvironment, DamagedFileFallsBackToTheBuiltInInstrument) {
    if (scenarioName() != "damaged.ini") GTEST_SKIP() << "run with the damaged scenario only";
    zy5k::int64 ids[10];
    zy5k::int16 status = 0;
    ASSERT_EQ(1, GetConnectedList(ids, &status, 5000));
    EXPECT_EQ(21000001, static_cast<zy5k::int32>(ids[0]));
    char error[256];
    zy5ksim_get_last_error(error, sizeof error);
    // The load error is still readable after the list call has succeeded, so the fallback does not
    // hide its cause.
    EXPECT_NE(nullptr, std::strstr(error, "line 3")) << error;
}
