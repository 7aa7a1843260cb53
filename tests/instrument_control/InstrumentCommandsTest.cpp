/*
 * Checks the commands one level above DeviceCommunicator: the exact text each one sends, how it
 * reads the reply, and which code it returns when the reply is of no use. The fixture opens the
 * fake device and clears the record, so that a test sees only its own lines. Answer then scripts
 * the replies by command word. Sequences of several commands are judged by the order of the
 * recorded lines, which also shows where they stopped after a failure.
 */
#include "instrument_control/InstrumentCommands.h"
#include "FakeUsb.h"
#include "instrument_control/DeviceCommunicator.h"
#include "shared/ResultCodes.h"

#include <gtest/gtest.h>

#include <map>

using namespace zy;

namespace {

class InstrumentCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Usb::Reset();
        ASSERT_EQ(device.Open(1), RESULT_OK);
        // Removes the "@open 1" from the call above, which would otherwise head each expected
        // list.
        fake::Usb::lines.clear();
    }
    // Replies are chosen by the first three characters, case included, so "FIN,0" and "FIN,1" get
    // the same one. The responder keeps its own copies, as it is called long after Answer has
    // returned.
    void Answer(std::map<std::string, std::string> replies, std::string otherwise = "00\r\n") {
        fake::Usb::responder = [replies, otherwise](const std::string& line) {
            const std::string word = line.substr(0, 3);
            auto it = replies.find(word);
            return it == replies.end() ? otherwise : it->second;
        };
    }
    DeviceCommunicator device{fake::Usb::EntryPoints()};
    // Declared after device because it is built from it; members are constructed in this order.
    InstrumentCommands commands{device};
};

// One row per command: how to call it, the line it must send, and its own code for a reply whose
// status is unlisted or unreadable.
struct SenderCase {
    const char* name;
    std::function<int(InstrumentCommands&)> send;
    const char* line;
    int codeForUnusableReply;
};

std::vector<SenderCase> Senders() {
    // Static so that the lambdas below can use them without a capture and after this function has
    // returned. The values are only a place to write to; the tests look at the result codes.
    static std::int32_t version, value, counter;
    static std::string text;
    static PeriodicCalibrationInfo info;
    // Some arguments have a fixed width, filled with zeros: 40 becomes 0000040 for SSS, 1 becomes
    // 001 for SAT, and month 4 becomes 04 for pds. Values that already fill the width, such as
    // 2000000, go out unchanged.
    return {
        {"FIN 0", [](InstrumentCommands& c) { return c.Fin(0); }, "FIN,0\r\n", -5010},
        {"FST 1 6", [](InstrumentCommands& c) { return c.Fst(1, 6); }, "FST,1,6\r\n", -5010},
        {"GMS", [](InstrumentCommands& c) { return c.Gms(); }, "GMS\r\n", -5020},
        {"MES 1", [](InstrumentCommands& c) { return c.Mes(1); }, "MES,1\r\n", -5030},
        {"MVF", [](InstrumentCommands& c) { return c.Mvf(); }, "MVF\r\n", -5040},
        {"SSS 40", [](InstrumentCommands& c) { return c.Sss(40); }, "SSS,0000040\r\n", -5050},
        {"SSS 2000000", [](InstrumentCommands& c) { return c.Sss(2000000); }, "SSS,2000000\r\n", -5050},
        {"SAG 2", [](InstrumentCommands& c) { return c.Sag(2); }, "SAG,2\r\n", -5060},
        {"SAT 1", [](InstrumentCommands& c) { return c.Sat(1); }, "SAT,001\r\n", -5070},
        {"SAT 256", [](InstrumentCommands& c) { return c.Sat(256); }, "SAT,256\r\n", -5070},
        {"SCF 0", [](InstrumentCommands& c) { return c.Scf(0); }, "SCF,0\r\n", -5130},
        {"GVN", [](InstrumentCommands& c) { return c.Gvn(version); }, "GVN\r\n", -5000},
        {"gci", [](InstrumentCommands& c) { return c.Gci(text); }, "gci\r\n", -5000},
        {"pdr", [](InstrumentCommands& c) { return c.Pdr(info); }, "pdr\r\n", -5000},
        {"pds", [](InstrumentCommands& c) { return c.Pds(2019, 4, 16, 12); }, "pds,2019,04,16,12\r\n", -5000},
        {"gfs", [](InstrumentCommands& c) { return c.Gfs(); }, "gfs\r\n", -5000},
        {"gau 1", [](InstrumentCommands& c) { return c.Gau(1, value); }, "gau,1\r\n", -5000},
        {"gdt 0 123", [](InstrumentCommands& c) { return c.Gdt(0, 123, counter); }, "gdt,0,123\r\n", -5000},
    };
}

} // namespace

