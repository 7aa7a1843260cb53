/*
 * Drives the simulated instrument library through its exported calls, as a host program would. A
 * test may first set up a scenario, faults or a time scale with the zy5ksim calls, then opens a
 * handle by serial, sends command lines and reads replies, frames or the temperature. A capture is
 * started by MES,0 (raw) or MVF (video), polled with GMS until it answers 00 instead of 01, and
 * then read with the data call of the same kind. The simulator is one state shared by the whole
 * process, so the fixture resets it around each test. Helpers wrap the calls and return a status
 * or text that can be compared.
 */
#include "extlibs/zy5kusba/Zy5kUsb.h"
#include "TestFolder.h"
#include "extlibs/zy5kusba/Zy5kSim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace zy5k;

namespace {

constexpr int32 kTimeout = 5000;
constexpr int kDefaultSerial = 21000001;

// The default instrument's dates are the day it is made: today, in the given year/month/day form.
std::string TodayText(const char* format) {
    // The format must take three integers in the order year, month, day. Both the date in the
    // information text and the pdr reply are built from it.
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    char text[64];
    std::snprintf(text, sizeof text, format, today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);
    return text;
}
// An id carries this constant in its high 32 bits and the serial in its low 32 bits, so an id can
// be cut to a serial by a cast to int32.
constexpr int64 kIdPrefix = static_cast<int64>(0x5A59) << 32;

// Resets before a test, so it does not depend on what ran earlier, and after it, so faults,
// handles and time scale do not reach the next one.
class Zy5kUsb : public testing::Test {
protected:
    void SetUp() override { zy5ksim_reset(); }
    void TearDown() override { zy5ksim_reset(); }

    // Opens as the host does: the low 32 bits of the id, sign-extended.
    static int64 open(int32 serial) {
        // Starts at a value other than 0, so a call that does not write the status is noticed.
        int16 status = 1;
        const int64 handle = GetUSBHandle(static_cast<int64>(serial), &status, kTimeout);
        EXPECT_NE(0u, static_cast<uint32>(handle));
        EXPECT_EQ(0, status);
        // Cutting the handle to 32 bits and extending the sign is what the host does, so the
        // library has to accept a handle in that form. The check above looks at the low half for
        // the same reason: a handle with an empty low half would become 0 here.
        return static_cast<int64>(static_cast<int32>(handle));
    }

    // One command line and its reply (with its line end); "<fail status>" when a call fails.
    static std::string exchange(int64 handle, const std::string& command) {
        // A command is two calls, one to send and one to fetch the reply. If sending fails, the
        // reply is not asked for, and the text returned holds the status of the call that failed.
        int16 status = 0;
        if (SetStrCommand(handle, (command + "\r\n").c_str(), &status, kTimeout) < 0)
            return "<fail " + std::to_string(status) + ">";
        char reply[ZY5KUSB_REPLY_SIZE];
        if (GetStrCommand(handle, reply, &status, kTimeout) < 0)
            return "<fail " + std::to_string(status) + ">";
        // strnlen keeps the search inside the buffer even if the reply has no terminator.
        return std::string(reply, strnlen(reply, sizeof reply));
    }

    static long long setting(const char* name, int serial = kDefaultSerial) {
        // Stands for a setting that could not be read, so the caller's comparison fails as well.
        long long value = -999;
        EXPECT_EQ(1, zy5ksim_get_setting(serial, name, &value)) << name;
        return value;
    }

    static std::string transcript() {
        // The first call has no buffer and asks for the length. The second needs one more
        // character for the terminator, which the resize then removes.
        const int length = zy5ksim_get_transcript(nullptr, 0);
        std::string text(static_cast<size_t>(length) + 1, '\0');
        zy5ksim_get_transcript(text.data(), length + 1);
        text.resize(static_cast<size_t>(length));
        return text;
    }

    static std::string lastError() {
        char text[512];
        zy5ksim_get_last_error(text, sizeof text);
        return text;
    }

    // Reads the last raw frame; the device status of the call.
    static int16 readRaw(int64 handle, std::vector<int32>& frame) {
        // Preset to -7, a value no frame holds, so leftovers cannot pass for data.
        frame.assign(static_cast<size_t>(ZY5KUSB_FRAME_ROWS) * ZY5KUSB_FRAME_COLUMNS, -7);
        unsigned char work[ZY5KUSB_WORK_SIZE];
        int16 status = 1;
        // The return value is dropped on purpose: the status is what tells -1, no raw frame, from
        // -200, device gone.
        GetMesDataLong(handle, work, ZY5KUSB_DATA_LONG, frame.data(), &status, kTimeout);
        return status;
    }

