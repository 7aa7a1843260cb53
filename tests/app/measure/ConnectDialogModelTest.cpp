#include "app/measure/ConnectDialogModel.h"

#include "app/core/ApplicationSettings.h"
#include "app/core/ProjectSettings.h"
#include "app/core/UserMessages.h"
#include "app/measure/CalibrationMedium.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/ScriptedInstrumentSdk.h"
#include "extlibs/res/ResourceIds.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using zy::ConnectDialogModel;
using zy::test::ScriptedInstrumentSdk;

struct RecordedMessages : zy::UserMessages {
    std::vector<int> shown;
    std::vector<std::string> texts;
    std::optional<std::string> Text(int id) override {
        if (id == zy::res::IDS_CONNECT_NO_CALIBRATION_IN_FOLDER) return std::string("no data of %d in %s");
        return "text " + std::to_string(id);
    }
    zy::MessageAnswer Show(int id, const std::string& text, zy::MessageIcon, zy::MessageButtons) override {
        shown.push_back(id);
        texts.push_back(text);
        return zy::MessageAnswer::Ok;
    }
};

InstrumentProperty Instrument(int serial, std::array<std::uint8_t, 5> status, int model = 1) {
    InstrumentProperty p{};
    p.serialNumber = serial;
    p.modelVariant = model;
    for (int i = 0; i < 5; ++i)
        p.lensStatus[i] = status[std::size_t(i)];
    return p;
}

struct ConnectFixture : ::testing::Test {
    ScriptedInstrumentSdk sdk;
    zy::InstrumentFacade facade{sdk, std::make_unique<zy::InstrumentParameterLists>(
                                         [](int) -> std::optional<std::string> { return "t"; })};
    zy::ProjectSettings project;
    zy::ApplicationSettings application;
    RecordedMessages messages;
    ConnectDialogModel model{facade, project, application, messages};

    std::vector<bool> Enabled() const {
        const auto& flags = model.State().radioEnabled;
        return std::vector<bool>(flags.begin(), flags.end());
    }
    std::vector<bool> Checked() const {
        const auto& flags = model.State().radioChecked;
        return std::vector<bool>(flags.begin(), flags.end());
    }
};

TEST_F(ConnectFixture, NoInstrumentOrAnUnreadableListCancels) {
    EXPECT_FALSE(model.Open());
    EXPECT_EQ(std::vector<int>{122}, messages.shown);
    sdk.SetResult("UpdateInstrumentList", -1001);
    messages.shown.clear();
    EXPECT_FALSE(model.Open());
    EXPECT_EQ(std::vector<int>{5002}, messages.shown); // the instrument error table's message
}

TEST_F(ConnectFixture, TheFirstUsableLensIsChosenWhenTheStoredOneIsNot) {
    sdk.instruments = {Instrument(1234, {1, 0, 2, 0, 2})};
    application.SelectedLens = 0;
    ASSERT_TRUE(model.Open());
    EXPECT_EQ(1, model.ChosenLens());
    model.SelectionChanged(0);
    EXPECT_EQ((std::vector<bool>{false, true, false, true, false}), Enabled());
    EXPECT_EQ((std::vector<bool>{false, true, false, false, false}), Checked());
    EXPECT_TRUE(model.State().okEnabled);
    EXPECT_TRUE(model.State().loadEnabled);
    EXPECT_EQ((std::array<int, 5>{147, 146, 148, 146, 148}), model.StatusTexts(0));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ConnectFixture, AStoredUsableLensStaysAndSpaceOrAClickChoosesAnother) {
    sdk.instruments = {Instrument(1234, {1, 0, 2, 0, 2})};
    application.SelectedLens = 3;
    ASSERT_TRUE(model.Open());
    model.SelectionChanged(0);
    EXPECT_EQ(3, model.ChosenLens());
    EXPECT_EQ((std::vector<bool>{false, false, false, true, false}), Checked());
    model.ChooseLens(1);
    EXPECT_EQ(1, model.ChosenLens());
    model.ChooseLens(2); // disabled: nothing
    EXPECT_EQ(1, model.ChosenLens());
}

