/*
 * Pins down how the scripted SDK chooses an answer and what its state holds afterwards. One test
 * walks a connection through queued, fixed and state answers; the other sends a condition that is
 * first refused, then accepted, and reads scripted events back from a message queue.
 */
#include "app/measure/ScriptedInstrumentSdk.h"

#include "platform/MessageQueue.h"
#include "shared/NotifyEvents.h"

#include <gtest/gtest.h>

using zy::test::ScriptedInstrumentSdk;

TEST(ScriptedInstrumentSdk, QueuedResultsComeBeforeTheFixedOneThenTheState) {
    ScriptedInstrumentSdk sdk;
    sdk.instruments.resize(2);
    sdk.instruments[1].serialNumber = 4711;
    sdk.QueueResults("ConnectInstrument", {-1403, -2000});
    sdk.SetResult("GetInstrumentCount", 7);
    EXPECT_EQ(-1403, sdk.ConnectInstrument(1));
    EXPECT_EQ(4711, sdk.IsConnectInstrument()); // -1403 stays connected
    EXPECT_EQ(-2000, sdk.ConnectInstrument(1));
    EXPECT_EQ(1, sdk.ConnectInstrument(1));
    // Two instruments give indexes 0 and 1, so 2 is the first one out of range.
    EXPECT_EQ(-1610, sdk.ConnectInstrument(2));
    EXPECT_EQ(7, sdk.GetInstrumentCount());
    sdk.ClearResult("GetInstrumentCount");
    EXPECT_EQ(2, sdk.GetInstrumentCount());
    EXPECT_EQ(-1001, sdk.UpdateInstrumentList()); // enumeration refused while connected
    EXPECT_EQ(4, sdk.CountOf("ConnectInstrument"));
    // Entries count from 0: connect, connected query, three more connects, then this count query
    // at 5.
    EXPECT_EQ("GetInstrumentCount", sdk.CallNames().at(5));
}

TEST(ScriptedInstrumentSdk, KeepsOnlyAnAcceptedConditionAndPostsScriptedEvents) {
    ScriptedInstrumentSdk sdk;
    zy::platform::MessageQueue queue;
    // Must come before StartFinder, because events go to the party notified at the time of the
    // call.
    sdk.SetNotifiedParty(queue.handle());
    sdk.PostOnCall("StartFinder", {{zy::NOTIFY_FINDER_START, 0}, {zy::NOTIFY_FINDER_FRAME, 12}});
    InstrumentCondition c = sdk.condition;
    c.exposureRow = 5;
    sdk.QueueResults("SetInstrumentCondition", {-1623});
    EXPECT_EQ(-1623, sdk.SetInstrumentCondition(&c));
    EXPECT_EQ(0, sdk.condition.exposureRow);
    EXPECT_EQ(1, sdk.SetInstrumentCondition(&c));
    EXPECT_EQ(5, sdk.condition.exposureRow);
    EXPECT_EQ(5, sdk.Calls().back().condition.exposureRow);

    EXPECT_EQ(1, sdk.StartFinder());
    const std::vector<zy::platform::Message> posted = queue.Drain();
    ASSERT_EQ(2u, posted.size());
    EXPECT_EQ(zy::WM_INSTRUMENT_NOTIFY, posted[0].id);
    EXPECT_EQ(static_cast<std::uint64_t>(zy::NOTIFY_FINDER_START), posted[0].wParam);
    EXPECT_EQ(12, posted[1].lParam);
    // Both events were written into the one polling record, so the later one remains.
    EXPECT_EQ(static_cast<int>(zy::NOTIFY_FINDER_FRAME), sdk.GetPollingStatus()->event);
}