    static int16 readVideo(int64 handle, std::vector<uint16>& frame) {
        // 0xFFFF lies above the highest read of 16383, so unwritten pixels stand out.
        frame.assign(static_cast<size_t>(ZY5KUSB_VIDEO_SIZE) * ZY5KUSB_VIDEO_SIZE, 0xFFFF);
        unsigned char work[ZY5KUSB_WORK_SIZE];
        int16 status = 1;
        GetMesDataShort(handle, work, ZY5KUSB_DATA_SHORT, frame.data(), &status, kTimeout);
        return status;
    }
};

// Holds the smallest and the largest serial with the default one between them. The last device has
// variant 0.
const char* kThreeDevices = R"(
[device]
serial = 1
[device]
serial = 21000001
[device]
serial = 2147483647
variant = 0
)";

} // namespace

TEST_F(Zy5kUsb, EnumerationListsIdsAndOpensByTheLowBits) {
    ASSERT_EQ(1, zy5ksim_load_scenario(kThreeDevices)) << lastError();
    int64 ids[10];
    int16 status = 1;
    ASSERT_EQ(3, GetConnectedList(ids, &status, kTimeout));
    EXPECT_EQ(0, status);
    EXPECT_EQ(kIdPrefix | 1, ids[0]);
    EXPECT_EQ(kIdPrefix | 21000001, ids[1]);
    EXPECT_EQ(kIdPrefix | 2147483647, ids[2]);
    // Unused places are filled with -1, so a caller that ignores the count still finds no valid id
    // there.
    for (int i = 3; i < 10; ++i)
        EXPECT_EQ(-1, ids[i]);

    // The full id opens as well; an unknown serial does not.
    EXPECT_NE(0, GetUSBHandle(ids[2], &status, kTimeout));
    EXPECT_EQ(0, GetUSBHandle(99, &status, kTimeout));
    EXPECT_EQ(-200, status);

    const int64 handle = open(21000001);
    EXPECT_EQ("00,1.21.0003\r\n", exchange(handle, "GVN"));
    EXPECT_EQ(0, CloseUSBHandle(handle, &status));
    EXPECT_EQ(0, status);
    EXPECT_EQ("<fail -200>", exchange(handle, "GVN"));
    // Closing twice is an error and does no more than report it.
    EXPECT_EQ(-1, CloseUSBHandle(handle, &status));

    // A new open gives a new handle; the old one stays refused.
    const int64 again = open(21000001);
    EXPECT_NE(handle, again);
    EXPECT_EQ("<fail -200>", exchange(handle, "GVN"));
    EXPECT_EQ("00,1.21.0003\r\n", exchange(again, "GVN"));
    // A reply is only there after a command.
    char reply[ZY5KUSB_REPLY_SIZE];
    const int64 fresh = open(1);
    // The order of the arguments means a result below 0: without a command before it there is no
    // reply to fetch.
    EXPECT_GT(0, GetStrCommand(fresh, reply, &status, kTimeout));
}

