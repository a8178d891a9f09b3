/*
 * Makes a training session fail from its own status callback and checks that runTraining passes
 * the message on as a TracingError and returns no model. Progress above zero proves that training
 * was under way by then, so the failure isn't one of setup.
 */
#include "korvex/tracing/model/ModelTraining.h"
#include "ml_lib/training/TrainingSession.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

TEST (ModelTraining, AFailureAfterTheFirstEpochIsNoSuccess)
{
    auto noise = support::makeNoise<float> (12000, 0.3);
    noise.insert (noise.begin(), 6000, 0.0f);

    TrainingSession session;
    ASSERT_TRUE (session.loadData ({ { noise, noise }, 48000 }, { { noise }, 48000 }).ok);

    // This rate makes the segments short enough for so little audio.
    session.configure ({ { "predefined_config", "EWA_FEATHER_NO_GAIN_RED" }, { "samplerate", 3000 } }, false);
    session.setStatusObserver ([] (const std::string&) { throw std::runtime_error ("The GPU failed"); });

    std::atomic<double> progress = 0;

    try
    {
        runTraining (session, progress, {});
        ADD_FAILURE() << "A model was given";
    }
    catch (const TracingError& error)
    {
        EXPECT_STREQ (error.what(), "The GPU failed");
    }

    EXPECT_GT (progress, 0.0);
}
