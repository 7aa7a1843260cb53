#include "app/spot/EvalRangeSpotLibrary.h"
#include "app/spot/RangeExtractionRun.h"

#include "platform/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zy;

// The real range library: a run closed while its worker is still busy asks it to stop and releases
// it only after it ended (the sanitizer run holds this free of use after free).
TEST(RangeExtractionLibrary, ClosingMidRunIsClean) {
    platform::DynamicLibrary library;
    ASSERT_TRUE(
        library.Load("Zy2DEvalRange_Spot", reinterpret_cast<const void*>(&EvalRangeSpotLibrary::Bind)));
    EvalRangeSpotLibrary::Bind(library);
    const EvalRangeEntryPoints& e = EvalRangeSpotLibrary::EntryPoints();
    ASSERT_NE(nullptr, e.extractorFactory);
    EXPECT_NE(nullptr, e.spotValues);
    EXPECT_NE(nullptr, e.spotValuesInvalidPixel);
    EXPECT_NE(nullptr, e.spotStatistics);
    EXPECT_NE(nullptr, e.gridLayout);

    std::vector<float> plane(980 * 980);
    for (std::size_t i = 0; i < plane.size(); ++i)
        plane[i] = float((i * 7919) % 1000);
    for (int round = 0; round < 20; ++round) {
        RangeExtractionRequest request;
        request.countX = 12;
        request.countY = 12;
        request.plane = plane.data();
        RangeExtractionRun run(e.extractorFactory, request);
        EXPECT_EQ(RangeExtractionRun::Outcome::Running, run.Start(0));
        if (round % 2 == 1) run.Cancel();
    }
    EvalRangeSpotLibrary::Unbind();
    EXPECT_EQ(nullptr, EvalRangeSpotLibrary::EntryPoints().extractorFactory);
}
