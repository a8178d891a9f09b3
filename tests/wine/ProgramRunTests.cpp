#include "wine/WindowsBuild.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono;

// A Wine program that starts Wine's server leaves its output open in the server's own processes, which may outlive it
// by far: a run must end with the program, and keep its time limit.
TEST (ProgramRun, EndsWithTheProgramThoughAChildKeepsItsOutputOpen)
{
    const auto start = steady_clock::now();
    const auto outcome = wine::runNative ({ "sh", "-c", "sleep 30 & echo started; exit 3" }, 60000);

    EXPECT_EQ (outcome.exitCode, 3);
    EXPECT_EQ (outcome.output, "started\n");
    EXPECT_LT (steady_clock::now() - start, seconds (15));

    const auto stopping = steady_clock::now();
    const auto stopped = wine::runNative ({ "sh", "-c", "echo waiting; exec sleep 30" }, 1000);
    EXPECT_EQ (stopped.exitCode, 124);
    EXPECT_EQ (stopped.output, "waiting\n\n(killed after 1000 ms)");
    EXPECT_LT (steady_clock::now() - stopping, seconds (15));
}