TEST_F(InstrumentCommandsTest, EachSenderSendsItsExactLineAndItsOwnCode) {
    for (const SenderCase& c : Senders()) {
        SCOPED_TRACE(c.name);
        fake::Usb::lines.clear();
        // One reply has to suit all the commands: its first value has the form Gvn needs, and four
        // values after the status are what Pdr needs.
        Answer({}, "00,1.21.0003,1,2,3\r\n");
        EXPECT_EQ(c.send(commands), RESULT_OK);
        EXPECT_EQ(fake::Usb::Lines(), std::vector<std::string>{c.line});

        Answer({}, "10\r\n"); // unlisted status
        EXPECT_EQ(c.send(commands), c.codeForUnusableReply);
        Answer({}, "00,1"); // no CR
        EXPECT_EQ(c.send(commands), c.codeForUnusableReply);
        Answer({}, "garbage,1\r\n"); // a status without digits
        EXPECT_EQ(c.send(commands), c.codeForUnusableReply);
    }
}

TEST_F(InstrumentCommandsTest, MappedStatusesPassUnchanged) {
    fake::Usb::setResult = -1;
    fake::Usb::setStatus = -300;
    std::int32_t version = 0;
    EXPECT_EQ(commands.Fst(1, 0), ERR_DEVICE_CODE_300);
    EXPECT_EQ(commands.Gvn(version), ERR_DEVICE_CODE_300);
    // setStatus is still -300 here, so the results below also show that a transport status counts
    // only when the call itself fails.
    fake::Usb::setResult = 0;
    Answer({{"GMS", "01\r\n"}});
    EXPECT_EQ(commands.Gms(), RESULT_DEVICE_STATUS1);
    Answer({{"GMS", "02\r\n"}});
    EXPECT_EQ(commands.Gms(), RESULT_DEVICE_STATUS2);
}

TEST_F(InstrumentCommandsTest, VersionNumber) {
    // The text must be 9 characters long, and its digits are taken by position: 1.21.0003 gives 1
    // * 1000000 + 21 * 10000 + 3 = 1210003. The separators may be other characters, and letters in
    // place of digits give 0. A text of 7 or 10 characters is refused, and the -7 shows that the
    // output is left alone.
    struct Case {
        const char* reply;
        int result;
        std::int32_t version;
    } cases[] = {
        {"00,1.21.0003\r", 1, 1210003}, {"00,2-05_0120\r", 1, 2050120},
        {"00,x.yy.zzzz\r", 1, 0},       {"00,1.21.03\r", -5000, -7},
        {"00,1.21.00030\r", -5000, -7}, {"00\r", -5000, -7}, // no version field at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        Answer({}, c.reply);
        std::int32_t version = -7;
        EXPECT_EQ(commands.Gvn(version), c.result);
        EXPECT_EQ(version, c.version);
    }
}

TEST_F(InstrumentCommandsTest, ResetPairStopsAtTheFirstFailure) {
    Answer({{"FIN", "10\r"}});
    EXPECT_EQ(commands.ResetPair(), ERR_DEVICE_FST);
    // FIN,1 is missing: the second command is not sent once the first has failed.
    EXPECT_EQ(fake::Usb::Lines(), std::vector<std::string>{"FIN,0\r\n"});
    fake::Usb::lines.clear();
    Answer({});
    EXPECT_EQ(commands.ResetPair(), RESULT_OK);
    EXPECT_EQ(fake::Usb::Lines(), (std::vector<std::string>{"FIN,0\r\n", "FIN,1\r\n"}));
}