TEST_F(Zy5kUsb, CommandsReplyAndKeepTheirState) {
    const int64 h = open(kDefaultSerial);
    const std::string info =
        "ZY5K-2000 IMAGING COLORIMETER   " + TodayText("%04d/%02d/%02d 09:00") + "  " +
        "2019/01/01 00:002019/01/01 00:002019/01/01 00:002019/01/01 00:002019/01/01 00:00";
    // The lines run in this order on one instrument, and later ones depend on earlier ones. A
    // refused line answers 99 and must leave the setting alone: FST,0,5 after FST,0,2 still shows
    // filter 2. pdr is asked before and after pds. The second number of gdt is the one gau
    // answered, so gau,0 gives 1 and gdt,0,1 then finds 1200, while gdt,0,9 is refused.
    struct Case {
        const char* line;
        std::string reply;
        const char* state; // setting read after the command, or null
        long long value;
    } cases[] = {
        {"FIN,0", "00", nullptr, 0},
        {"FIN,1", "00", nullptr, 0},
        {"FST,0,2", "00", "filter", 2},
        {"FST,1,6", "00", "nd", 6},
        {"FST,0,5", "99", "filter", 2},
        {"FST,1,7", "99", "nd", 6},
        {"FST,2,0", "99", "filter", 2},
        {"SSS,0000040", "00", "exposure_us", 40},
        {"SSS,0000000", "99", "exposure_us", 40},
        {"SSS,-000001", "99", "exposure_us", 40},
        {"SSS,2000000", "00", "exposure_us", 2000000},
        {"SAG,2", "00", "gain", 2},
        {"SAG,3", "99", "gain", 2},
        {"SAT,256", "00", "accumulation", 256},
        {"SAT,000", "99", "accumulation", 256},
        {"SAT,257", "99", "accumulation", 256},
        {"SAT,001", "00", "accumulation", 1},
        {"SCF,0", "00", nullptr, 0},
        {"GVN", "00,1.21.0003", nullptr, 0},
        {"gci", "00," + info, nullptr, 0},
        {"pdr", "00," + TodayText("%04d,%02d,%02d") + ",12", nullptr, 0},
        {"pds,2020,05,06,14", "00", "periodic_interval", 14},
        {"pdr", "00,2020,05,06,14", "periodic_year", 2020},
        {"gfs", "00,1", nullptr, 0},
        {"gau,0", "00,1", nullptr, 0},
        {"gdt,0,1", "00,1200", nullptr, 0},
        {"gdt,0,9", "99", nullptr, 0},
        {"gau,1", "00,2", nullptr, 0},
        {"gdt,1,2", "00,350", nullptr, 0},
        {"gau,2", "99", nullptr, 0},
        {"MES,2", "99", "capturing", 0},
        {"GVN,1", "99", nullptr, 0},
        {"GMS", "00", nullptr, 0},
        {"XYZ", "99", nullptr, 0},
        {"", "99", nullptr, 0},
        {"FST,0,,1", "99", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(c.reply + "\r\n", exchange(h, c.line));
        // Null marks a line whose effect, if it has one, shows in the replies alone.
        if (c.state) {
            EXPECT_EQ(c.value, setting(c.state));
        }
    }
    // The state outlives the handle.
    int16 status = 0;
    // Filter and periodic date belong to the instrument, not to the handle, so they must be found
    // again after a new open.
    CloseUSBHandle(h, &status);
    const int64 again = open(kDefaultSerial);
    EXPECT_EQ(2, setting("filter"));
    EXPECT_EQ("00,2020,05,06,14\r\n", exchange(again, "pdr"));
}

TEST_F(Zy5kUsb, CaptureAtTimeScaleZeroIsDoneAtOnce) {
    // A uniform field, so every pixel reads alike.
    ASSERT_EQ(1, zy5ksim_load_scenario("[device]\nserial = 21000001\nscene = uniform\n"));
    const int64 h = open(kDefaultSerial);
    // Filter, ND, exposure, gain and number of reads have to be set before MES,0, which captures
    // with the values in force.
    for (const char* line : {"FST,0,0", "FST,1,0", "SSS,0015625", "SAG,0", "SAT,004", "MES,0"})
        ASSERT_EQ("00\r\n", exchange(h, line)) << line;
    EXPECT_EQ("00\r\n", exchange(h, "GMS"));
    std::vector<int32> raw;
    ASSERT_EQ(0, readRaw(h, raw));
    // Uniform Y 500, K 10, 15625 us -> 4687.5 + dark 200.3125 per read.
    EXPECT_EQ(4 * 4888, raw[0]);
    // Index 999999 is the last image pixel. The two smear rows follow it and see no light.
    EXPECT_EQ(4 * 4888, raw[999999]);
    EXPECT_EQ(4 * 200, raw[1000000]); // smear rows
    EXPECT_EQ(4 * 200, raw[1001999]);
    std::vector<uint16> video;
    EXPECT_EQ(-1, readVideo(h, video)); // the last frame is a raw one

    ASSERT_EQ("00\r\n", exchange(h, "MVF"));
    EXPECT_EQ("00\r\n", exchange(h, "GMS"));
    ASSERT_EQ(0, readVideo(h, video));
    EXPECT_EQ(4888, video[0]); // one read, SAT ignored
    EXPECT_EQ(4888, video[249999]);
    // The raw and the video capture both count.
    EXPECT_EQ(2, setting("captures"));
}

TEST_F(Zy5kUsb, CaptureIsBusyWhileItRunsAndStopsOnAbort) {
    // 27 s for MES, 21 s for MVF: far longer than the test, also under a sanitizer on a busy machine.
    zy5ksim_set_time_scale(20.0);
    const int64 h = open(kDefaultSerial);
    ASSERT_EQ("00\r\n", exchange(h, "SSS,1000000"));
    ASSERT_EQ("00\r\n", exchange(h, "MES,0"));
    EXPECT_EQ("01\r\n", exchange(h, "GMS"));
    // A refused start must not disturb the capture under way; the state is checked two reads
    // later.
    EXPECT_EQ("01\r\n", exchange(h, "MES,0")); // refused while running
    EXPECT_EQ("01\r\n", exchange(h, "MVF"));
    std::vector<int32> raw;
    // While a capture runs there is no frame to read, and the answer is the same -1 as with no
    // capture at all.
    EXPECT_EQ(-1, readRaw(h, raw));
    EXPECT_EQ(1, setting("capturing"));
    EXPECT_EQ("00\r\n", exchange(h, "MES,1"));
    EXPECT_EQ("00\r\n", exchange(h, "GMS"));
    EXPECT_EQ(-1, readRaw(h, raw)); // nothing completed
    // The counter takes completed captures, so the aborted one is missing.
    EXPECT_EQ(0, setting("captures"));

    // FIN also ends a running capture.
    ASSERT_EQ("00\r\n", exchange(h, "MVF"));
    // Shows that the capture really runs, since FIN on an idle instrument would also leave GMS at
    // 00.
    EXPECT_EQ("01\r\n", exchange(h, "GMS"));
    EXPECT_EQ("00\r\n", exchange(h, "FIN,0"));
    EXPECT_EQ("00\r\n", exchange(h, "GMS"));
}

TEST_F(Zy5kUsb, CaptureCompletesAfterItsScaledDuration) {
    zy5ksim_set_time_scale(0.01); // 3.3 ms
    const int64 h = open(kDefaultSerial);
    ASSERT_EQ("00\r\n", exchange(h, "SSS,0000040"));
    ASSERT_EQ("00\r\n", exchange(h, "MES,0"));
    std::string reply;
    // The first poll may already find the capture done, so both answers are accepted and the loop
    // has no fixed number of busy replies. The limit keeps a capture that never ends from hanging
    // the test.
    for (int poll = 0; poll < 20000 && reply != "00\r\n"; ++poll) {
        reply = exchange(h, "GMS");
        ASSERT_TRUE(reply == "00\r\n" || reply == "01\r\n") << reply;
    }
    EXPECT_EQ("00\r\n", reply);
    std::vector<int32> raw;
    EXPECT_EQ(0, readRaw(h, raw));
    EXPECT_EQ(1, setting("captures"));
}

// The finder's pace: a video capture takes its frame time even at time scale 0; a raw capture does not.
TEST_F(Zy5kUsb, VideoFramePaceHoldsAtTimeScaleZero) {
    // Long enough that a loaded machine (a sanitizer build beside the window tests) still asks while
    // the frame runs.
    zy5ksim_set_video_frame_ms(500);
    const int64 h = open(kDefaultSerial);
    // A raw capture first, to show that the frame time set above does not apply to it.
    ASSERT_EQ("00\r\n", exchange(h, "MES,0"));
    EXPECT_EQ("00\r\n", exchange(h, "GMS"));
    // Taken before MVF is sent, so the time measured cannot be shorter than the frame time.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ("00\r\n", exchange(h, "MVF"));
    EXPECT_EQ("01\r\n", exchange(h, "GMS"));
    std::string reply;
    for (int poll = 0; poll < 100000 && reply != "00\r\n"; ++poll)
        reply = exchange(h, "GMS");
    EXPECT_EQ("00\r\n", reply);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    std::vector<uint16> video;
    EXPECT_EQ(0, readVideo(h, video));

    zy5ksim_reset();                   // the pace ends with the scenario
    // The limit is 10000 ms, as for video_frame_ms in a scenario. The refused value must not
    // replace the 0 left by the reset, which is why the next MVF is done at once.
    zy5ksim_set_video_frame_ms(10001); // refused
    const int64 again = open(kDefaultSerial);
    ASSERT_EQ("00\r\n", exchange(again, "MVF"));
    EXPECT_EQ("00\r\n", exchange(again, "GMS"));
}

TEST_F(Zy5kUsb, FramesFollowFilterNdGainAndAccumulation) {
    // Three different values, so that a filter bound to the wrong channel changes the result.
    const float x = 100.0f, y = 200.0f, z = 300.0f;
    // A scene of 1 x 1 is spread over the whole sensor, and with it each image pixel reads alike.
    ASSERT_EQ(1, zy5ksim_set_scene(kDefaultSerial, &x, &y, &z, 1, 1));
    // There is no instrument 12345, so the scene is refused.
    EXPECT_EQ(0, zy5ksim_set_scene(12345, &x, &y, &z, 1, 1));
    const int64 h = open(kDefaultSerial);
    // The sums are made per read and rounded there. For Y 200 at ND 3 and gain 2 the signal is 10
    // * 200 * 0.12 * 2 = 480 and the dark part 200.67, together 681 in whole counts. For Z 300 at
    // gain 4 it is 12000 less 0.5 for the exposure, plus 201.33, which gives 12201; 256 reads
    // multiply the rounded value.
    struct Case {
        const char* filter;
        const char* nd;
        const char* gain;
        const char* accumulation;
        int32 expected; // one raw value: sum of reads
    } cases[] = {
        // t = 16666 us: signal = 10 * S * 0.99999... * T * G; dark = 200 + 20 * 0.016666 * G
        {"FST,0,0", "FST,1,0", "SAG,0", "SAT,001", 2200},
        {"FST,0,1", "FST,1,0", "SAG,0", "SAT,001", 1200},
        {"FST,0,2", "FST,1,0", "SAG,0", "SAT,001", 3200},
        {"FST,0,4", "FST,1,0", "SAG,0", "SAT,001", 200},
        {"FST,0,0", "FST,1,3", "SAG,1", "SAT,001", 200 + 1 + 480},
        {"FST,0,2", "FST,1,6", "SAG,2", "SAT,008", 8 * (200 + 1 + 120)},
        {"FST,0,2", "FST,1,0", "SAG,2", "SAT,003", 3 * 12201},
        {"FST,0,2", "FST,1,0", "SAG,2", "SAT,256", 256 * 12201},
    };
    ASSERT_EQ("00\r\n", exchange(h, "SSS,0016666"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.filter << " " << c.nd << " " << c.gain << " " << c.accumulation);
        // Each case sends the four settings anew because the instrument keeps them from one
        // capture to the next.
        for (const char* line : {c.filter, c.nd, c.gain, c.accumulation, "MES,0"})
            ASSERT_EQ("00\r\n", exchange(h, line)) << line;
        std::vector<int32> raw;
        ASSERT_EQ(0, readRaw(h, raw));
        EXPECT_EQ(c.expected, raw[0]);
        EXPECT_EQ(c.expected, raw[123456]);
    }
    // A saturating scene clips each read.
    const float bright = 1e5f;
    // Gain 2 and SAT,256 are still set from the last case, hence the 256 reads below. The video
    // frame is one read and stops at 16383.
    ASSERT_EQ(1, zy5ksim_set_scene(kDefaultSerial, &bright, &bright, &bright, 1, 1));
    ASSERT_EQ("00\r\n", exchange(h, "MES,0"));
    std::vector<int32> raw;
    ASSERT_EQ(0, readRaw(h, raw));
    EXPECT_EQ(256 * 16383, raw[0]);
    ASSERT_EQ("00\r\n", exchange(h, "MVF"));
    std::vector<uint16> video;
    ASSERT_EQ(0, readVideo(h, video));
    EXPECT_EQ(16383, video[0]);
}

TEST_F(Zy5kUsb, TemperatureComesFromTheScenario) {
    int64 h = open(kDefaultSerial);
    unsigned char work[ZY5KUSB_WORK_SIZE];
    uint32 block[5] = {};
    float temperature = -1.0f;
    int16 status = 1;
    EXPECT_EQ(0, GetTempData(h, work, ZY5KUSB_DATA_TEMPERATURE, &temperature, block, &status, kTimeout));
    EXPECT_EQ(0, status);
    EXPECT_EQ(25.0f, temperature);
    EXPECT_EQ(0u, block[0]);
    // 9 is not the data kind for the temperature, and the call fails with -1.
    EXPECT_GT(0, GetTempData(h, work, 9, &temperature, block, &status, kTimeout));
    EXPECT_EQ(-1, status);

    ASSERT_EQ(1, zy5ksim_load_scenario("[device]\nserial = 7\ntemperature = 2000\n")) << lastError();
    // The new scenario holds another instrument, so a handle for serial 7 is needed. Its 2000
    // degrees come back unchanged, since no range is applied.
    h = open(7);
    EXPECT_EQ(0, GetTempData(h, work, ZY5KUSB_DATA_TEMPERATURE, &temperature, block, &status, kTimeout));
    EXPECT_EQ(2000.0f, temperature);
}

TEST_F(Zy5kUsb, FaultsOnCommands) {
    const int64 h = open(kDefaultSerial);
    // Calls are counted from when the rule is added, so the second GVN below is the one hit. The
    // status stands alone in its reply, without the version.
    ASSERT_EQ(1, zy5ksim_add_fault("match=GVN nth=2 action=status:10"));
    EXPECT_EQ("00,1.21.0003\r\n", exchange(h, "GVN"));
    EXPECT_EQ("10\r\n", exchange(h, "GVN"));
    EXPECT_EQ("00,1.21.0003\r\n", exchange(h, "GVN"));

    // Two words in the match leave the filter command FST,0,1 alone and hit the ND command.
    // count=1 lets the same line through the next time.
    ASSERT_EQ(1, zy5ksim_add_fault("match=FST,1 count=1 action=transport:-10"));
    EXPECT_EQ("00\r\n", exchange(h, "FST,0,1"));
    EXPECT_EQ("<fail -10>", exchange(h, "FST,1,3"));
    EXPECT_EQ(0, setting("nd")); // not carried out
    EXPECT_EQ("00\r\n", exchange(h, "FST,1,3"));

    // The reply text replaces what the command would answer, and the line end is still added.
    ASSERT_EQ(1, zy5ksim_add_fault("match=gfs action=reply:\"00,0\""));
    EXPECT_EQ("00,0\r\n", exchange(h, "gfs"));

    // A reply without line end leaves no CR anywhere in the buffer.
    ASSERT_EQ(1, zy5ksim_add_fault("match=pdr action=nocr"));
    int16 status = 0;
    // Sent without exchange(), because the reply buffer has to be prepared between the two calls.
    ASSERT_EQ(0, SetStrCommand(h, "pdr\r\n", &status, kTimeout));
    char reply[ZY5KUSB_REPLY_SIZE];
    // Filled with CR, so that a call that writes the text and leaves the rest of the buffer as it
    // was would be caught.
    std::memset(reply, '\r', sizeof reply);
    ASSERT_EQ(0, GetStrCommand(h, reply, &status, kTimeout));
    EXPECT_EQ(nullptr, std::memchr(reply, '\r', sizeof reply));
    EXPECT_EQ("00," + TodayText("%04d,%02d,%02d") + ",12", std::string(reply));

    // A device that stays busy: GMS answers 01 even at time scale 0, until the rule is gone.
    ASSERT_EQ(1, zy5ksim_add_fault("match=GMS action=busy"));
    EXPECT_EQ("01\r\n", exchange(h, "GMS"));
    EXPECT_EQ("01\r\n", exchange(h, "GMS"));
    // Drops the earlier rules as well, so GVN and the others answer normally again.
    zy5ksim_clear_faults();
    EXPECT_EQ("00\r\n", exchange(h, "GMS"));
    EXPECT_EQ("00,1.21.0003\r\n", exchange(h, "GVN"));

    // A capture started under "busy" never completes; MES,1 ends it.
    ASSERT_EQ(1, zy5ksim_add_fault("match=MES,0 count=1 action=busy"));
    EXPECT_EQ("00\r\n", exchange(h, "MES,0"));
    EXPECT_EQ("01\r\n", exchange(h, "GMS"));
    EXPECT_EQ("01\r\n", exchange(h, "GMS"));
    EXPECT_EQ("00\r\n", exchange(h, "MES,1"));
    EXPECT_EQ("00\r\n", exchange(h, "GMS"));
    // The rule has used up its one firing, so this capture runs normally and is done at once.
    EXPECT_EQ("00\r\n", exchange(h, "MES,0"));
    EXPECT_EQ("00\r\n", exchange(h, "GMS"));

    // A transport failure of the reply read.
    ASSERT_EQ(1, zy5ksim_add_fault("match=@GetStrCommand count=1 action=transport:-300"));
    EXPECT_EQ("<fail -300>", exchange(h, "GVN"));
}

TEST_F(Zy5kUsb, FaultsOnEntryPoints) {
    ASSERT_EQ(1, zy5ksim_add_fault("match=@GetConnectedList count=1 action=transport:-102"));
    int64 ids[10];
    int16 status = 0;
    // A failed list call returns a negative number, not 0, because 0 means that nothing is
    // connected.
    EXPECT_GT(0, GetConnectedList(ids, &status, kTimeout));
    EXPECT_EQ(-102, status);
    EXPECT_EQ(1, GetConnectedList(ids, &status, kTimeout));

    ASSERT_EQ(1, zy5ksim_add_fault("match=@GetUSBHandle count=1 action=handle0"));
    // The return value 0 is the failure here, while the open that follows works because the rule
    // fires once.
    EXPECT_EQ(0, GetUSBHandle(kDefaultSerial, &status, kTimeout));
    const int64 h = open(kDefaultSerial);

    // A finished raw frame must exist, or -1 would come back without the fault.
    ASSERT_EQ("00\r\n", exchange(h, "MES,0"));
    ASSERT_EQ(1, zy5ksim_add_fault("match=@GetMesDataLong count=1 action=status:-1"));
    std::vector<int32> raw;
    EXPECT_EQ(-1, readRaw(h, raw));
    // The failed read did not use up the frame, so a second try gets it.
    EXPECT_EQ(0, readRaw(h, raw));

    ASSERT_EQ(1, zy5ksim_add_fault("match=@GetTempData action=status:-5"));
    unsigned char work[ZY5KUSB_WORK_SIZE];
    uint32 block[5] = {};
    float temperature = -1.0f;
    EXPECT_GT(0, GetTempData(h, work, ZY5KUSB_DATA_TEMPERATURE, &temperature, block, &status, kTimeout));
    EXPECT_EQ(-5, status);
    // A failed call leaves the caller's temperature as it was.
    EXPECT_EQ(-1.0f, temperature);
}

TEST_F(Zy5kUsb, DroppedDeviceFailsEveryCallAndLeavesTheList) {
    ASSERT_EQ(1, zy5ksim_load_scenario("[device]\nserial = 1\n[device]\nserial = 2\n"));
    ASSERT_EQ(1, zy5ksim_add_fault("match=MES serial=1 action=drop"));
    const int64 one = open(1);
    const int64 two = open(2);
    // Sent to serial 2 first, so a rule that ignored the serial would drop the wrong instrument
    // here.
    EXPECT_EQ("00\r\n", exchange(two, "MES,0")); // the rule is for serial 1 only
    EXPECT_EQ("00,1.21.0003\r\n", exchange(one, "GVN"));
    // The command that triggers the drop fails as well, and from then on the handle is dead for
    // commands and data.
    EXPECT_EQ("<fail -200>", exchange(one, "MES,0"));
    EXPECT_EQ("<fail -200>", exchange(one, "GVN"));
    std::vector<int32> raw;
    EXPECT_EQ(-200, readRaw(one, raw));
    int16 status = 0;
    int64 ids[10];
    ASSERT_EQ(1, GetConnectedList(ids, &status, kTimeout));
    EXPECT_EQ(kIdPrefix | 2, ids[0]);
    EXPECT_EQ(0, GetUSBHandle(1, &status, kTimeout));
    EXPECT_EQ(-200, status);
    // The other instrument still has the frame it captured before the drop.
    EXPECT_EQ(0, readRaw(two, raw));
}

TEST_F(Zy5kUsb, BadFaultRuleIsRefusedWithAReason) {
    EXPECT_EQ(0, zy5ksim_add_fault("match=GVN action=explode"));
    EXPECT_NE(std::string::npos, lastError().find("explode")) << lastError();
    // Null is refused like a bad rule and must not crash.
    EXPECT_EQ(0, zy5ksim_add_fault(nullptr));
    const int64 h = open(kDefaultSerial);
    // No rule may remain from the refused texts.
    EXPECT_EQ("00,1.21.0003\r\n", exchange(h, "GVN"));
}

TEST_F(Zy5kUsb, TranscriptRecordsCommandsAndDataCalls) {
    int64 ids[10];
    int16 status = 0;
    GetConnectedList(ids, &status, kTimeout);
    // The id from the list is cut to its low 32 bits, as a host would do it, and the transcript
    // shows that number as the serial.
    const int64 h = GetUSBHandle(static_cast<int32>(ids[0]), &status, kTimeout);
    exchange(h, "GVN");
    exchange(h, "gci");
    exchange(h, "MES,0");
    std::vector<int32> raw;
    readRaw(h, raw);
    std::vector<uint16> video;
    // The last frame is a raw one, so this read fails, yet the call is recorded all the same.
    readVideo(h, video);
    float temperature = 0.0f;
    uint32 block[5] = {};
    // The temperature call is made without a work buffer here.
    GetTempData(h, nullptr, ZY5KUSB_DATA_TEMPERATURE, &temperature, block, &status, kTimeout);
    CloseUSBHandle(h, &status);
    // Commands appear as they were sent, without line end, and the two calls that carry them are
    // not listed. Entry points start with @. There is no line end after the last entry.
    const std::string expected =
        "@GetConnectedList\n@GetUSBHandle 21000001\nGVN\ngci\nMES,0\n@GetMesDataLong\n"
        "@GetMesDataShort\n@GetTempData\n@CloseUSBHandle";
    EXPECT_EQ(expected, transcript());
    char small[8];
    // The result is the full length even when the text is cut, so a caller can see that its buffer
    // was too small. Eight characters hold seven and the terminator.
    EXPECT_EQ(static_cast<int>(expected.size()), zy5ksim_get_transcript(small, sizeof small));
    EXPECT_STREQ("@GetCon", small);
    zy5ksim_clear_transcript();
    EXPECT_EQ("", transcript());
}

TEST_F(Zy5kUsb, ScenarioLoadReplacesAllOrNothing) {
    ASSERT_EQ(1, zy5ksim_load_scenario(kThreeDevices));
    EXPECT_EQ(0, zy5ksim_load_scenario("[device]\nserial = 9\ncolour = red\n"));
    EXPECT_NE(std::string::npos, lastError().find("line 3")) << lastError();
    int64 ids[10];
    int16 status = 0;
    // Still three: the two good lines before the bad key have not replaced anything.
    EXPECT_EQ(3, GetConnectedList(ids, &status, kTimeout));
    EXPECT_EQ(0, zy5ksim_load_scenario_file("/nonexistent/scenario.ini"));
    EXPECT_NE(std::string::npos, lastError().find("/nonexistent/scenario.ini"));

    const TestFolder scratch("zy5ksim");
    const std::string path = (scratch.Path() / "scenario.ini").string();
    std::ofstream(path)
        << "time_scale = 100\n[device]\nserial = 31\n[fault]\nmatch = GVN\naction = status:99\n";
    ASSERT_EQ(1, zy5ksim_load_scenario_file(path.c_str())) << lastError();
    EXPECT_EQ(1, GetConnectedList(ids, &status, kTimeout));
    EXPECT_EQ(kIdPrefix | 31, ids[0]);
    const int64 h = open(31);
    // The fault in the file is active, and so is its time scale, as the busy answer below shows.
    EXPECT_EQ("99\r\n", exchange(h, "GVN"));
    ASSERT_EQ("00\r\n", exchange(h, "MVF"));
    EXPECT_EQ("01\r\n", exchange(h, "GMS")); // time_scale 100 from the file: 4.6 s

    // An empty scenario: nothing attached.
    ASSERT_EQ(1, zy5ksim_load_scenario("# nothing\n"));
    // 0 is a valid count and not an error.
    EXPECT_EQ(0, GetConnectedList(ids, &status, kTimeout));
    EXPECT_EQ(-1, ids[0]);
}

TEST_F(Zy5kUsb, ResetRestoresTheDefault) {
    ASSERT_EQ(1, zy5ksim_load_scenario(kThreeDevices));
    const int64 h = open(1);
    // From here on the test changes what the reset has to undo: a fault, the time scale and a
    // filter, besides the scenario and the open handle.
    zy5ksim_add_fault("match=GVN action=status:10");
    zy5ksim_set_time_scale(1.0);
    exchange(h, "FST,0,2");
    zy5ksim_reset();
    // Has to come straight after the reset, since the calls that follow are recorded again.
    EXPECT_EQ("", transcript());
    // A handle opened before the reset is refused, even if its serial exists in the new scenario.
    EXPECT_EQ("<fail -200>", exchange(h, "GVN"));
    int64 ids[10];
    int16 status = 0;
    ASSERT_EQ(1, GetConnectedList(ids, &status, kTimeout));
    EXPECT_EQ(kIdPrefix | kDefaultSerial, ids[0]);
    const int64 fresh = open(kDefaultSerial);
    EXPECT_EQ("00,1.21.0003\r\n", exchange(fresh, "GVN"));
    EXPECT_EQ(0, setting("filter"));
    EXPECT_EQ("00\r\n", exchange(fresh, "MES,0"));
    // Done at once, so the time scale is back at 0.
    EXPECT_EQ("00\r\n", exchange(fresh, "GMS"));
}

TEST_F(Zy5kUsb, UnusedEntryPointsAnswerWithoutHarm) {
    char version[16];
    EXPECT_EQ(0, GetDllVersion(version, sizeof version));
    EXPECT_STREQ("1.00.0000", version);
    EXPECT_EQ(0, GetDriverVersion(version, sizeof version));
    int16 status = 0;
    uint32 value = 0;
    // The call exists so that a host can link to it, but it answers with a failure and status -1.
    EXPECT_GT(0, GetInternalStatus(open(kDefaultSerial), &value, &status, kTimeout));
    EXPECT_EQ(-1, status);
}

TEST_F(Zy5kUsb, ConcurrentCallsOnSeveralInstruments) {
    ASSERT_EQ(1, zy5ksim_load_scenario(kThreeDevices));
    const int32 serials[3] = {1, 21000001, 2147483647};
    // The threads count failures here and the check is made once at the end. The counter is atomic
    // because three threads raise it.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int32 serial : serials)
        threads.emplace_back([serial, &wrong] {
            // Each round lists, opens, sends and closes, so handles come and go while the other
            // threads use theirs.
            for (int i = 0; i < 100; ++i) {
                int16 status = 0;
                int64 ids[10];
                GetConnectedList(ids, &status, kTimeout);
                const int64 h = GetUSBHandle(serial, &status, kTimeout);
                // MVF can be repeated at once because the time scale is 0; with a longer frame the
                // next round would get 01. If GVN fails, MVF is not sent and the round counts
                // once.
                if (exchange(h, "GVN") != "00,1.21.0003\r\n" || exchange(h, "MVF") != "00\r\n") ++wrong;
                CloseUSBHandle(h, &status);
            }
        });
    // The threads use the counter by reference, so they must have ended before it is read and goes
    // out of scope.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(0, wrong.load());
}
