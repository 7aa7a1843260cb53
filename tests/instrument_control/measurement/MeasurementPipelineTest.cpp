// Whole measurements through the engine against an instrument that answers at once, held against
// the correction chain alone on the same frames: the Y plane prepared while the other frames come
// in must change nothing, neither the result nor what a failure or a stop leaves behind.
#include "TestFolder.h"
#include "extlibs/zy5kcal/CalibrationSetGenerator.h"
#include "instrument_control/DeviceCommunicator.h"
#include "instrument_control/calibration/CalibrationDataManager.h"
#include "instrument_control/condition/ConditionRecord.h"
#include "instrument_control/correction/CorrectionDriver.h"
#include "instrument_control/measurement/MeasurementEngine.h"
#include "instrument_control/measurement/MultiExposurePlan.h"
#include "instrument_control/support/InstantInstrument.h"
#include "platform/MessageQueue.h"
#include "shared/ImageGeometry.h"
#include "shared/NotifyEvents.h"
#include "shared/ResultCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kFrame = 1002 * 1000;

zy::test::InstantInstrument& g_instrument = zy::test::InstantInstrument::Get();

// Noisy frames with smear rows, saturated and below-dark pixels, and planes that differ.
void MakeFrames() {
    std::mt19937 random(3);
    const std::int32_t levels[5] = {2400, 100, 2100, 2600, 110};
    for (int k = 0; k < 5; ++k) {
        std::int32_t* frame = g_instrument.frames.data() + k * kFrame;
        for (std::size_t i = 0; i < kFrame; ++i)
            frame[i] =
                levels[k] + static_cast<std::int32_t>(random() % 200) + static_cast<std::int32_t>(i % 997);
        if (k == 1 || k == 4) continue;
        for (std::size_t i = 0; i < kFrame; i += 9973)
            frame[i] = 16383;
        for (std::size_t i = 17; i < kFrame; i += 7919)
            frame[i] = 0;
    }
}

class MeasurementPipeline : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new TestFolder;
        zy5kcal::GeneratorOptions o;
        o.folder = (folder->Path() / "calibration").string();
        o.lensTablePath = (folder->Path() / "LenzType_Table.ini").string();
        o.lenses = {0};
        o.ndSteps = {0};
        o.nonTrivial = true;
        std::string error;
        ASSERT_NE(zy5kcal::CalibrationSetGenerator::Failed, zy5kcal::CalibrationSetGenerator(o).Run(error))
            << error;
        MakeFrames();
    }
    static void TearDownTestSuite() { delete folder; }

    void SetUp() override {
        manager->SetProgramFolder(folder->Str());
        ASSERT_EQ(1, manager->SetCalibrationFolder((folder->Path() / "calibration").c_str()));
        ASSERT_EQ(1, manager->LoadCalibrationFactor());
        ASSERT_EQ(1, manager->LoadLensTable());
        manager->SelectInstrument(21000001);
        condition.Condition().exposureMode = 0; // the default row
        notifier.SetWindow(queue.handle());
        ASSERT_EQ(1, device->Open(1));
        engine = std::make_unique<zy::MeasurementEngine>(*manager, condition, states, notifier,
                                                         [this] { return device.get(); });
        g_instrument.heldRead = 0;
        g_instrument.fails = false;
    }
    void TearDown() override {
        engine.reset();
        g_instrument.handOver = zy::test::InstantInstrument::HandOver::Copy;
        g_instrument.ForgetPlaces();
    }

    // Starts a measurement and returns its events up to the acquisition's last one, once no
    // stage runs any more.
    std::vector<std::int64_t> Measure() {
        g_instrument.reads = 0;
        EXPECT_EQ(zy::RESULT_OK, engine->StartMeasurement());
        return Finish();
    }
    std::vector<std::int64_t> Finish() {
        std::vector<std::int64_t> events;
        for (;;) {
            const auto m = queue.Wait(std::chrono::seconds(60));
            if (!m) {
                ADD_FAILURE() << "no final event";
                break;
            }
            events.push_back(static_cast<std::int64_t>(m->wParam));
            if (m->wParam == zy::NOTIFY_MEASURE_DONE || m->wParam == zy::NOTIFY_MEASURE_ERROR ||
                m->wParam == zy::NOTIFY_MEASURE_STOPPED)
                break;
        }
        while (engine->PollMeasurement() == zy::POLL_MEASURING)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return events;
    }
    // The chain alone on the frames as the engine holds them after a single filter's copies.
    std::vector<float> Chain() {
        std::vector<std::int32_t> frames = g_instrument.frames;
        const InstrumentCondition& c = condition.Condition();
        if (c.singleFilter == 1) {
            const auto copy = [&](int from, int to) {
                std::copy_n(frames.data() + from * kFrame, kFrame, frames.data() + to * kFrame);
            };
            if (c.filterPair == 0)
                copy(2, 0), copy(2, 3), copy(4, 1);
            else if (c.filterPair == 1)
                copy(0, 2), copy(0, 3), copy(1, 4);
            else
                copy(3, 0), copy(3, 2), copy(4, 1);
        }
        zy::CorrectionDriver driver(*manager, 3);
        auto block = std::make_unique<zy::PlaneBlock>();
        const zy::tagExposureInfo& row = condition.Table()[c.exposureRow];
        EXPECT_EQ(zy::RESULT_OK, driver.Run(frames.data(), c, row, 25.0f, *block));
        std::vector<float> out(3 * zy::XyzPlaneValues);
        for (int p = 0; p < 3; ++p)
            std::copy_n(block->Plane(p), zy::XyzPlaneValues, out.data() + p * zy::XyzPlaneValues);
        return out;
    }
    std::vector<float> Result() {
        std::vector<float> out(3 * zy::XyzPlaneValues, -1.0f);
        EXPECT_EQ(zy::RESULT_OK, engine->GetXyzData(out.data()));
        return out;
    }

    static TestFolder* folder;
    std::unique_ptr<zy::CalibrationDataManager> manager = std::make_unique<zy::CalibrationDataManager>();
    zy::ConditionRecord condition;
    zy::EngineStates states;
    zy::InstrumentNotifier notifier;
    zy::platform::MessageQueue queue;
    std::unique_ptr<zy::DeviceCommunicator> device =
        std::make_unique<zy::DeviceCommunicator>(zy::test::InstantInstrument::EntryPoints());
    std::unique_ptr<zy::MeasurementEngine> engine;
};
TestFolder* MeasurementPipeline::folder;

} // namespace

