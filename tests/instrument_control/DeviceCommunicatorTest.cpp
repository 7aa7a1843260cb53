/*
 * Checks the path of one command through DeviceCommunicator: a line goes out, a reply comes back,
 * ExchangeReply splits it, and a status becomes a result code. The first tests call the status
 * table and the parser directly. The fixture's tests put the fake transport behind the device,
 * steer it through its static fields and read the recorded lines back. Those fields are shared by
 * the whole process, so the fixture resets them before each test.
 */
#include "instrument_control/DeviceCommunicator.h"
#include "FakeUsb.h"
#include "instrument_control/DeviceStatusTable.h"
#include "instrument_control/ExchangeReply.h"
#include "shared/ResultCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using namespace zy;

TEST(DeviceStatusTable, MapsEveryListedStatusAndFailsTheRest) {
    // Positive statuses come from the device and negative ones from the transport, so the sign
    // matters: -10 has a code of its own, while 10 falls to -1 like other unlisted values.
    struct Case {
        int status;
        int result;
    } cases[] = {
        {2, 3},       {1, 2},       {0, 1},        {-1, -1},   {-9, -1},      {-10, -5010},
        {-11, -5140}, {-12, -5140}, {-13, -5140},  {-100, -1}, {-102, -5200}, {-103, -5150},
        {-104, -1},   {-110, -1},   {-200, -5000}, {-206, -1}, {-300, -5300}, {3, -1},
        {10, -1},     {-14, -1},    {-9999, -1},   {99, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(MapDeviceStatus(static_cast<std::int16_t>(c.status)), c.result);
    }
}

TEST(ExchangeReply, SplitsFieldsAndMapsTheStatusOfTheLastTwoCharacters) {
    // The status is read from the end of the first field that is not empty. "E0100" ends in "00",
    // so the status is 0 and the result 1. Empty fields are skipped, not kept as gaps: "00,,7"
    // puts 7 in field 1. Text after the first CR is ignored, fields past the fifth are dropped,
    // and spaces inside a field stay.
    struct Case {
        const char* reply;
        int result;
        const char* fields[5];
    } cases[] = {
        {"00\r\n", 1, {"00", "", "", "", ""}},
        {"01\r", 2, {"01", "", "", "", ""}},
        {"02\r", 3, {"02", "", "", "", ""}},
        {"10\r", -1, {"10", "", "", "", ""}}, // not the transport's -10
        {"99\r", -1, {"99", "", "", "", ""}},
        {"E0100\r", 1, {"E0100", "", "", "", ""}},
        // A status without digits is garbled, never success.
        {"OK\r", -1, {"OK", "", "", "", ""}},
        {"garbage\r", -1, {"garbage", "", "", "", ""}},
        {"\r", -1, {"", "", "", "", ""}},
        {",,,\r", -1, {"", "", "", "", ""}},
        {"E0\r", -1, {"E0", "", "", "", ""}},
        {"+0\r", 1, {"+0", "", "", "", ""}},
        {"0\r", 1, {"0", "", "", "", ""}},
        {"00,1.21.0003\r\n", 1, {"00", "1.21.0003", "", "", ""}},
        {"00,a,b,c,d,e\r", 1, {"00", "a", "b", "c", "d"}},
        {"00,,7\r", 1, {"00", "7", "", "", ""}},
        {",,00,1\r", 1, {"00", "1", "", "", ""}},
        {"00,a\rjunk,b", 1, {"00", "a", "", "", ""}},
        {"00, x y \r", 1, {"00", " x y ", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const ExchangeReply reply = ExchangeReply::Parse(c.reply, std::strlen(c.reply));
        EXPECT_EQ(reply.result, c.result);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(reply.fields[k], c.fields[k]) << "field " << k;
    }
}

TEST(ExchangeReply, ReplyWithoutCarriageReturnFails) {
    // A buffer of 4096 zeros would read as status 0 if the end of the buffer counted as the end of
    // the reply.
    std::string full(4096, '0');
    const ExchangeReply reply = ExchangeReply::Parse(full.data(), full.size());
    EXPECT_EQ(reply.result, RESULT_FAILED);
    EXPECT_EQ(reply.fields[0], "");
    // A CR beyond the buffer does not count.
    const std::string late = "00" + std::string(10, 'x') + "\r";
    // The length of 5 covers "00xxx" only; the CR sits at index 12, so the parser must go by the
    // length it is given.
    EXPECT_EQ(ExchangeReply::Parse(late.data(), 5).result, RESULT_FAILED);
}

class DeviceCommunicatorTest : public ::testing::Test {
protected:
    void SetUp() override { fake::Usb::Reset(); }
    // Built before SetUp runs, which does no harm: the entry points look up the fake's static
    // fields at the time of each call.
    DeviceCommunicator device{fake::Usb::EntryPoints()};
};

TEST_F(DeviceCommunicatorTest, ExchangeWithoutOpenDeviceFailsWithoutTouchingTheTransport) {
    EXPECT_EQ(device.Exchange("GVN\r\n").result, ERR_DEVICE_COMM);
    float t = -1.0f;
    int frame = 0;
    EXPECT_EQ(device.ReadTemperature(&t), ERR_DEVICE_COMM);
    EXPECT_EQ(device.ReadFrame(&frame), ERR_DEVICE_COMM);
    EXPECT_EQ(device.Read16BitFrame(&frame), ERR_DEVICE_COMM);
    // Even an attempt would have left a line here, as the fake records sends and data reads.
    EXPECT_TRUE(fake::Usb::Lines().empty());
}

TEST_F(DeviceCommunicatorTest, TransportFailuresGiveTheMappedStatus) {
    ASSERT_EQ(device.Open(21000001), RESULT_OK);
    struct Case {
        bool onSet;
        zy5k::int16 status;
        int result;
    } cases[] = {
        {true, -10, -5010},  {true, -200, -5000},  {true, -300, -5300},  {true, -5, -1},
        {false, -10, -5010}, {false, -200, -5000}, {false, -300, -5300}, {false, -103, -5150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + (c.onSet ? " on send" : " on receive"));
        // Only one half of the exchange fails per case. A result of -1 marks the failed call, and
        // the status beside it selects the code, so -103 on receive gives -5150.
        fake::Usb::setResult = c.onSet ? -1 : 0;
        fake::Usb::setStatus = c.onSet ? c.status : 0;
        fake::Usb::getResult = c.onSet ? 0 : -1;
        fake::Usb::getStatus = c.onSet ? 0 : c.status;
        const ExchangeReply reply = device.Exchange("GVN\r\n");
        EXPECT_EQ(reply.result, c.result);
        // No part of an earlier or half-finished reply may show up in the fields.
        EXPECT_EQ(reply.fields[1], "");
    }
}

TEST_F(DeviceCommunicatorTest, OpenSignExtendsTheIdAndRefusesAZeroLowHalf) {
    EXPECT_EQ(device.Open(-5), RESULT_OK);
    fake::Usb::nextHandle = 0x500000000LL; // low 32 bits are 0
    EXPECT_EQ(device.Open(3), ERR_NO_INSTRUMENT);
    EXPECT_FALSE(device.IsOpen());
    // The second Open closes the handle of the first before it asks for a new one. The refused
    // handle is not closed, as no "@close" follows "@open 3".
    const std::vector<std::string> expected = {"@open -5", "@close", "@open 3"};
    EXPECT_EQ(fake::Usb::Lines(), expected);
}

TEST_F(DeviceCommunicatorTest, EachExchangeSeesItsOwnReplyAcrossThreads) {
    ASSERT_EQ(device.Open(1), RESULT_OK);
    // The answer echoes the command word, so "AAA" brings back "00,AAA". The fake holds just one
    // pending reply, so if another thread's send slipped in between a send and its receive, the
    // wrong word would come back.
    fake::Usb::responder = [](const std::string& line) { return "00," + line.substr(0, 3) + "\r\n"; };
    auto run = [this](const char* line, const char* expected, int& mismatches) {
        for (int i = 0; i < 300; ++i)
            if (device.Exchange(line).fields[1] != expected) ++mismatches;
    };
    // Each thread counts into its own variable, read only after the joins, so the counters need no
    // lock.
    int badA = 0, badB = 0;
    std::thread a(run, "AAA\r\n", "AAA", std::ref(badA));
    std::thread b(run, "BBB\r\n", "BBB", std::ref(badB));
    a.join();
    b.join();
    EXPECT_EQ(badA, 0);
    EXPECT_EQ(badB, 0);
}

TEST_F(DeviceCommunicatorTest, DataReadsMapTheStatusAndCopyOnlyOnSuccess) {
    ASSERT_EQ(device.Open(1), RESULT_OK);
    float t = -1.0f;
    EXPECT_EQ(device.ReadTemperature(&t), RESULT_OK);
    EXPECT_EQ(t, 25.5f);
    fake::Usb::dataStatus = -200;
    // The fake writes 25.5 to its output even when it fails, so a value still at -1 proves that
    // the device passes on successful reads only.
    t = -1.0f;
    EXPECT_EQ(device.ReadTemperature(&t), ERR_DEVICE_COMM);
    EXPECT_EQ(t, -1.0f);
    fake::Usb::dataStatus = -300;
    std::int32_t frame[4] = {};
    EXPECT_EQ(device.ReadFrame(frame), ERR_DEVICE_CODE_300);
    fake::Usb::dataStatus = 0;
    EXPECT_EQ(device.ReadFrame(frame), RESULT_OK);
    EXPECT_EQ(frame[0], 1234);
}

TEST_F(DeviceCommunicatorTest, DeviceListFailureLeavesItEmpty) {
    std::int64_t ids[MaxInstruments];
    fake::Usb::ids = {11, 12};
    EXPECT_EQ(device.ListDevices(ids), RESULT_OK);
    EXPECT_EQ(ids[0], 11);
    EXPECT_EQ(ids[1], 12);
    // The fake fills just the two ids it has, so the -1 comes from ListDevices, which marks unused
    // places with it.
    EXPECT_EQ(ids[2], -1);
    fake::Usb::listResult = -1;
    fake::Usb::listStatus = -200;
    EXPECT_EQ(device.ListDevices(ids), ERR_DEVICE_COMM);
    // The 11 from the successful call must not outlive the failed one.
    EXPECT_EQ(ids[0], -1);
}
