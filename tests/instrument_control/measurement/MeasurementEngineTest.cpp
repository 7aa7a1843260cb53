/*
 * Loads saved measurement files into a MeasurementEngine and checks that GetXyzData returns their
 * planes bit for bit. One engine goes through the whole sequence: no data yet, a full file,
 * several refused loads, then a smaller file. The order matters, because each later step is
 * compared with the values that the full file left behind.
 */
#include "instrument_control/measurement/MeasurementEngine.h"

#include "TestFolder.h"
#include "instrument_control/calibration/CalibrationDataManager.h"
#include "instrument_control/condition/ConditionRecord.h"
#include "shared/ImageGeometry.h"
#include "shared/ResultCodes.h"
#include "shared/archive/Archive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

std::vector<std::byte> SavedFile(int n, float base) {
    zy::Archive a = zy::Archive::ForStoring();
    a.WriteInt32(1);
    a.WriteInt16(0);
    a.WriteString(u"");
    for (int i = 0; i < 6; ++i)
        a.WriteInt16(1);
    a.WriteInt16(static_cast<std::int16_t>(n));
    for (int i = 0; i < 3 * n * n; ++i)
        a.WriteFloat(base + static_cast<float>(i % 1000) * 0.001f);
    return a.Bytes();
}

// The engine is built from the members above it, so it has to be declared last: they exist before
// it and are destroyed after it.
struct Engine {
    std::unique_ptr<zy::CalibrationDataManager> manager = std::make_unique<zy::CalibrationDataManager>();
    zy::ConditionRecord condition;
    zy::EngineStates states;
    zy::InstrumentNotifier notifier;
    zy::MeasurementEngine engine{*manager, condition, states, notifier};
};

} // namespace

TEST(MeasurementEngine, LoadedFileIsTheResultBitForBit) {
    TestFolder folder;
    Engine e;
    std::vector<float> out(3 * zy::XyzPlaneValues, -5.0f);
    EXPECT_EQ(zy::ERR_NO_DATA, e.engine.GetXyzData(out.data()));

    const auto bytes = SavedFile(980, 1.0f);
    TestFolder::WriteBytes(folder.Path() / "a.dzy", bytes.data(), bytes.size());
    ASSERT_EQ(1, e.engine.LoadDataFile((folder.Path() / "a.dzy").c_str()));
    EXPECT_EQ(10, e.states.measurementState.load());
    ASSERT_EQ(1, e.engine.GetXyzData(out.data()));
    // SavedFile writes nothing after the planes, so they are the last XyzDataBytes bytes of the
    // file.
    const std::size_t header = bytes.size() - 3 * zy::XyzDataBytes / 3;
    EXPECT_EQ(0, std::memcmp(out.data(), bytes.data() + header, zy::XyzDataBytes));

    // A damaged file, a missing one and a resource id are refused; the loaded result stays.
    auto damaged = SavedFile(980, 7.0f);
    // One missing byte leaves the last float incomplete. The base of 7 differs from the loaded
    // file's 1, so even a partial copy would show.
    damaged.resize(damaged.size() - 1);
    TestFolder::WriteBytes(folder.Path() / "b.dzy", damaged.data(), damaged.size());
    EXPECT_EQ(0, e.engine.LoadDataFile((folder.Path() / "b.dzy").c_str()));
    EXPECT_EQ(0, e.engine.LoadDataFile((folder.Path() / "none.dzy").c_str()));
    // The pointer is just the number 101, so it must be refused before anything reads it as text.
    EXPECT_EQ(0, e.engine.LoadDataFile(reinterpret_cast<const char*>(std::uintptr_t{101})));
    std::vector<float> again(3 * zy::XyzPlaneValues);
    ASSERT_EQ(1, e.engine.GetXyzData(again.data()));
    EXPECT_EQ(out, again);

    // A 490 file fills the start of each plane; the rest keeps the earlier file's values.
    const auto half = SavedFile(490, 3.0f);
    TestFolder::WriteBytes(folder.Path() / "c.dzy", half.data(), half.size());
    ASSERT_EQ(1, e.engine.LoadDataFile((folder.Path() / "c.dzy").c_str()));
    ASSERT_EQ(1, e.engine.GetXyzData(again.data()));
    EXPECT_EQ(3.0f, again[0]);
    EXPECT_EQ(out[490 * 490], again[490 * 490]);
    // The second plane begins at file value 490 * 490 = 240,100, whose remainder 100 gives about
    // 3.1, yet it lands a full XyzPlaneValues into the result.
    EXPECT_EQ(3.0f + static_cast<float>(490 * 490 % 1000) * 0.001f, again[zy::XyzPlaneValues]);
}