TEST_F(ConnectFixture, DeselectionDisablesEverythingAndAnUnusableRowDropsConnect) {
    sdk.instruments = {Instrument(1, {0, 0, 0, 0, 0}), Instrument(2, {2, 2, 2, 2, 2})};
    ASSERT_TRUE(model.Open());
    EXPECT_EQ(std::vector<int>{992}, messages.shown); // -1050's text, once, for the second row
    model.SelectionChanged(0);
    EXPECT_TRUE(model.State().okEnabled);
    model.SelectionChanged(1);
    EXPECT_FALSE(model.State().okEnabled);
    EXPECT_TRUE(model.State().loadEnabled);
    EXPECT_EQ((std::vector<bool>(5, false)), Enabled());
    model.SelectionChanged(-1);
    EXPECT_FALSE(model.State().okEnabled);
    EXPECT_FALSE(model.State().loadEnabled);
    EXPECT_EQ((std::vector<bool>(5, false)), Enabled());
    EXPECT_EQ((std::vector<bool>(5, false)), Checked());
    EXPECT_EQ(1u, messages.shown.size());
}

// Lenses calibrated on the instrument and none usable, with none of its files in the calibration
// folder: opening names the folder and the instrument (the column still says "unusable"). A folder
// that holds its files but out of date, or a row with a usable lens, shows nothing; an emptied
// folder setting names the folder the instrument library reads then, its own.
TEST_F(ConnectFixture, ACalibrationFolderWithoutTheInstrumentsDataIsNamed) {
    const fs::path root = fs::temp_directory_path() / ("zy_connect_folder_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "calib");
    application.CalibDataPath = (root / "calib").string();
    sdk.instruments = {Instrument(4711, {1, 1, 1, 1, 1}), Instrument(4712, {1, 0, 2, 2, 2}),
                       Instrument(4713, {2, 2, 2, 2, 2})};
    ASSERT_TRUE(model.Open());
    EXPECT_EQ((std::vector<int>{zy::res::IDS_CONNECT_NO_CALIBRATION_IN_FOLDER, 992}), messages.shown);
    EXPECT_EQ("no data of 4711 in " + (root / "calib").string(), messages.texts.at(0));
    EXPECT_EQ((std::array<int, 5>{147, 147, 147, 147, 147}), model.StatusTexts(0));

    messages.shown.clear();
    fs::create_directories(root / "calib" / "4711");
    std::ofstream(root / "calib" / "4711" / "4711_LS0.CAL") << "old";
    ASSERT_TRUE(model.Open());
    EXPECT_EQ(std::vector<int>{992}, messages.shown);

    messages.shown.clear();
    messages.texts.clear();
    application.CalibDataPath.clear();
    const char* before = std::getenv("XDG_DATA_HOME");
    const std::string kept = before != nullptr ? before : "";
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    ASSERT_TRUE(model.Open());
    if (before != nullptr)
        ::setenv("XDG_DATA_HOME", kept.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    ASSERT_EQ(2u, messages.shown.size());
    EXPECT_EQ("no data of 4711 in " + (root / "data" / "zy2d" / "calibration").string(),
              messages.texts.at(0));
    fs::remove_all(root);
}

// A folder that does not exist is refused by the library, which keeps reading the folder it had: the
// lenses it finds usable there are not the chosen folder's. The dialog shows what the folder holds
// (no file: status 1, "Unusable", for every calibrated lens; a lens never calibrated stays "None")
// and names the folder, as a start with that folder stored shows it.
TEST_F(ConnectFixture, AChosenFolderThatDoesNotExistHoldsNoUsableLens) {
    // a folder of the test's own that is surely not there (a fixed path may have been made by anyone)
    const fs::path missing =
        fs::temp_directory_path() / ("zy_connect_missing_" + std::to_string(::getpid())) / "dir";
    fs::remove_all(missing.parent_path());
    application.CalibDataPath = missing.string();
    sdk.instruments = {Instrument(4711, {0, 0, 0, 2, 1})};
    application.SelectedLens = 0;
    ASSERT_TRUE(model.Open());
    model.SelectionChanged(0);
    EXPECT_EQ((std::array<int, 5>{147, 147, 147, 148, 147}), model.StatusTexts(0));
    EXPECT_EQ((std::vector<bool>{false, false, false, false, false}), Enabled());
    EXPECT_FALSE(model.State().okEnabled);
    ASSERT_EQ(std::vector<int>{zy::res::IDS_CONNECT_NO_CALIBRATION_IN_FOLDER}, messages.shown);
    EXPECT_EQ("no data of 4711 in " + missing.string(), messages.texts.at(0));
}

TEST_F(ConnectFixture, ConnectAppliesTheLensAndSendsTheConditionTurned) {
    sdk.instruments = {Instrument(4711, {0, 0, 0, 0, 0}, 0)};
    application.SelectedLens = 1;
    project.measureCondition.focusIndex = 9; // outside lens 1's range
    sdk.condition.rotation = 1;
    sdk.condition.areaLeft = 100;
    sdk.condition.areaTop = 200;
    sdk.condition.areaRight = 300;
    sdk.condition.areaBottom = 400;
    ASSERT_TRUE(model.Open());
    model.SelectionChanged(0);
    sdk.ClearCalls();
    EXPECT_EQ(1, model.Connect());
    EXPECT_EQ((std::vector<std::string>{"DisconnectInstrument", "ConnectInstrument", "GetInstrumentProperty",
                                        "GetInstrumentCondition", "SetInstrumentCondition"}),
              sdk.CallNames());
    EXPECT_EQ(0, facade.ConnectedIndex());
    EXPECT_EQ(0, facade.ParameterLists().ModelVariant());
    EXPECT_EQ(1, facade.ParameterLists().LensType());
    EXPECT_EQ(1, application.SelectedLens);
    EXPECT_EQ(1, project.measureCondition.lens);
    EXPECT_EQ(0, project.measureCondition.focusIndex);
    const InstrumentCondition sent = sdk.Calls().back().condition;
    EXPECT_EQ(1, sent.lens);
    EXPECT_EQ(200, sent.areaLeft); // turned by rotation 1
    EXPECT_EQ(100, facade.CurrentCondition().areaLeft);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ConnectFixture, FailedAndWarnedConnections) {
    sdk.instruments = {Instrument(4711, {0, 0, 0, 0, 0})};
    ASSERT_TRUE(model.Open());
    model.SelectionChanged(0);
    sdk.QueueResults("ConnectInstrument", {-1400});
    EXPECT_EQ(-1400, model.Connect());
    EXPECT_EQ(-1, facade.ConnectedIndex());
    EXPECT_EQ(0, sdk.connectedSerial);
    EXPECT_EQ(0, sdk.CountOf("SetInstrumentCondition"));
    EXPECT_EQ(std::vector<int>{5007}, messages.shown);

    sdk.QueueResults("ConnectInstrument", {-1403});
    EXPECT_EQ(-1403, model.Connect());
    EXPECT_EQ(0, facade.ConnectedIndex());
    EXPECT_EQ(4711, sdk.connectedSerial);
    EXPECT_EQ(1, sdk.CountOf("SetInstrumentCondition")); // lens settings applied all the same
    EXPECT_EQ((std::vector<int>{5007, 5009}), messages.shown);
}

// A folder chooser and a copy that runs at once.
struct FakeInstallWindow : ConnectDialogModel::InstallWindow {
    std::optional<fs::path> chosen;
    int choices = 0;
    fs::path startedAt;
    std::function<std::error_code(const fs::path&)> fault;
    bool cancel = false;
    std::optional<fs::path> ChooseFolder(const fs::path& start) override {
        ++choices;
        startedAt = start;
        return chosen;
    }
    zy::CalibrationCopy::Outcome RunCopy(zy::CalibrationCopy& copy) override {
        copy.beforeFile = fault;
        if (cancel) copy.Cancel();
        copy.Start();
        return copy.Wait();
    }
};

struct InstallFixture : ConnectFixture {
    fs::path root = fs::temp_directory_path() / ("zy_connect_" + std::to_string(::getpid()));
    FakeInstallWindow window;
    zy::CalibrationMedium noMedium{[] { return std::string(); }};

    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root / "medium" / "4711" / "sub");
        std::ofstream(root / "medium" / "4711" / "4711_LS0.CAL") << "new calibration";
        std::ofstream(root / "medium" / "4711" / "sub" / "b.cal") << "more";
        application.CalibDataPath = (root / "calib").string();
        sdk.instruments = {Instrument(4711, {2, 2, 2, 2, 2})};
        ASSERT_TRUE(model.Open());
        model.SelectionChanged(0);
    }
    void TearDown() override { fs::remove_all(root); }
};

