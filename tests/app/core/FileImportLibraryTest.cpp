/*
 * Drives one FileImportLibrary object in three situations: a folder without the library, a library
 * that has only some entry points, and the complete one. In the first two the calls without an
 * entry point must answer with neutral values and, with few exceptions, leave the caller's
 * arguments alone. In the third a generated measurement is processed first, and the getters and
 * the two Change calls are then checked against what that measurement held.
 */
#include "app/core/FileImportLibrary.h"
#include "app/core/EvaluationCondition.h"
#include "app/core/MeasureCondition.h"
#include "file_import/LegacyFixtures.h"
#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>

using namespace zy;
using namespace zy::fixtures;

namespace {

// Floats in one plane of 980 * 980 = 960,400 values. The tests hand the library room for three
// planes, 2,881,200 floats, even for the measurement of size 196.
constexpr std::size_t kSlot = 980 * 980;

// Builds a list with BuildMcl and drops its first 12 bytes, because ProcessLegacyProjectFile takes
// the entries alone. The string is also an output, so callers keep it in a variable of their own.
std::string EntryList(const std::vector<std::string>& entries) {
    const Bytes mcl = BuildMcl(entries);
    return std::string(mcl.begin() + 12, mcl.end());
}

TEST(FileImportLibrary, WithoutTheLibraryEveryCallIsNeutral) {
    TempFolder empty;
    FileImportLibrary library;
    EXPECT_EQ(FileImportLibrary::NotLoaded, library.LoadFrom(empty.Path()));
    std::string list = EntryList({"a.mcp"});
    std::vector<float> xyz(3 * kSlot, 1.0f);
    std::u16string name = u"kept";
    EXPECT_EQ(0, library.ProcessLegacyProjectFile(list, empty.Path(), xyz.data(), name));
    // The list is only used up on success; here the entry must still be there, while the complete
    // library leaves the string empty.
    EXPECT_EQ("a.mcp", list);
    EXPECT_EQ(u"kept", name);
    EXPECT_EQ(0, library.GetCalibrationType());
    EXPECT_EQ(u"", library.GetLegacyImportDate());
    EXPECT_EQ(u"", library.GetLegacyShutterSpeed());
    EXPECT_EQ(0, library.CheckResolution());
    EvaluationCondition evaluation;
    // No range was added before this write: a default EvaluationCondition already holds one.
    evaluation.rangeDef.ranges[0].left = 5;
    library.ChangeEvaluationCondition(evaluation);
    EXPECT_EQ(5, evaluation.rangeDef.ranges[0].left);
    MeasureCondition measure;
    const MeasureCondition before = measure;
    float value = 3.0f;
    library.ChangeMeasurementCondition(measure, value);
    EXPECT_EQ(before, measure);
    // Unlike the other arguments, this one is not kept: 3.0 is set to 0.0 when there is no library
    // to supply a value.
    EXPECT_EQ(0.0f, value);
    std::int32_t size = 7;
    // Failure is -1 here, not 0 as in the calls above, and the size argument keeps its 7.
    EXPECT_EQ(-1, library.ImportCsvPlane(empty / "a_X.csv", xyz.data(), u"U", u"O", u"E", size));
    EXPECT_EQ(7, size);
    LegacyMctValues mct{1, 2, 3.0f};
    EXPECT_EQ(0, library.ReadLegacyMctValues(empty.Path(), mct));
    EXPECT_EQ(1, mct.settingOn);
    EXPECT_EQ(3.0f, mct.settingValue);
}

// Loading succeeds although entry points are absent, and each absent one falls back by itself: the
// calibration type 3 and the resolution 490 come from the library, the rest are neutral answers.
TEST(FileImportLibrary, MissingEntryPointsAreNeutralOneByOne) {
    FileImportLibrary library;
    ASSERT_EQ(FileImportLibrary::Loaded, library.LoadFrom(zy::platform::ProgramFolder() / "partial-import"));
    EXPECT_EQ(3, library.GetCalibrationType());
    EXPECT_EQ(490, library.CheckResolution());
    EXPECT_EQ(u"", library.GetLegacyImportDate());
    std::string list = "a.mcp";
    std::u16string name;
    // The null plane buffer is acceptable because no entry point is there to fill it.
    EXPECT_EQ(0, library.ProcessLegacyProjectFile(list, "/", nullptr, name));
    EXPECT_EQ("a.mcp", list);
    LegacyMctValues mct{1, 2, 3.0f};
    EXPECT_EQ(0, library.ReadLegacyMctValues("/", mct));
    EXPECT_EQ(2, mct.settingPlane);
    std::int32_t size = 5;
    EXPECT_EQ(-1, library.ImportCsvPlane("/x.csv", nullptr, u"", u"", u"", size));
    EvaluationCondition evaluation;
    EXPECT_FALSE(library.ChangeEvaluationCondition(evaluation));
}

TEST(FileImportLibrary, OlderMeasurementIntoTheProgramsRecords) {
    FileImportLibrary library;
    ASSERT_EQ(FileImportLibrary::Loaded, library.Load());
    TempFolder folder;
    McpSpec spec;
    spec.dataName = "Panel";
    spec.measurement.lensNameWide = u"広角";
    spec.measurement.userCalibFlag = 1;
    AreaSpec area;
    area.areaLeft = 10;
    area.areaTop = 20;
    area.areaRight = 150;
    area.areaBottom = 160;
    area.rangeLeft = 15;
    area.rangeTop = 30;
    area.rangeRight = 140;
    area.rangeBottom = 150;
    SpotSpec spot;
    spot.rectangleFlag = 1;
    spot.corners = {20.0, 40.0, 60.0, 80.0};
    // Kind 4 must come out as calibration switched on with type 1.
    spot.userCalibKind = 4;
    // Fills eight triples with their own positions, so that triple t holds 3t, 3t + 1 and 3t + 2
    // and each converted value shows where it came from.
    for (int i = 0; i < 24; ++i)
        spot.userCalibValues[i] = i;
    area.spots = {spot};
    spec.areas = {area};
    // The files are called M but the data is called Panel; the name returned below has to follow
    // the data name.
    WriteMeasurement(folder.Path(), "M", spec, 196, 0.0f);
    std::string list = EntryList({"M.mcp"});
    std::vector<float> xyz(3 * kSlot);
    std::u16string name;
    ASSERT_EQ(1, library.ProcessLegacyProjectFile(list, folder.Path(), xyz.data(), name));
    EXPECT_EQ(u"Panel.dzy", name);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(3, library.GetCalibrationType());
    EXPECT_EQ(u"1/60", library.GetLegacyShutterSpeed());
    EXPECT_EQ(196, library.CheckResolution());

    EvaluationCondition evaluation;
    // A second range and a second settings entry are added so that the conversion has to shrink
    // both lists to the single area of the measurement, not just overwrite the first element.
    evaluation.rangeDef.ranges.push_back({1, 1, 5, 5});
    evaluation.rangeDef.rangeCount = 2;
    evaluation.advancedSettings.resize(2);
    library.ChangeEvaluationCondition(evaluation);
    EXPECT_EQ(1, evaluation.rangeDef.rangeCount);
    ASSERT_EQ(1u, evaluation.rangeDef.ranges.size());
    EXPECT_EQ(15, evaluation.rangeDef.ranges[0].left);
    EXPECT_EQ(150, evaluation.rangeDef.ranges[0].bottom);
    EXPECT_EQ(10, evaluation.rangeDef.autoArea.left);
    EXPECT_EQ(160, evaluation.rangeDef.autoArea.bottom);
    EXPECT_EQ(1, evaluation.spotLayout.spotCount);
    ASSERT_EQ(1u, evaluation.spotLayout.spots.size());
    const tagSpotData_define& s = evaluation.spotLayout.spots[0];
    EXPECT_EQ(tagSpotData_define::Rectangle, s.shape);
    ASSERT_EQ(2, s.vertexCount);
    // Corners are shifted by the range's offset within the area, 15 - 10 = 5 across and 30 - 20 =
    // 10 down: 20 becomes 15, 40 becomes 30 and 60 becomes 55.
    EXPECT_EQ(15.0f, s.vertices[0].x);
    EXPECT_EQ(30.0f, s.vertices[0].y);
    EXPECT_EQ(55.0f, s.vertices[1].x);
    ASSERT_EQ(1u, evaluation.advancedSettings.size());
    ASSERT_EQ(1u, evaluation.advancedSettings[0].spots.size());
    const auto& r = evaluation.advancedSettings[0].spots[0];
    EXPECT_EQ(1, r.userCalibrationOn);
    EXPECT_EQ(1, r.userCalib.type);
    EXPECT_EQ(0.0f, r.thresholdPercent);
    // Stored triple 1 (3, 4, 5) becomes the record's first: the white measured triple.
    EXPECT_EQ(3.0, r.userCalib.white.measured.lv);
    EXPECT_EQ(0.0, r.userCalib.white.reference.lv);
    // The pairs are exchanged to the end: the last one, stored triples 6 and 7, gives blue its
    // measured values from triple 7, which starts at 3 * 7 = 21.
    EXPECT_EQ(21.0, r.userCalib.blue.measured.lv);

    MeasureCondition measure;
    // Version and rotation are set beforehand because the conversion must leave them as they are
    // while it replaces the other fields checked below.
    measure.version = 17;
    measure.rotation = 2;
    float value = 0.0f;
    library.ChangeMeasurementCondition(measure, value);
    EXPECT_EQ(1, measure.lens);
    EXPECT_EQ(2, measure.focusIndex);
    EXPECT_EQ(1, measure.exposureMode);
    EXPECT_EQ(50.0, measure.syncFrequency);
    EXPECT_EQ(7, measure.accumulation);
    EXPECT_EQ(20, measure.areaLeft);
    EXPECT_EQ(400, measure.areaBottom);
    EXPECT_EQ(1, measure.correctionMode);
    EXPECT_EQ(1, measure.filterPair);
    EXPECT_EQ(1, measure.userCalibration);
    EXPECT_EQ(17, measure.version);
    EXPECT_EQ(2, measure.rotation);
    EXPECT_EQ(42.5f, value);
}

} // namespace
