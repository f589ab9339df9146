/*
 * Tests for MessageThreadPoller. request() only marks work as pending. Each timerCallback() runs
 * the callback at most once, and only while a request is pending. The pending flag is cleared
 * before the callback runs, so a request made inside the callback survives to the next tick. Ticks
 * come on the message thread only after startTimer, and they stop when the poller is destroyed.
 */
#include "engine/MessageThreadPoller.h"
#include "support/AudioTestUtils.h"

#include <gtest/gtest.h>

namespace
{
TEST (MessageThreadPollerTest, ManyRequestsBetweenTicksRunTheCallbackOnce)
{
    int runs = 0;
    Vyxsen::rt::MessageThreadPoller poller ([&runs] { ++runs; });

    for (int i = 0; i < 10; ++i)
        poller.request();
    // Ten requests collapse into one run.
    poller.timerCallback();
    EXPECT_EQ (runs, 1);

    poller.timerCallback();
    EXPECT_EQ (runs, 1) << "a tick without a request is a no-op";
}

TEST (MessageThreadPollerTest, RequestFromInsideTheCallbackRunsOnTheNextTick)
{
    int runs = 0;
    // The lambda needs the poller, but the poller does not exist yet when the lambda is built, so
    // the pointer is filled in after construction.
    Vyxsen::rt::MessageThreadPoller* self = nullptr;
    Vyxsen::rt::MessageThreadPoller poller ([&] {
        ++runs;
        if (runs == 1)
            self->request();
    });
    self = &poller;

    poller.request();
    poller.timerCallback();
    EXPECT_EQ (runs, 1);
    // The flag is still set, which shows it was cleared before the callback and not after.
    EXPECT_TRUE (poller.pending.load());
    poller.timerCallback();
    EXPECT_EQ (runs, 2);
}

TEST (MessageThreadPollerTest, EmptyCallbackIsANoOp)
{
    // With an empty callback the tick still clears the pending flag.
    Vyxsen::rt::MessageThreadPoller poller ({});
    poller.request();
    EXPECT_NO_THROW (poller.timerCallback());
    EXPECT_FALSE (poller.pending.load());
}

TEST (MessageThreadPollerTest, TicksOnTheMessageThreadOnlyOnceStarted)
{
    int runs = 0;
    Vyxsen::rt::MessageThreadPoller poller ([&runs] { ++runs; });
    poller.request();
    // Pumping messages without startTimer runs nothing.
    TestUtils::pumpMessages (60);
    EXPECT_EQ (runs, 0) << "the owner starts the timer";

    poller.startTimer (16);
    TestUtils::pumpMessages (100);
    EXPECT_EQ (runs, 1);
}

TEST (MessageThreadPollerTest, DestructionStopsThePoller)
{
    int runs = 0;
    {
        Vyxsen::rt::MessageThreadPoller poller ([&runs] { ++runs; });
        poller.startTimer (16);
        poller.request();
    }
    // Destruction ends the timer, so the pending request never runs.
    TestUtils::pumpMessages (60);
    EXPECT_EQ (runs, 0);
}
} // namespace