TEST_F(InstrumentCommandsTest, FunctionCheck) {
    // Variant 0 sends nothing and succeeds. With variant 1 a flag of 1 passes, while a flag of 0
    // sends SCF,0 and calls the close callback. The result is then -5130 even though SCF itself is
    // answered with 00, so the code reports the failed check and not the SCF command.
    struct Case {
        int variant;
        const char* gfsReply;
        int result;
        std::vector<std::string> lines;
        bool closed;
    } cases[] = {
        {1, "00,1\r", 1, {"gfs\r\n"}, false},   {1, "00,0\r", -5130, {"gfs\r\n", "SCF,0\r\n"}, true},
        {1, "00\r", -5000, {"gfs\r\n"}, false}, // a reply without the flag is not a flag of 0
        {1, "10\r", -5000, {"gfs\r\n"}, false}, {0, "00,0\r", 1, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.variant) + " " + c.gfsReply);
        fake::Usb::lines.clear();
        Answer({{"gfs", c.gfsReply}});
        bool closed = false;
        EXPECT_EQ(commands.FunctionCheck(c.variant, [&] { closed = true; }), c.result);
        EXPECT_EQ(fake::Usb::Lines(), c.lines);
        EXPECT_EQ(closed, c.closed);
    }
}

TEST_F(InstrumentCommandsTest, MaintenanceCountersReadBothUnits) {
    // The number from gau becomes the last argument of gdt for the same unit: 17 leads to
    // "gdt,0,17" and so to 1000. Other lines get 99, so a wrong or swapped number fails the read.
    fake::Usb::responder = [](const std::string& line) -> std::string {
        if (line == "gau,0\r\n") return "00,17\r\n";
        if (line == "gau,1\r\n") return "00,-3\r\n";
        if (line == "gdt,0,17\r\n") return "00,1000\r\n";
        if (line == "gdt,1,-3\r\n") return "00,2000\r\n";
        return "99\r\n";
    };
    std::int32_t out[2] = {0, 0};
    EXPECT_EQ(commands.ReadMaintenanceCounters(out), RESULT_OK);
    EXPECT_EQ(out[0], 1000);
    EXPECT_EQ(out[1], 2000);
    EXPECT_EQ(fake::Usb::Lines(),
              (std::vector<std::string>{"gau,0\r\n", "gdt,0,17\r\n", "gau,1\r\n", "gdt,1,-3\r\n"}));

    fake::Usb::lines.clear();
    Answer({{"gau", "10\r"}});
    EXPECT_EQ(commands.ReadMaintenanceCounters(out), ERR_DEVICE_COMM);
    // A failed gau ends the whole read: neither its gdt nor the second unit is tried.
    EXPECT_EQ(fake::Usb::Lines(), std::vector<std::string>{"gau,0\r\n"});

    device.Close();
    // Cleared after Close, which records a line of its own.
    fake::Usb::lines.clear();
    EXPECT_EQ(commands.ReadMaintenanceCounters(out), ERR_DEVICE_COMM);
    EXPECT_TRUE(fake::Usb::Lines().empty());
}

TEST_F(InstrumentCommandsTest, PeriodicRecordIsWrittenOnlyFromACompleteReply) {
    // The 9s appear in neither reply, so they show whether the record was written.
    PeriodicCalibrationInfo info{9, 9, 9, 9};
    // Only three values follow the status and the interval is missing, so the year must not be
    // taken over either.
    Answer({{"pdr", "00,2019,4,16\r"}});
    EXPECT_EQ(commands.Pdr(info), ERR_DEVICE_COMM);
    EXPECT_EQ(info.year, 9);
    Answer({{"pdr", "00,2019,4,16,12\r"}});
    EXPECT_EQ(commands.Pdr(info), RESULT_OK);
    EXPECT_EQ(info.year, 2019);
    EXPECT_EQ(info.month, 4);
    EXPECT_EQ(info.day, 16);
    EXPECT_EQ(info.intervalMonths, 12);
}

TEST_F(InstrumentCommandsTest, FrameReadGivesItsOwnCode) {
    std::int32_t frame[2] = {};
    // A status without a code of its own is replaced by the frame code, while a mapped one such as
    // -200 passes through unchanged.
    fake::Usb::dataStatus = -5; // unlisted: -1
    EXPECT_EQ(commands.ReadFrame(frame), ERR_DEVICE_FRAME);
    fake::Usb::dataStatus = -200;
    EXPECT_EQ(commands.ReadFrame(frame), ERR_DEVICE_COMM);
}
