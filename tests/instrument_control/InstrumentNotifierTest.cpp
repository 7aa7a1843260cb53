/*
 * Checks that one Notify call fills the polling record and also posts the same event and value as
 * a window message. Record() is reached without an instance, while Poll() goes through the
 * notifier and brings the elapsed time up to date. Each test builds its own notifier, and a
 * MessageQueue plays the receiving window.
 */
#include "instrument_control/InstrumentNotifier.h"
#include "platform/MessageQueue.h"
#include "shared/NotifyEvents.h"

#include <gtest/gtest.h>

using namespace zy;

TEST(InstrumentNotifier, WritesTheRecordThenPostsToTheWindow) {
    zy::platform::MessageQueue queue;
    InstrumentNotifier notifier;
    notifier.SetWindow(queue.handle());
    struct Case {
        std::int32_t event, value, expected, recordedExpected;
    } cases[] = {
        {NOTIFY_MEASURE_START, 0, 900, 0},
        {NOTIFY_MEASURE_FILTER, 3, 900, 900},
        {NOTIFY_MEASURE_COMPUTING, 0, 1200, 1200},
        {NOTIFY_MEASURE_ERROR, -5110, 900, 0},
    };
    // The start and error cases pass a total of 900 too, yet the record must hold 0 for them; the
    // filter and computing cases keep theirs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        notifier.Notify(c.event, c.value, c.expected);
        const PollingStatus* record = InstrumentNotifier::Record();
        EXPECT_EQ(record->event, c.event);
        EXPECT_EQ(record->value, c.value);
        EXPECT_EQ(record->expectedTotal, c.recordedExpected);
        EXPECT_EQ(record->elapsed, 0);
        const auto message = queue.TryPop();
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(message->id, WM_INSTRUMENT_NOTIFY);
        EXPECT_EQ(static_cast<std::int32_t>(message->wParam), c.event);
        EXPECT_EQ(message->lParam, c.value);
    }
}

TEST(InstrumentNotifier, PostingAfterTheReceiverLeftIsDroppedButTheRecordIsWritten) {
    InstrumentNotifier notifier;
    {
        zy::platform::MessageQueue queue;
        notifier.SetWindow(queue.handle());
        queue.Unregister();
        notifier.Notify(NOTIFY_FINDER_ERROR, -5040);
        EXPECT_FALSE(queue.TryPop().has_value());
    }
    notifier.Notify(NOTIFY_FINDER_STOPPED, 0); // the queue is gone; the handle still names nothing
    EXPECT_EQ(InstrumentNotifier::Record()->event, NOTIFY_FINDER_STOPPED);
}

TEST(InstrumentNotifier, ElapsedTimeRunsOnlyWhileAnAcquisitionIsTimed) {
    InstrumentNotifier notifier;
    // Setting the start 5000 ms back gives an elapsed time without sleeping; the upper limit of
    // 60000 below leaves room for a slow machine.
    notifier.SetAcquisitionStart(InstrumentNotifier::NowMs() - 5000);
    notifier.Notify(NOTIFY_MEASURE_START, 0);
    EXPECT_EQ(notifier.Poll()->elapsed, 0);
    notifier.Notify(NOTIFY_MEASURE_FILTER, 0, 8000);
    EXPECT_GE(notifier.Poll()->elapsed, 5000);
    EXPECT_LT(notifier.Poll()->elapsed, 60000);
    // A start of -1 ends the timing, and Poll shows it without another Notify.
    notifier.SetAcquisitionStart(-1);
    EXPECT_EQ(notifier.Poll()->elapsed, 0);
}
