/*
 * Checks the handover of values from a publishing side to a reader, which sees a new value only
 * after acquire returns true.
 */
#include "halden/dsp/ConcurrentObject.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

TEST (ConcurrentObject, ReaderGetsOnlyTheNewestValueAndFreesNothing)
{
    Halden::ConcurrentObject<std::unique_ptr<int>> object (std::make_unique<int> (1));
    EXPECT_FALSE (object.acquire());

    object.publish (std::make_unique<int> (2));
    // Replaces 2 before it was acquired, so the reader goes from 1 straight to 3.
    object.publish (std::make_unique<int> (3));
    EXPECT_EQ (*object.read(), 1);
    EXPECT_EQ (support::countHeapOperations ([&] { object.acquire(); }), 0);
    EXPECT_EQ (*object.read(), 3);
    EXPECT_FALSE (object.acquire());
}

TEST (ConcurrentObject, ValuesArriveWholeAndInOrderAcrossThreads)
{
    constexpr int last = 50000;
    Halden::ConcurrentObject<std::vector<int>> object;

    // Declared after the object, so it is joined before the object goes, also when an assertion
    // returns early.
    const std::jthread writer (
        [&]
        {
            for (int value = 1; value <= last; ++value)
                object.publish (std::vector<int> (16, value));
        });

    for (int seen = 0; seen < last; std::this_thread::yield())
    {
        if (object.acquire())
        {
            // Values may be skipped but not repeated, and the loop ends only once the last one
            // arrives.
            ASSERT_GT (object.read().front(), seen);
            seen = object.read().front();
            ASSERT_EQ (object.read(), std::vector<int> (16, seen));
        }
    }
}
