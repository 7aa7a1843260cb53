// The library as the SDK and the program bind it: by name, through its exported entry points.
#include "eval_range/Zy2DEvalRange_Spot.h"
#include "platform/DynamicLibrary.h"
#include "shared/PixelSentinels.h"
#include "shared/SdkAreaCondition.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

using namespace zy;

namespace {

// Loads the library anew for each test and looks up functions by name, so a missing or renamed
// export shows up here and not at link time. A failed load ends SetUp with a fatal failure, and
// the test body is then not run.
class EvalRangeExports : public testing::Test {
protected:
    void SetUp() override {
        static const int anchor = 0;
        ASSERT_TRUE(m_library.Load("Zy2DEvalRange_Spot", &anchor)) << m_library.Error();
    }
    // The cast is unchecked, so Fn must match the real signature of the export. A missing name is
    // reported with EXPECT, because ASSERT cannot be used in a function that returns a value; the
    // null pointer is still returned.
    template <typename Fn> Fn Get(const char* name) {
        void* symbol = m_library.Symbol(name);
        EXPECT_NE(nullptr, symbol) << name;
        return reinterpret_cast<Fn>(symbol);
    }
    platform::DynamicLibrary m_library;
};

TEST_F(EvalRangeExports, AllEntryPointsAreThere) {
    for (const char* name :
         {"Zy2DEvalRange_Spot_GetEvalRangeExtractorInterface",
          "Zy2DEvalRange_Spot_GetEvalRangeExtractorInterfacehandle",
          "Zy2DEvalRange_SetAutoEvalRangeData_Wrapper", "Zy2DEvalRange_GetAutoEvalRangeThreadStatus",
          "Zy2DEvalRange_GetAutoEvalRangeData_Wrapper", "Zy2DEvalRange_Spot_ExtractEvalRangeAutomatic",
          "Zy2DEvalRange_Spot_ExtractEvalRangeManual", "Zy2DEvalRange_Spot_CalculateCalibData",
          "Zy2DEvalRange_Spot_CalculateCalibDataInvalidPixel",
          "Zy2DEvalRange_Spot_CalculateCalibData_Wrapper", "Zy2DEvalRange_Spot_CalculateCalibDataStat",
          "Zy2DEvalRange_Spot_CalculateLayout", "Zy2DEvalRange_Spot_CalculateLayout_Wrapper"}) {
        EXPECT_NE(nullptr, m_library.Symbol(name)) << name;
    }
}

// Walks through the order a client has to keep: create the extractor, start it, poll the status
// until it is 0, then take the result.
TEST_F(EvalRangeExports, SdkExtractionSequence) {
    auto create = Get<Zy2DEvalRange_Spot_GetEvalRangeExtractorInterfacehandle_Fn>(
        "Zy2DEvalRange_Spot_GetEvalRangeExtractorInterfacehandle");
    auto start =
        Get<Zy2DEvalRange_SetAutoEvalRangeData_Wrapper_Fn>("Zy2DEvalRange_SetAutoEvalRangeData_Wrapper");
    auto status =
        Get<Zy2DEvalRange_GetAutoEvalRangeThreadStatus_Fn>("Zy2DEvalRange_GetAutoEvalRangeThreadStatus");
    auto take =
        Get<Zy2DEvalRange_GetAutoEvalRangeData_Wrapper_Fn>("Zy2DEvalRange_GetAutoEvalRangeData_Wrapper");

    const int N = 196;
    // A bright square of 50 x 50 pixels on a dim plane. With 30 percent of the maximum of 80 the
    // threshold is 24, well between 1 and 80.
    std::vector<float> plane(std::size_t(N) * N, 1.0f);
    for (int y = 100; y < 150; ++y)
        for (int x = 100; x < 150; ++x)
            plane[std::size_t(y) * N + x] = 80.0f;
    SdkAreaCondition condition{1, 0, 0, 195, 195, 1, 1, 0, 30.0};
    std::int32_t words[4];
    // The start function takes the first 16 bytes of the record as four plain 32-bit words, with
    // the percentage passed separately. Copying the bytes avoids reading the struct through a
    // pointer of another type.
    std::memcpy(words, &condition, sizeof words);

    ASSERT_NE(nullptr, create());
    EXPECT_EQ(1, start(words[0], words[1], words[2], words[3], condition.percent, N, plane.data()));
    int running = 1;
    // The return value and the number written through the pointer both tell whether the worker is
    // still busy.
    while (status(&running) != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(0, running);
    // The list starts with an entry of its own, so the size of 1 below shows that the result
    // replaces the content and is not appended.
    std::vector<tagEvalRangeRect> areas = {{0, 0, 195, 195}};
    ASSERT_TRUE(take(&areas));
    ASSERT_EQ(1u, areas.size());
    // The found rectangle 100..149 comes back one pixel short on the right and bottom.
    EXPECT_EQ(100, areas[0].left);
    EXPECT_EQ(100, areas[0].top);
    EXPECT_EQ(148, areas[0].right);
    EXPECT_EQ(148, areas[0].bottom);

    // The extractor is gone: the wrappers answer "nothing" instead of touching it.
    EXPECT_EQ(0, start(words[0], words[1], words[2], words[3], 30.0, N, plane.data()));
    // A status of 0 also means that a polling loop ends when there is no extractor.
    EXPECT_EQ(0, status(&running));
    EXPECT_FALSE(take(&areas));
    EXPECT_EQ(1u, areas.size());

    // Nothing found: the list stays as it was.
    std::vector<float> dark(std::size_t(N) * N, -1.0f);
    // The successful take used up the first extractor, so a new one is needed before the next
    // start.
    ASSERT_NE(nullptr, create());
    start(words[0], words[1], words[2], words[3], 30.0, N, dark.data());
    // The status can be polled without a place to write the number to.
    while (status(nullptr) != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(take(&areas));
    EXPECT_EQ(148, areas[0].right);
}

TEST_F(EvalRangeExports, LayoutStatisticsAndValuesRefuseMissingArguments) {
    auto stat =
        Get<Zy2DEvalRange_Spot_CalculateCalibDataStat_Fn>("Zy2DEvalRange_Spot_CalculateCalibDataStat");
    SpotStatistics out;
    SpotColorValues spots[1] = {};
    // The return value doubles as the success flag: it is the output pointer itself, or null when
    // an argument is missing.
    EXPECT_EQ(nullptr, stat(1, nullptr, &out));
    EXPECT_EQ(nullptr, stat(1, spots, nullptr));
    EXPECT_EQ(&out, stat(1, spots, &out));

    auto layout = Get<Zy2DEvalRange_Spot_CalculateLayout_Fn>("Zy2DEvalRange_Spot_CalculateLayout");
    // Starts at -1 so that the 0 written by the refused call can be told from an untouched
    // variable.
    int count = -1;
    std::vector<PixelRect> rects;
    EXPECT_EQ(0, layout(0, 10, 10, 10, 3, 3, 20, 20, 20, 1, 1, 0, 0, 0, 99, 99, &rects, &count));
    EXPECT_EQ(0, count);
    // Three by three spots give nine rectangles, and the return value, the count and the list have
    // to agree.
    EXPECT_EQ(9, layout(10, 10, 10, 10, 3, 3, 20, 20, 20, 1, 1, 0, 0, 0, 99, 99, &rects, &count));
    EXPECT_EQ(9, count);
    EXPECT_EQ(9u, rects.size());

    auto layoutSdk =
        Get<Zy2DEvalRange_Spot_CalculateLayout_Wrapper_Fn>("Zy2DEvalRange_Spot_CalculateLayout_Wrapper");
    SdkSpotRow row;
    EXPECT_FALSE(layoutSdk(nullptr, 0, 0, 99, 99, &row));

    auto values = Get<Zy2DEvalRange_Spot_CalculateCalibDataInvalidPixel_Fn>(
        "Zy2DEvalRange_Spot_CalculateCalibDataInvalidPixel");
    SpotColorValues v;
    // No image: every value stays "not computed".
    EXPECT_EQ(0, values(nullptr, 40, 0, 0, 9, 9, 1, nullptr, &v, 0, 100.0f, 0, 0, 0.0f, nullptr));
    for (float f : v.value)
        EXPECT_EQ(zy::UnderRangeValue, f);
    // The output record may be missing as well, and the call still returns 0.
    EXPECT_EQ(0, values(nullptr, 40, 0, 0, 9, 9, 1, nullptr, nullptr, 0, 100.0f, 0, 0, 0.0f, nullptr));

    auto wrapper = Get<Zy2DEvalRange_Spot_CalculateCalibData_Wrapper_Fn>(
        "Zy2DEvalRange_Spot_CalculateCalibData_Wrapper");
    wrapper(nullptr, 40, 0, 0, 39, 39, nullptr, &v, 0, 100.0f); // no record: nothing to do, no crash
}

} // namespace