TEST_F(InstallFixture, FromTheFirstMediumOrAChosenFolder) {
    zy::CalibrationMedium medium{
        [this] { return "/dev/sr0 " + (root / "medium").string() + " iso9660 ro 0 0\n"; }};
    sdk.instruments[0].lensStatus[0] = 0;
    sdk.ClearCalls();
    EXPECT_EQ(ConnectDialogModel::InstallResult::Installed, model.LoadCalibrationData(medium, window));
    EXPECT_EQ(0, window.choices);
    EXPECT_TRUE(fs::exists(root / "calib" / "4711" / "sub" / "b.cal"));
    EXPECT_EQ((std::vector<std::string>{"SetCalibrationFolderPath", "UpdateInstrumentList",
                                        "GetInstrumentCount", "GetInstrumentProperty"}),
              sdk.CallNames());
    EXPECT_EQ(application.CalibDataPath, sdk.Calls()[0].text);
    EXPECT_TRUE(model.State().okEnabled); // lens 0 usable now

    window.chosen = root / "medium";
    EXPECT_EQ(ConnectDialogModel::InstallResult::Installed, model.LoadCalibrationData(noMedium, window));
    EXPECT_EQ(1, window.choices);
}

// Without a medium the chooser starts where a generated set lies; the instrument's own folder is
// taken as well as its parent, and a set on the same file system is copied too: the installed files
// are the install's own, in the user's default mode, never the source's read-only one.
TEST_F(InstallFixture, TheChosenSerialFolderIsCopiedIntoPlace) {
    fs::permissions(root / "medium" / "4711" / "4711_LS0.CAL", fs::perms(0444));
    model.SetChooserStart(root / "medium");
    for (const fs::path& chosen :
         {root / "medium" / "4711", root / "medium" / "4711" / "", root / "medium"}) {
        SCOPED_TRACE(chosen);
        window.chosen = chosen;
        EXPECT_EQ(ConnectDialogModel::InstallResult::Installed, model.LoadCalibrationData(noMedium, window));
        EXPECT_EQ(root / "medium", window.startedAt);
        EXPECT_FALSE(fs::equivalent(root / "medium" / "4711" / "sub" / "b.cal",
                                    root / "calib" / "4711" / "sub" / "b.cal"));
        EXPECT_EQ(1u, fs::hard_link_count(root / "calib" / "4711" / "4711_LS0.CAL"));
        EXPECT_NE(fs::perms::none, fs::status(root / "calib" / "4711" / "4711_LS0.CAL").permissions() &
                                       fs::perms::owner_write);
    }
    // No such folder: the chooser starts where it always did.
    model.SetChooserStart(root / "nowhere");
    EXPECT_EQ(ConnectDialogModel::InstallResult::Installed, model.LoadCalibrationData(noMedium, window));
    EXPECT_EQ(fs::path(), window.startedAt);
}

