/*
 * Loads and saves the application settings through a wxFileConfig and checks the resulting fields
 * and folders. The fixture sets up a scratch documents folder and an environment whose callback
 * collects the folders that could not be made; a test seeds config keys, calls Load and compares.
 * Save writes into the same config, so a second settings object loaded from it shows what was
 * stored. The file tests add the disk step around this: load the SettingsFile, hand its Config()
 * to the settings, then save the file and look at the error code.
 */
#include "app/core/ApplicationSettings.h"
#include "app/core/SettingsFile.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folder name joins the process id and the test name, so tests that run in parallel processes
// do not share files.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root =
            fs::temp_directory_path() / ("zy_settings_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers of an earlier run would otherwise pass for folders that Load created.
        fs::remove_all(m_root);
        // The bin folder is not made here: the tests compare path strings built on it and open
        // nothing there.
        fs::create_directories(m_root / "Documents");
        m_env.documents = m_root / "Documents";
        m_env.programFolder = m_root / "bin";
        // The callback captures the fixture, so the environment must not be used after the test
        // object is gone.
        m_env.reportFolderFailure = [this](const std::string& folder) { m_failures.push_back(folder); };
    }
    // Write permission is given back first, because entries of a folder without it cannot be
    // removed.
    void TearDown() override {
        ::chmod((m_root / "Documents").c_str(), 0755);
        fs::remove_all(m_root);
    }
    std::string Docs(const char* tail) const { return (m_root / "Documents" / tail).string(); }

    fs::path m_root;
    zy::SettingsEnvironment m_env;
    std::vector<std::string> m_failures;
    // Style 0 selects neither a local nor a global file, so the config lives in memory and no user
    // settings leak in.
    wxFileConfig m_config{wxEmptyString, wxEmptyString, wxEmptyString, wxEmptyString, 0};
};

// With no Location key in the config, Load takes this for the first run and sets FirstRun to 1.
TEST_F(SettingsTest, FirstRunFillsDefaultsAndCreatesTheFiveFolders) {
    zy::ApplicationSettings s;
    s.Load(m_config, m_env);
    EXPECT_EQ(1, s.FirstRun);
    EXPECT_EQ(Docs("TOLVIRA NEMSKO/ZY-Q41w/Project"), s.Location);
    EXPECT_EQ(Docs("TOLVIRA NEMSKO/ZY-Q41w/CalibrationData"), s.CalibDataPath);
    EXPECT_EQ(Docs("TOLVIRA NEMSKO/ZY-Q41w/MeasurementCond"), s.MeasureCondPath);
    EXPECT_EQ(Docs("TOLVIRA NEMSKO/ZY-Q41w/EvaluationCond"), s.EvalCondPath);
    EXPECT_EQ(Docs("TOLVIRA NEMSKO/ZY-Q41w/UserCalibration"), s.UserCalibPath);
    for (const std::string* f :
         {&s.Location, &s.CalibDataPath, &s.MeasureCondPath, &s.EvalCondPath, &s.UserCalibPath})
        EXPECT_TRUE(fs::is_directory(*f)) << *f;
    // The mura folder is the exception among the paths: it gets a default, but nothing is made on
    // disk.
    EXPECT_EQ(Docs("TOLVIRA NEMSKO/ZY-Mura"), s.MuraPath);
    EXPECT_FALSE(fs::exists(s.MuraPath));
    EXPECT_EQ(1, s.ShowOnStartup);
    EXPECT_EQ(1, s.Brightness);
    EXPECT_EQ(0, s.Scale);
    EXPECT_EQ(1, s.ScaleUnit);
    EXPECT_EQ(30, s.MaintenanceInterval);
    EXPECT_EQ(1, s.CreateFolder);
    EXPECT_EQ((m_root / "bin/Manual(ZY-7700).pdf").string(), s.HardwareManual);
    EXPECT_EQ((m_root / "bin/Manual(ZY-Q41w).pdf").string(), s.SoftwareManual);
    EXPECT_EQ(zy::DataOutputSettings{}, s.DataOutput);
    // Just the width is fixed here, as the difference of right and left; the position may differ.
    EXPECT_EQ(200, s.DataListLayout.right - s.DataListLayout.left);
    EXPECT_EQ(-1, s.DockStateId);
    EXPECT_TRUE(m_failures.empty());
}