TEST_F(MeasurementPipeline, ResultIsTheChainsBitForBitWithEveryFilterChoice) {
    const struct {
        const char* name;
        std::int16_t singleFilter, filterPair;
    } cases[] = {{"five frames", 0, 0},
                 {"X alone", 1, 0},
                 {"Y alone", 1, 1},
                 {"Z alone", 1, 2},
                 {"five frames again", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        condition.Condition().singleFilter = c.singleFilter;
        condition.Condition().filterPair = c.filterPair;
        EXPECT_EQ(zy::NOTIFY_MEASURE_DONE, Measure().back());
        EXPECT_EQ(zy::RESULT_OK, engine->PollMeasurement());
        const std::vector<float> measured = Result();
        EXPECT_TRUE(measured == Chain());
    }
}

// The last frame fails while Y's planes are prepared (its read held long enough): the failure's
// code and events as before, no result, X and Z untouched, and the next measurement is whole.
TEST_F(MeasurementPipeline, LastFrameFailingAfterYWasPreparedGivesItsCode) {
    EXPECT_EQ(zy::NOTIFY_MEASURE_DONE, Measure().back());
    zy::PlaneBlock& xyz = engine->Result();
    std::fill(xyz.planes, xyz.planes + 3 * zy::PlaneBlock::kSlotValues, -7.0f);
    g_instrument.heldRead = 5;
    g_instrument.holdMs = 200;
    g_instrument.fails = true;
    const std::vector<std::int64_t> events = Measure();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(zy::NOTIFY_MEASURE_FILTER, events[events.size() - 2]);
    EXPECT_EQ(zy::NOTIFY_MEASURE_ERROR, events.back());
    EXPECT_EQ(0, std::count(events.begin(), events.end(), zy::NOTIFY_MEASURE_COMPUTING));
    EXPECT_EQ(zy::ERR_DEVICE_FRAME, engine->PollMeasurement());
    std::vector<float> none(3 * zy::XyzPlaneValues);
    EXPECT_EQ(zy::ERR_NO_DATA, engine->GetXyzData(none.data()));
    EXPECT_NE(-7.0f, xyz.Plane(1)[500 * 1000 + 500]) << "Y was not prepared ahead";
    for (int p : {0, 2})
        EXPECT_TRUE(std::all_of(xyz.Plane(p), xyz.Plane(p) + 1000 * 1000, [](float v) { return v == -7.0f; }))
            << "plane " << p;

    g_instrument.heldRead = 0;
    EXPECT_EQ(zy::NOTIFY_MEASURE_DONE, Measure().back());
    EXPECT_TRUE(Result() == Chain());
}

// A stop while X's frame is read, after Y's frames are in: stopped without computing, and the
// next measurement is whole.
TEST_F(MeasurementPipeline, StopAfterYsFramesEndsStopped) {
    g_instrument.heldRead = 3;
    g_instrument.holdMs = 300;
    g_instrument.reads = 0;
    ASSERT_EQ(zy::RESULT_OK, engine->StartMeasurement());
    while (g_instrument.reads.load() < 3)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(zy::RESULT_OK, engine->StopMeasurement());
    const std::vector<std::int64_t> events = Finish();
    EXPECT_EQ(0, std::count(events.begin(), events.end(), zy::NOTIFY_MEASURE_COMPUTING));
    EXPECT_EQ(zy::POLL_STOPPED, engine->PollMeasurement());

    g_instrument.heldRead = 0;
    EXPECT_EQ(zy::NOTIFY_MEASURE_DONE, Measure().back());
    EXPECT_TRUE(Result() == Chain());
}

// A multi-exposure measurement (each pass with Y prepared ahead) gives the bits of the chain run
// for each row of its plan, stored and combined.
TEST_F(MeasurementPipeline, MultiExposureIsTheChainOfEachRowCombined) {
    InstrumentCondition& c = condition.Condition();
    c.exposureMode = 2;
    // A window without saturated pixels, where the level suits the start row.
    c.areaLeft = c.areaTop = 0;
    c.areaRight = c.areaBottom = 9;
    const std::int16_t start = c.exposureRow;
    EXPECT_EQ(zy::NOTIFY_MEASURE_DONE, Measure().back());
    ASSERT_EQ(start, c.exposureRow);
    const std::vector<float> measured = Result();

    zy::MultiExposurePlan plan{};
    plan.startRow = start;
    plan.Build(condition.ModelVariant(), c.lens);
    ASSERT_GT(plan.count, 1);
    zy::CorrectionDriver driver(*manager, 3);
    auto block = std::make_unique<zy::PlaneBlock>();
    InstrumentCondition pass = c;
    for (int n = 0; n < plan.count; ++n) {
        pass.exposureRow = plan.rows[n];
        ASSERT_EQ(zy::RESULT_OK, driver.Run(g_instrument.frames.data(), pass, condition.Table()[plan.rows[n]],
                                            25.0f, *block));
        driver.Correction().StoreExposureFlags(n);
        driver.Correction().StoreExposurePlanes(n, *block, pass.singleFilter, pass.filterPair);
    }
    driver.Correction().CombineExposures(*block, plan.count);
    std::vector<float> expected(3 * zy::XyzPlaneValues);
    for (int p = 0; p < 3; ++p)
        std::copy_n(block->Plane(p), zy::XyzPlaneValues, expected.data() + p * zy::XyzPlaneValues);
    EXPECT_TRUE(measured == expected);
}

// What the benchmarks' instrument that costs nothing per read relies on: a five-frame measurement
// leaves its frames as the instrument handed them over (the chain only reads them), so a second
// measurement finds every frame in place. A single filter's copies do write into the frames.
TEST_F(MeasurementPipeline, FiveFrameMeasurementsLeaveTheirFramesAsHandedOver) {
    g_instrument.handOver = zy::test::InstantInstrument::HandOver::CheckedInPlace;
    g_instrument.ForgetPlaces();
    g_instrument.copies = g_instrument.overwritten = 0;
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(zy::NOTIFY_MEASURE_DONE, Measure().back());
        EXPECT_EQ(5, g_instrument.copies);
        EXPECT_EQ(0, g_instrument.overwritten);
        EXPECT_TRUE(g_instrument.FramesInPlace());
        EXPECT_TRUE(Result() == Chain());
    }

    condition.Condition().singleFilter = 1;
    condition.Condition().filterPair = 1;
    EXPECT_EQ(zy::NOTIFY_MEASURE_DONE, Measure().back());
    EXPECT_FALSE(g_instrument.FramesInPlace());
    condition.Condition().singleFilter = 0;
    EXPECT_EQ(zy::NOTIFY_MEASURE_DONE, Measure().back());
    EXPECT_EQ(3, g_instrument.overwritten); // Y's copies over the frames of X, Z and their dark
    EXPECT_TRUE(g_instrument.FramesInPlace());
    EXPECT_TRUE(Result() == Chain());
}
