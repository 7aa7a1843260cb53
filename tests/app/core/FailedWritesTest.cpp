// Every command of the data model that writes a data file, made to fail: the files keep their bytes,
// the data in memory and the list stay as they were, and the next save writes nothing of the failed
// command.
#include "DataTestSupport.h"
#include "RecordingFrameMediator.h"

#include "app/core/CZy2DProject.h"
#include "app/core/DataManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace zy;
using datatest::TempFolder;
namespace fs = std::filesystem;

namespace {

// Stored at 980, so that opening a file rewrites nothing.
void WriteData(const std::string& path, const std::u16string& name, float base, int dataSize) {
    // The first value of each plane is base, base + 1 and base + 2, which tells the files apart
    // once they are loaded. The planes are filled for 980 whatever dataSize says, since that
    // argument only sets the stored setting.
    DataRecord record;
    datatest::FillPacked(record, 980);
    for (int p = 0; p < 3; ++p)
        record.Plane(p)[0] = base + float(p);
    record.dataName = name;
    record.dataSettings.dataSize = std::int16_t(dataSize);
    record.evaluationCondition.rangeDef.ranges = {{0, 0, 979, 979}};
    record.evaluationCondition.rangeDef.rangeCount = 1;
    datatest::WriteRecord(path, record);
}

// Removes write permission for everybody through the mode bits, which POSIX systems do not enforce
// for the superuser.
void MakeReadOnly(const std::string& path) {
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// A project folder with two data files, the first one open.
struct TwoData {
    TwoData() : project(CZy2DProject::Services{}) {
        project.SetFrameMediator(&frame);
        setenv("LC_TIME", "C", 1);
        // Collects one name per reported system error, so that a test can count the reports. The
        // callback holds this object's address, so a TwoData must stay where it was built.
        manager().SetSystemErrorReport([this](const std::string& path, const std::error_code&) {
            told.push_back(fs::path(path).filename().string());
        });
        WriteData(a, u"first", 100.0f, 980);
        WriteData(b, u"second", 200.0f, 980);
        // The catalog is filled after both files are written, so it holds two entries. The bytes
        // to compare with are taken only after A is open, so they show what a later command
        // changes.
        manager().FillCatalogFromFolder(folder.Path().string());
        EXPECT_EQ(1, manager().OpenData(a));
        aBytes = datatest::ReadAll(a);
        bBytes = datatest::ReadAll(b);
    }
    DataManager& manager() { return *project.GetDataManager(); }
    // Looks up the current data at each call, so it stays right after a command replaces it. It
    // needs an open data, as the pointer is not checked.
    DataFile& current() { return *manager().GetCurrentDataFile(); }

    // Declared before project so that it is destroyed after it, because project is given its
    // address. Likewise folder has to come before a and b, which are built from it.
    RecordingFrameMediator frame;
    CZy2DProject project;
    TempFolder folder;
    const std::string a = folder.File("A.dzy");
    const std::string b = folder.File("B.dzy");
    std::vector<std::byte> aBytes, bBytes;
    std::vector<std::string> told;
};

// Three planes in one block, the form in which the create commands take their values through a
// bare pointer.
std::vector<float> Planes(float value) {
    return std::vector<float>(3 * DataRecord::kPlaneValues, value);
}

TEST(FailedWrites, AFailedWriteLeavesEveryFileAndTheDataInMemoryAsTheyWere) {
    TempFolder scratch;
    const std::vector<float> measured = Planes(7.0f);
    MeasureCondition condition;
    EvaluationCondition evaluation;
    DataSettingsRecord settings;
    settings.dataSize = 196;
    const std::string lockedNew = scratch.File("New.dzy");
    // The folder "gone" is never made, so the write cannot succeed, and the commands must not
    // create it either.
    const std::string goneFolder = scratch.File("gone/New.dzy");

    struct Case {
        const char* command;
        std::function<void(TwoData&)> fault; // makes the write fail
        std::function<void(TwoData&)> run;
        int toldWrites; // boxes of the system's error (a re-evaluation's caller tells its files at once)
    };
    const std::vector<Case> cases = {
        {"measurement into a folder that is gone", [](TwoData&) {},
         [&](TwoData& t) {
             EXPECT_EQ(-1, t.manager().CreateMeasurementData(measured.data(), u"measured", goneFolder,
                                                             &settings, &condition, &evaluation));
         },
         1},
        {"measurement over a read-only file",
         [&](TwoData&) {
             // Written anew for each case that needs it, since the loop removes the file at the
             // end of every pass.
             WriteData(lockedNew, u"locked", 300.0f, 980);
             MakeReadOnly(lockedNew);
         },
         [&](TwoData& t) {
             EXPECT_EQ(-1, t.manager().CreateMeasurementData(measured.data(), u"measured", lockedNew,
                                                             &settings, &condition, &evaluation));
         },
         1},
        {"CSV data into a folder that is gone", [](TwoData&) {},
         [&](TwoData& t) {
             DataManager::ImportedData data;
             data.dataName = u"csv";
             data.path = goneFolder;
             data.xyz = measured.data();
             data.kind = static_cast<std::int16_t>(DataKind::CsvImport);
             data.size = 196;
             EXPECT_EQ(-1, t.manager().CreateImportedData(data));
         },
         1},
        {"older data over a read-only file",
         [&](TwoData&) {
             WriteData(lockedNew, u"locked", 300.0f, 980);
             MakeReadOnly(lockedNew);
         },
         [&](TwoData& t) {
             DataManager::ImportedData data;
             data.dataName = u"older";
             data.path = lockedNew;
             data.xyz = measured.data();
             EXPECT_EQ(-1, t.manager().CreateImportedData(data));
         },
         1},
        {"data settings of a read-only current data", [](TwoData& t) { MakeReadOnly(t.a); },
         [](TwoData& t) {
             // as the dialog leaves the data: edited in place
             t.current().dataSettings.dataSize = 196;
             std::vector<int> sizes;
             const std::vector<std::string> paths{t.a};
             t.manager().ApplyDataSettings(&paths, &sizes, 980);
             EXPECT_EQ(std::vector<std::string>{t.a}, t.manager().ReevaluationFailures());
         },
         0},
        {"data settings of two data, the current one read-only", [](TwoData& t) { MakeReadOnly(t.a); },
         [](TwoData& t) {
             t.current().dataSettings.dataSize = 490;
             std::vector<int> sizes;
             const std::vector<std::string> paths{t.a, t.b};
             t.manager().ApplyDataSettings(&paths, &sizes, 980);
             EXPECT_EQ(std::vector<std::string>{t.a}, t.manager().ReevaluationFailures());
             // the other file took what the user chose
             DataFile other;
             // Read into a separate DataFile, so that B's stored setting can be checked without
             // making it the current data.
             ASSERT_EQ(1, other.Load(t.b));
             EXPECT_EQ(490, other.dataSettings.dataSize);
             // B was meant to change here, so its new bytes become the ones the common checks
             // below compare with.
             t.bBytes = datatest::ReadAll(t.b);
         },
         0},
        {"evaluation condition of a read-only current data", [](TwoData& t) { MakeReadOnly(t.a); },
         [](TwoData& t) {
             // Edited in place like the data size above, so after the failed write the rows must
             // again match those in the file.
             t.current().evaluationCondition.spotLayout.rows = 7;
             const std::vector<std::string> paths{t.a};
             t.manager().ApplyEvaluationCondition(&paths);
             EXPECT_EQ(std::vector<std::string>{t.a}, t.manager().ReevaluationFailures());
         },
         0},
        {"rename of a read-only current data", [](TwoData& t) { MakeReadOnly(t.a); },
         [](TwoData& t) { t.manager().SetDataName(t.a, u"renamed"); }, 1},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Every case gets its own folder, project and open data, so nothing left by one failure
        // can reach the next.
        TwoData t;
        c.fault(t);
        // Empty when the case has no locked file, which also skips the comparison further down.
        const std::vector<std::byte> lockedBytes =
            fs::exists(lockedNew) ? datatest::ReadAll(lockedNew) : std::vector<std::byte>{};
        c.run(t);
        EXPECT_EQ(std::size_t(c.toldWrites), t.told.size());
        // This checks only the refusals that are there, and an empty list passes. That a
        // re-evaluation did name its file is checked inside the case itself.
        for (const RefusedFile& refused : t.manager().ReevaluationRefusals()) {
            EXPECT_EQ(FileRefusal::Reason::System, refused.refusal.reason) << refused.path;
            EXPECT_EQ(std::errc::permission_denied, refused.refusal.error) << refused.path;
        }
        // files
        EXPECT_EQ(t.aBytes, datatest::ReadAll(t.a));
        EXPECT_EQ(t.bBytes, datatest::ReadAll(t.b));
        EXPECT_FALSE(fs::exists(goneFolder));
        if (!lockedBytes.empty()) EXPECT_EQ(lockedBytes, datatest::ReadAll(lockedNew));
        // memory: the list, the current entry and the current data as the file holds them
        EXPECT_EQ(2u, t.manager().GetCatalog()->Count());
        EXPECT_EQ(t.a, t.manager().GetCurrentDataPath());
        ASSERT_NE(nullptr, t.manager().GetCurrentDataFile());
        // The list entry and the manager must point to the same object; equal contents in two
        // objects would let later edits drift apart.
        EXPECT_EQ(&t.current(), t.manager().GetCurrentData()->dataFile);
        EXPECT_EQ(u"first", t.current().dataName);
        EXPECT_EQ(100.0f, t.current().Plane(0)[0]);
        EXPECT_EQ(980, t.current().dataSettings.dataSize);
        DataFile stored;
        // A is loaded afresh to learn the rows it holds, so the check does not depend on the
        // default number.
        ASSERT_EQ(1, stored.Load(t.a));
        EXPECT_EQ(stored.evaluationCondition.spotLayout.rows,
                  t.current().evaluationCondition.spotLayout.rows);
        EXPECT_EQ(static_cast<std::int16_t>(DataKind::Measured), t.current().kind);

        // The next command that saves the current data writes what its file held.
        if (fs::exists(lockedNew)) fs::permissions(lockedNew, fs::perms::owner_all);
        // Write permission has to be back before the save. With the file still locked, unchanged
        // bytes would say nothing about what the save tried to write.
        fs::permissions(t.a, fs::perms::owner_read | fs::perms::owner_write);
        t.manager().SaveCurrentData();
        // Any change left over from the failed command, such as the size 196 or the new name,
        // would now be stored and show as different bytes.
        EXPECT_EQ(t.aBytes, datatest::ReadAll(t.a));
        fs::remove(lockedNew);
    }
}

// A new data that is written becomes the current one; the data current before stays in its file.
TEST(FailedWrites, NewDataThatIsWrittenBecomesCurrentAndTheOldOneIsLeftInItsFile) {
    TwoData t;
    DataManager& manager = t.manager();
    const std::vector<float> measured = Planes(7.0f);
    const std::string path = t.folder.File("C.dzy");
    // Settings, condition and evaluation may all be null; the data is still created and an index
    // of 0 or more returned.
    const std::int32_t index =
        manager.CreateMeasurementData(measured.data(), u"measured", path, nullptr, nullptr, nullptr);
    ASSERT_GE(index, 0);
    EXPECT_EQ(path, manager.GetCurrentDataPath());
    EXPECT_EQ(u"measured", t.current().dataName);
    EXPECT_EQ(&t.current(), manager.GetCurrentData()->dataFile);
    // This save must go to C, the new current data. If the manager still held the old path, A
    // would receive the measured values.
    manager.SaveCurrentData();
    EXPECT_EQ(t.aBytes, datatest::ReadAll(t.a));
    // Opening A again has to replace the measured data in memory: its first value is 100, not the
    // 7 that fills the new planes.
    ASSERT_EQ(1, manager.OpenData(t.a));
    EXPECT_EQ(u"first", t.current().dataName);
    EXPECT_EQ(100.0f, t.current().Plane(0)[0]);
}

} // namespace