// The second object starts fresh, so a value that matches must have travelled through the config.
// FirstRun turns 0 because the first Save stored a Location.
TEST_F(SettingsTest, SaveThenLoadKeepsEveryValue) {
    zy::ApplicationSettings s;
    s.Load(m_config, m_env);
    s.ProjectName = "not stored";
    s.Scale = -3; // int16 values travel sign-extended
    s.NoticeInterval = -1;
    s.NotifyYear = 2027;
    s.DeviceCount = 4;
    s.DataOutput.decimals[14] = 5;
    // An empty text has to stay distinct from a missing key, which would bring back the default
    // "Over".
    s.DataOutput.overText = "";
    // Two and three byte scripts are at stake: a dash and a CJK character must survive the way
    // through wxString as UTF-8.
    s.DataOutput.errorText = "Fehler \xE2\x80\x93 \xE6\xB8\xAC";
    s.DockStateId = 7;
    s.DockState = "layout2|name=DataList;state=1|";
    s.DockStateDpi = 144;
    s.DataListLayout = {32822, 0, 250, 0, 300, "name=DataList"};
    s.Save(m_config);

    zy::ApplicationSettings back;
    back.Load(m_config, m_env);
    EXPECT_EQ(0, back.FirstRun);
    EXPECT_EQ("", back.ProjectName);
    EXPECT_EQ(-3, back.Scale);
    EXPECT_EQ(-1, back.NoticeInterval);
    EXPECT_EQ(2027, back.NotifyYear);
    EXPECT_EQ(4, back.DeviceCount);
    EXPECT_EQ(s.DataOutput, back.DataOutput); // the empty "Over" stays empty
    EXPECT_EQ(7, back.DockStateId);
    EXPECT_EQ(s.DockState, back.DockState);
    EXPECT_EQ(144, back.DockStateDpi);
    EXPECT_EQ(s.DataListLayout, back.DataListLayout);
    EXPECT_EQ(s.Location, back.Location);
    EXPECT_EQ(s.SoftwareManual, back.SoftwareManual);
}

// Storing a Location keeps Load out of the first-run branch, so the defaults seen here are those
// of single missing keys.
TEST_F(SettingsTest, StoredValuesAreReadAsLow16BitsAndMissingOnesTakeDefaults) {
    m_config.Write("/AppSetting/Location", wxString::FromUTF8(Docs("p")));
    m_config.Write("/AppSetting/Scale", 0x12345L); // low 16 bits: 0x2345
    // 65535 is 0xFFFF; read as a signed 16-bit value it becomes -1 in decimals[0].
    m_config.Write("/AppSetting/DataOutputX", 65535L);
    zy::ApplicationSettings s;
    s.Load(m_config, m_env);
    EXPECT_EQ(0, s.FirstRun);
    EXPECT_EQ(0x2345, s.Scale);
    EXPECT_EQ(-1, s.DataOutput.decimals[0]);
    EXPECT_EQ(4, s.DataOutput.decimals[4]);
    EXPECT_EQ("Under", s.DataOutput.underText);
    EXPECT_EQ(30, s.MaintenanceInterval);
    EXPECT_EQ(1, s.CreateFolder);
    // This default depends on the branch: a missing key gives 0 here, while the first run sets 1.
    EXPECT_EQ(0, s.ShowOnStartup);
    EXPECT_TRUE(fs::is_directory(Docs("p"))); // a stored folder that is missing is created
}

// Without a Location even values that are stored, such as the 9 and the "U", give way to the
// defaults.
TEST_F(SettingsTest, EmptyLocationResetsEveryFolderAndTheOutputSettings) {
    m_config.Write("/AppSetting/CalibDataPath", wxString::FromUTF8(Docs("mine/calib")));
    m_config.Write("/AppSetting/MuraPath", wxString::FromUTF8(Docs("gone/mura")));
    m_config.Write("/AppSetting/DataOutputY", 9L);
    m_config.Write("/AppSetting/DataOutputUnder", "U");
    zy::ApplicationSettings s;
    s.Load(m_config, m_env);
    EXPECT_EQ(1, s.FirstRun);
    EXPECT_EQ(Docs("TOLVIRA NEMSKO/ZY-Q41w/CalibrationData"), s.CalibDataPath);
    EXPECT_EQ(zy::DataOutputSettings{}, s.DataOutput);
    EXPECT_FALSE(fs::exists(Docs("gone"))); // the mura folder is never created
}

TEST_F(SettingsTest, AMuraPathToAMissingFolderIsKeptAndNotCreated) {
    m_config.Write("/AppSetting/Location", wxString::FromUTF8(Docs("p")));
    m_config.Write("/AppSetting/MuraPath", wxString::FromUTF8(Docs("gone/mura")));
    zy::ApplicationSettings s;
    s.Load(m_config, m_env);
    EXPECT_EQ(Docs("gone/mura"), s.MuraPath);
    EXPECT_FALSE(fs::exists(Docs("gone")));
}

TEST_F(SettingsTest, AnEmptyMuraPathFallsBackToTheDocumentsDefault) {
    m_config.Write("/AppSetting/Location", wxString::FromUTF8(Docs("p")));
    m_config.Write("/AppSetting/MuraPath", "");
    zy::ApplicationSettings s;
    s.Load(m_config, m_env);
    // Just the mura path is renewed; the stored Location still counts, so this is no first run.
    EXPECT_EQ(0, s.FirstRun);
    EXPECT_EQ(Docs("TOLVIRA NEMSKO/ZY-Mura"), s.MuraPath);
    EXPECT_FALSE(fs::exists(s.MuraPath));
}

