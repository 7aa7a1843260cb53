/*
 * Exercises CalibrationInstall on temporary folders: matching a serial number in a path, counting
 * the files, and copying them in the background with a re-check at the end. Start fills in the
 * count and returns while the copying goes on, so the tests call Wait before they judge the final
 * state. The callback given to the constructor stands for the re-check and records that it ran and
 * with which index.
 */
#include "instrument_control/calibration/CalibrationInstall.h"
#include "TestFolder.h"
#include "shared/ResultCodes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

using namespace zy;

TEST(CalibrationInstallTest, TheSerialNumberMustBeAWholeNumberOfThePath) {
    // A run of digits has to equal the serial as a whole. "/media/0123" fails because its run is
    // 0123, while "/media/x1230/123" passes on its second run although the first does not match.
    struct Case {
        const char* path;
        bool names;
    } cases[] = {
        {"/media/123", true},       {"/media/123/", true},   {"/media/cal_123_a", true},
        {"/media/123.d/x", true},   {"/media/1234", false},  {"/media/0123", false},
        {"/media/x1230/123", true}, {"/media/x1230", false}, {"/media/abc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(CalibrationInstall::NamesInstrument(c.path, "123"), c.names);
    }
}

TEST(CalibrationInstallTest, CountsCopiesAndStopsWhenCancelled) {
    TestFolder source, destination;
    int count = 0;
    // An empty folder is an error, not a count of 0.
    EXPECT_EQ(CalibrationInstall::CountCalibrationFiles(source.Path(), count), ERR_CALIBRATION_FILE);
    TestFolder::WriteText(source.Path() / "a.Cal", "calibration");
    TestFolder::WriteText(source.Path() / "b.txt", "text");
    EXPECT_EQ(CalibrationInstall::CountCalibrationFiles(source.Path(), count), RESULT_OK);
    EXPECT_EQ(count, 2);

    // No re-check passes -1, so this value means that the callback has not run.
    std::atomic<int> rechecked{-1};
    CalibrationInstall install([&](int index) { rechecked = index; });
    TestFolder::WriteText(destination.Path() / "a.Cal", "old");
    ASSERT_EQ(install.Start(&count, 4, source.Path(), destination.Path()), RESULT_OK);
    install.Wait();
    EXPECT_EQ(install.CopyCount(), 2);
    EXPECT_EQ(rechecked.load(), 4);
    std::ifstream in(destination.Path() / "a.Cal");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "calibration");

    // A sub-folder cannot be copied: the count becomes -1 and the files copied before stay.
    std::filesystem::create_directories(source.Path() / "sub");
    ASSERT_EQ(install.Start(&count, 4, source.Path(), destination.Path()), RESULT_OK);
    // Start counts afresh, and the sub-folder is an entry too: a.Cal, b.txt and sub make 3.
    EXPECT_EQ(count, 3);
    install.Wait();
    EXPECT_EQ(install.CopyCount(), -1);
    std::filesystem::remove(source.Path() / "sub");

    // Cancelled at once: it stops before the next file, with no rollback.
    for (int i = 0; i < 300; ++i)
        TestFolder::WriteText(source.Path() / ("f" + std::to_string(i) + ".cal"), "x");
    rechecked = -1;
    ASSERT_EQ(install.Start(&count, 1, source.Path(), destination.Path()), RESULT_OK);
    install.Cancel();
    install.Wait();
    // The full set would be 302: the 300 new files plus a.Cal and b.txt. A lower count shows that
    // the copying stopped early, and one of 0 or more that cancelling is not reported as the
    // failure value -1.
    EXPECT_LT(install.CopyCount(), 302);
    EXPECT_GE(install.CopyCount(), 0);
    // A cancelled run ends without the re-check.
    EXPECT_EQ(rechecked.load(), -1);
}

// A caller that sees the full count may enumerate at once: the re-check is over by then.
TEST(CalibrationInstallTest, TheLastFileCountsOnlyAfterTheRecheck) {
    TestFolder source, destination;
    TestFolder::WriteText(source.Path() / "a.cal", "a");
    TestFolder::WriteText(source.Path() / "b.cal", "b");
    std::atomic<bool> recheckOver{false};
    CalibrationInstall install([&](int) {
        // The long pause widens the gap under test: were the last file counted before the
        // re-check, the loop below would leave while recheckOver is still false.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        recheckOver = true;
    });
    int count = 0;
    ASSERT_EQ(install.Start(&count, 0, source.Path(), destination.Path()), RESULT_OK);
    ASSERT_EQ(count, 2);
    while (install.CopyCount() < count)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(recheckOver.load());
    install.Wait();
}