// A medium is another file system: its files are copied.
TEST(CalibrationCopy, CopiesWhereNoLinkCanBeMade) {
    const fs::path source = fs::path("/dev/shm") / ("zy_copy_" + std::to_string(::getpid())) / "4711";
    const fs::path target = fs::temp_directory_path() / ("zy_copy_" + std::to_string(::getpid()));
    std::error_code ec;
    fs::create_directories(source, ec);
    struct stat a {
    }, b{};
    if (ec || ::stat(source.c_str(), &a) != 0 || ::stat(fs::temp_directory_path().c_str(), &b) != 0 ||
        a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system";
    std::ofstream(source / "4711_LS0.CAL") << "data";
    zy::CalibrationCopy copy(source, target);
    EXPECT_EQ(zy::CalibrationCopy::Outcome::Copied, copy.Run());
    EXPECT_EQ(1u, fs::hard_link_count(target / "4711" / "4711_LS0.CAL"));
    fs::remove_all(source.parent_path());
    fs::remove_all(target);
}

TEST_F(InstallFixture, AFolderWithoutTheSerialShows110AndACancelledChoiceNothing) {
    window.chosen = root;
    EXPECT_EQ(ConnectDialogModel::InstallResult::Stopped, model.LoadCalibrationData(noMedium, window));
    EXPECT_EQ(std::vector<int>({992, 110}), messages.shown);
    window.chosen.reset();
    EXPECT_EQ(ConnectDialogModel::InstallResult::Stopped, model.LoadCalibrationData(noMedium, window));
    EXPECT_EQ(2u, messages.shown.size());
    EXPECT_FALSE(fs::exists(root / "calib" / "4711"));
}

TEST_F(InstallFixture, AFailedOrCancelledCopyKeepsTheEarlierSet) {
    fs::create_directories(root / "calib" / "4711");
    std::ofstream(root / "calib" / "4711" / "4711_LS0.CAL") << "old calibration";
    window.chosen = root / "medium";
    int files = 0;
    window.fault = [&files](const fs::path&) {
        return ++files == 2 ? std::make_error_code(std::errc::io_error) : std::error_code();
    };
    sdk.ClearCalls();
    EXPECT_EQ(ConnectDialogModel::InstallResult::Stopped, model.LoadCalibrationData(noMedium, window));
    EXPECT_EQ(0, sdk.CountOf("SetCalibrationFolderPath"));
    ASSERT_EQ(2u, messages.shown.size());
    // the file it was to become in the calibration folder, never the copy's own temporary
    EXPECT_NE(std::string::npos, messages.texts[1].find((root / "calib" / "4711").string() + "/"))
        << messages.texts[1];
    EXPECT_EQ(std::string::npos, messages.texts[1].find(".install-")) << messages.texts[1];
    EXPECT_NE(std::string::npos, messages.texts[1].find(std::make_error_code(std::errc::io_error).message()));
    std::ifstream kept(root / "calib" / "4711" / "4711_LS0.CAL");
    std::string text((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ("old calibration", text);
    EXPECT_EQ(1, std::distance(fs::directory_iterator(root / "calib"), fs::directory_iterator()));

    window.fault = nullptr;
    window.cancel = true;
    EXPECT_EQ(ConnectDialogModel::InstallResult::Stopped, model.LoadCalibrationData(noMedium, window));
    EXPECT_EQ(2u, messages.shown.size());
    EXPECT_FALSE(fs::exists(root / "calib" / "4711" / "sub"));
}

// A calibration folder on a full disk: the user is told that there is no space left, with the file
// that did not fit, whether it is a file of the new set or an installed file that the set keeps and
// that is copied because no link can be made to it (another file system mounted inside the set);
// the earlier set stays whole.
TEST_F(InstallFixture, AFullDiskIsToldAsSuchAndTheEarlierSetStays) {
    const fs::path disk = root / "disk";
    const fs::path installed = disk / "calib" / "4711";
    fs::create_directories(disk);
    if (::geteuid() != 0 || ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "a small file system needs root";
    struct Unmount {
        std::vector<fs::path> at;
        ~Unmount() {
            for (auto it = at.rbegin(); it != at.rend(); ++it)
                ::umount2(it->c_str(), MNT_DETACH);
        }
    } unmount{{disk}};
    fs::create_directories(installed / "maps");
    std::ofstream(installed / "4711_LS0.CAL") << "old calibration";
    const std::string big(256 * 1024, 'c');
    // The map that self-diagnosis wrote, on a file system of its own.
    if (::mount("tmpfs", (installed / "maps").c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "no second small file system";
    unmount.at.push_back(installed / "maps");
    std::ofstream(installed / "maps" / "defect.map") << big;
    application.CalibDataPath = (disk / "calib").string();
    window.chosen = root / "medium";

    // The disk filled up to 16 pages, room for the new set's small files.
    struct statvfs room {};
    ASSERT_EQ(0, ::statvfs(disk.c_str(), &room));
    ASSERT_GT(room.f_bavail, 16u);
    {
        std::ofstream filler(disk / "filler", std::ios::binary);
        filler << std::string((room.f_bavail - 16) * room.f_frsize, 'f');
        ASSERT_TRUE(filler.good());
    }

    struct Case {
        const char* what;
        fs::path medium; // a file of the new set, the medium's; none when only the kept map is big
        fs::path named;
    };
    const Case cases[] = {
        {"a file of the new set", root / "medium" / "4711" / "big.cal", installed / "big.cal"},
        {"an installed file kept beside it", fs::path(), installed / "maps" / "defect.map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.medium.empty()) std::ofstream(c.medium) << big;
        messages.texts.clear();
        EXPECT_EQ(ConnectDialogModel::InstallResult::Stopped, model.LoadCalibrationData(noMedium, window));
        ASSERT_FALSE(messages.texts.empty());
        const std::string& told = messages.texts.back();
        EXPECT_NE(std::string::npos, told.find(c.named.string())) << told;
        EXPECT_NE(std::string::npos, told.find(std::make_error_code(std::errc::no_space_on_device).message()))
            << told;
        std::ifstream kept(installed / "4711_LS0.CAL");
        EXPECT_EQ("old calibration", std::string((std::istreambuf_iterator<char>(kept)), {}));
        EXPECT_EQ(big.size(), fs::file_size(installed / "maps" / "defect.map"));
        EXPECT_EQ(1, std::distance(fs::directory_iterator(disk / "calib"), fs::directory_iterator()));
        if (!c.medium.empty()) fs::remove(c.medium);
    }
}

TEST_F(InstallFixture, NoInstrumentAfterTheInstallationClosesWith5001) {
    window.chosen = root / "medium";
    sdk.SetResult("GetInstrumentCount", 0);
    EXPECT_EQ(ConnectDialogModel::InstallResult::CloseDialog, model.LoadCalibrationData(noMedium, window));
    EXPECT_EQ(5001, messages.shown.back());
}

TEST(CalibrationMedium, FindsOpticalMediaInTheMountTable) {
    zy::CalibrationMedium medium{[] {
        return std::string("/dev/sda1 / ext4 rw 0 0\n/dev/sr0 /media/u/CAL\\040DISC iso9660 ro 0 0\n"
                           "/dev/sr1 /media/u/B udf ro 0 0\n");
    }};
    const auto roots = medium.MediumRoots();
    ASSERT_EQ(2u, roots.size());
    EXPECT_EQ(fs::path("/media/u/CAL DISC"), roots[0]);
    EXPECT_EQ(fs::path("/media/u/CAL DISC"), medium.FirstMediumRoot());
    EXPECT_TRUE(zy::CalibrationMedium{[] { return std::string(); }}.FirstMediumRoot().empty());
}

} // namespace