TEST_F(SettingsTest, AFolderThatCannotBeCreatedIsReportedAndReplacedByDocuments) {
    // A file stands where the folder should be: no user, root included, can make it.
    fs::create_directories(m_root / "Documents");
    // The temporary stream closes at the end of the statement, so the file exists before Load
    // runs.
    std::ofstream(Docs("blocked")) << "x";
    m_config.Write("/AppSetting/Location", wxString::FromUTF8(Docs("blocked/p")));
    zy::ApplicationSettings s;
    s.Load(m_config, m_env);
    // The replacement is the documents folder itself, not the default project folder below it.
    EXPECT_EQ(m_env.documents.string(), s.Location);
    ASSERT_EQ(1u, m_failures.size());
    EXPECT_EQ(Docs("blocked/p"), m_failures[0]);
}

TEST_F(SettingsTest, APaneWithoutIdKeepsItsRectangle) {
    m_config.Write("/AppSetting/Location", wxString::FromUTF8(Docs("p")));
    m_config.Write("/Layout/DataPreview/Right", 999L); // no "ID": ignored
    m_config.Write("/Layout/DataList/ID", 32822L);
    m_config.Write("/Layout/DataList/Right", 321L);
    zy::ApplicationSettings s;
    // Set before Load, so finding 55 afterwards shows that the pane was skipped rather than filled
    // with a default.
    s.DataPreviewLayout.right = 55;
    s.Load(m_config, m_env);
    EXPECT_EQ(-1, s.DataPreviewLayout.id);
    EXPECT_EQ(55, s.DataPreviewLayout.right);
    EXPECT_EQ(32822, s.DataListLayout.id);
    EXPECT_EQ(321, s.DataListLayout.right);
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST_F(SettingsTest, TheFileRoundTripsAndAFailedSaveKeepsTheOldFile) {
    // Neither parent folder exists yet, so a successful save includes making them.
    const fs::path path = m_root / "config/ZY-Q41w/ZY-Q41w.conf";
    {
        zy::SettingsFile file(path);
        file.Load();
        zy::ApplicationSettings s;
        s.Load(file.Config(), m_env);
        s.Save(file.Config());
        std::error_code error;
        ASSERT_TRUE(file.Save(error)) << error.message();
    }
    const std::string saved = ReadAll(path);
    EXPECT_NE(std::string::npos, saved.find("[AppSetting]"));
    EXPECT_NE(std::string::npos, saved.find("DataOutputOver=Over"));

    zy::SettingsFile again(path);
    again.Load();
    zy::ApplicationSettings s;
    s.Load(again.Config(), m_env);
    // The second SettingsFile knows nothing but the disk, so 0 proves that the Location was
    // written and read back.
    EXPECT_EQ(0, s.FirstRun);

    // Root may write regardless of the permission bits, so the failure cannot be provoked there.
    if (::geteuid() != 0) {
        ::chmod(path.parent_path().c_str(), 0555);
        s.Location = "changed";
        s.Save(again.Config());
        std::error_code error;
        // The old file itself is still writable; the folder just refuses new entries, so a save
        // that wrote in place would succeed here.
        EXPECT_FALSE(again.Save(error));
        EXPECT_TRUE(error);
        ::chmod(path.parent_path().c_str(), 0755);
        EXPECT_EQ(saved, ReadAll(path));
    }
}

// A folder at the path cannot be read as a file and makes Load fail, whereas a missing file is an
// ordinary first start and succeeds.
TEST_F(SettingsTest, AnUnreadableFileIsReportedAndLeftAlone) {
    const fs::path path = m_root / "folder-not-file.conf";
    fs::create_directories(path);
    zy::SettingsFile file(path);
    EXPECT_FALSE(file.Load());
    zy::SettingsFile missing(m_root / "missing.conf");
    EXPECT_TRUE(missing.Load());
}

TEST(SettingsFilePath, FollowsXdgConfigHome) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    const std::string kept = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", "/x/cfg", 1);
    EXPECT_EQ(fs::path("/x/cfg/ZY-Q41w/ZY-Q41w.conf"), zy::SettingsFile::DefaultPath());
    ::setenv("XDG_CONFIG_HOME", "relative", 1); // not absolute: ignored
    EXPECT_EQ(fs::path(std::getenv("HOME")) / ".config/ZY-Q41w/ZY-Q41w.conf",
              zy::SettingsFile::DefaultPath());
    // The pointer tells an unset variable from an empty one; the copy holds an empty string for
    // both.
    if (old)
        ::setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace
