/*
 * Trains small models on synthetic noise and checks what a session delivers, reports and refuses.
 * The fixture gives the session its data and an observer that collects result documents; a test
 * then configures, runs, waits until the session is no longer busy, and only then reads documents
 * and status. One test loads a trained document into the runtime and compares its output with the
 * curve it learned. The last test covers the segment shuffler without a session.
 */
#include "SmallRequest.h"

#include "ml_lib/runtime/ModelFile.h"
#include "ml_lib/training/TrainingSession.h"

#include <gtest/gtest.h>

namespace
{
using Json = nlohmann::json;

// 16 segments of 256 samples, 4096 in all. The tests below show the bound: this much trains, while
// 15 * 256 is refused as too short.
constexpr std::size_t samplesPerBatch = 16 * 256;

/** Noise through tanh (3 x). */
std::unique_ptr<TrainingData> makeSaturatedNoise (std::size_t length)
{
    const auto noise = support::makeNoise<float> (length, 0.8);
    TensorView input (length, 2), target (length, 1);

    for (std::size_t t = 0; t < length; ++t)
        target (t, 0) = std::tanh (3 * (input (t, 0) = noise[t]));

    // Both pairs hold the same signal, so the validation loss here measures the fit and not how
    // well the model generalises.
    auto data = std::make_unique<TrainingData>();
    data->training = makeTrainingPair (input, target);
    data->validation = makeTrainingPair (input, target);
    return data;
}

template <typename Condition>
bool waitUntil (Condition condition)
{
    // Gives up after 120,000 sleeps of 1 ms, at least two minutes, so a stuck session fails a test
    // instead of hanging it. The call after the loop catches a condition that came true during the
    // last sleep.
    for (int attempt = 0; attempt < 120'000 && ! condition(); ++attempt)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));

    return condition();
}

struct Session : testing::Test
{
    Session()
    {
        session.setData (makeSaturatedNoise (2 * samplesPerBatch + 1));
        session.setResultObserver ([this] (const Json& document) { documents.push_back (document); });
    }

    void configure (int leastEpochs, int mostEpochs, const Json& further = Json::object())
    {
        auto request = makeSmallRequest();
        request["override_stopping_criteria"] = { { "minimum_epochs", leastEpochs }, { "maximum_epochs", mostEpochs } };
        // update replaces whole top-level keys, so an override_stopping_criteria in further drops
        // both limits set above instead of merging with them. Tests that pass one give 0, 0 as
        // fillers.
        request.update (further);
        session.configure (request, false);
    }

    void runToEnd()
    {
        session.run();
        // A failed ASSERT leaves only this function; the calling test goes on.
        ASSERT_TRUE (waitUntil ([&] { return ! session.isBusy(); }));
    }

    // Declared before the session and so destroyed after it, because the observer appends here for
    // as long as the session may call it.
    std::vector<Json> documents;
    TrainingSession session;
};
} // namespace

TEST_F (Session, LearnsASaturatorThatTheRuntimePlaysWithItsThirdHarmonic)
{
    session.setData (makeSaturatedNoise (12 * samplesPerBatch));
    configure (40, 40);
    runToEnd();

    ASSERT_EQ (documents.size(), 40u);
    EXPECT_TRUE (session.isFinished());
    EXPECT_EQ (session.getProgress(), 1);
    EXPECT_TRUE (session.getStatus().ends_with (", steps: 40"));

    const auto history = documents.back()["validation_loss_history"].get<std::vector<float>>();
    EXPECT_LT (history.back(), history.front() / 50);

    // ideal is copied before the model processes played in place, so it still holds the plain
    // sine.
    auto played = support::makeSine (1000, 48000, 24000, 0.6), ideal = played;
    readWaveNetModel (documents.back())->process (played.data(), played.data(), played.size(), 1, 1, 0);

    for (auto& sample : ideal)
        sample = std::tanh (3 * sample);

    // tanh is an odd function, so a 1 kHz sine gains only odd harmonics, the first at 3 kHz.
    // Measuring the last 4800 samples, 100 whole periods of the sine, leaves out the model's
    // start.
    for (const double frequency : { 1000, 3000 })
    {
        const auto expected = support::getAmplitudeAt (ideal, frequency, 48000);
        EXPECT_NEAR (support::getAmplitudeAt (std::span (played).last (4800), frequency, 48000), expected,
                     expected / 4);
    }
}

TEST_F (Session, EndsAtTheMinimumOnceTheLossIsLowEnoughAndCountsResumedEpochs)
{
    // 30 of at most 60 epochs count as done, hence the progress of 0.5 before the run. The loss
    // limit of 100 is met easily, so the minimum decides: 33 - 30 leaves three epochs, each with
    // one document.
    configure (0, 0,
               { { "epochs", 30 },
                 { "override_stopping_criteria",
                   { { "minimum_epochs", 33 }, { "maximum_epochs", 60 }, { "minimum_validation_loss", 100 } } } });
    EXPECT_EQ (session.getProgress(), 0.5);
    runToEnd();
    ASSERT_EQ (documents.size(), 3u);
    EXPECT_EQ (documents.back()["epochs"], 33);
    EXPECT_EQ (documents.back()["samplerate"], 48000);
}

TEST_F (Session, ReadsScenariosUnlessTheyAreOverridden)
{
    auto request = makeSmallRequest();
    request["predefined_stopping_criteria"] = "ESC_SCENARIO_ALWAYS_70";
    session.configure (request, false);
    EXPECT_EQ (session.getSegmentLength(), 256u);

    // This override object has no minimum_epochs and replaces the one with the zeros, so it
    // overrides the maximum alone.
    configure (0, 0,
               { { "predefined_stopping_criteria", "ESC_SCENARIO_ALWAYS_50" },
                 { "override_stopping_criteria", { { "maximum_epochs", 10 } } } });
    EXPECT_EQ (session.getStoppingCriteria().minimumEpochs, 70u);
    EXPECT_EQ (session.getStoppingCriteria().maximumEpochs, 10u);
}

TEST_F (Session, ABadRequestThrowsAndLeavesTheOldTrainer)
{
    configure (1, 1);
    const auto before = session.getResultDocument();

    const std::pair<const char*, Json> faults[] {
        { "/samplerate", 44100 },
        { "/samplerate", -1 },
        { "/samplerate", 0 },
        { "/samplerate", 2e9 },
        { "/precision/low", true },
        { "/precision/low", "yes" },
        { "/precision/gradient_scale", 0 },
        { "/weights", { 1, 2, 3 } },
        { "/optimizer_data", { 1, 2 } },
        { "/config/layers", 3 },
        { "/config/layers", Json::array() },
        { "/config/layers/0", 3 },
        { "/config/layers/1/input_size", 5 },
        { "/config/layers/0/dilations", Json::array() },
        { "/config/layers/0/dilations", std::vector (200, 1) },
        { "/config/layers/0/kernel_size", 0 },
        { "/config/post_ir_size", 1e9 },
        { "/config", makeSmallRequest (3)["config"] },
    };

    for (const auto& [path, value] : faults)
    {
        auto request = makeSmallRequest();
        // Indexing by pointer creates missing parents, such as precision, which the small request
        // lacks. Each round starts from a fresh request, so it holds a single fault.
        request[Json::json_pointer (path)] = value;
        EXPECT_THROW (session.configure (request, false), std::exception) << path << value;
    }

    EXPECT_EQ (session.getResultDocument(), before);
    EXPECT_EQ (session.getSegmentLength(), 256u);
}

TEST_F (Session, GoesIdleWithTheErrorAndDeliversNothing)
{
    const auto expectFailure = [&] (const std::string& status)
    {
        runToEnd();
        EXPECT_EQ (session.getStatus(), status);
        EXPECT_FALSE (session.isFinished());
        EXPECT_TRUE (documents.empty());
    };

    // Nothing has been configured yet, so this run has no trainer to work with. The text is
    // compared exactly, spelling included.
    expectFailure ("ERROR OCCURED");

    // Each weight is finite and configure accepts them, but the square of 1e30 is beyond the range
    // of float, so the failure shows only in the run.
    configure (1, 1, { { "weights", std::vector (1000, 1e30) } });
    expectFailure ("Numerical error occurred during tracing");

    configure (5, 5);
    session.setResultObserver ([] (const Json&) { throw std::runtime_error ("observer"); });
    expectFailure ("observer");

    session.setData (makeSaturatedNoise (15 * 256));
    expectFailure ("The recording is too short to train a model");
}

TEST_F (Session, AStopAbandonsTheEpochAndDoesNotOutliveIt)
{
    EXPECT_FALSE (session.stop());
    EXPECT_FALSE (session.isBusy());

    // A thousand batches, over four million samples, make the epoch long enough to be stopped
    // midway; waiting for progress above 0 ensures that it has begun.
    session.setData (makeSaturatedNoise (1000 * samplesPerBatch));
    configure (1, 1);
    session.run();
    ASSERT_TRUE (waitUntil ([&] { return session.getEpochProgress() > 0; }));
    EXPECT_TRUE (session.stop());
    ASSERT_TRUE (waitUntil ([&] { return ! session.isBusy(); }));
    EXPECT_TRUE (documents.empty());

    // Runs again without a new configure: one document shows that the earlier stop is not carried
    // over.
    session.setData (makeSaturatedNoise (samplesPerBatch));
    runToEnd();
    EXPECT_EQ (documents.size(), 1u);
}

TEST (SegmentShuffler, ContinuesFromAStoredState)
{
    // The state words that the default seed gives.
    std::uint32_t word = 5489;
    std::string state;

    // Follows the seeding of std::mt19937: each word comes from the one before, modulo 2^32. Every
    // eighth separator is a newline, so setState has to accept both kinds of white space.
    for (std::uint32_t i = 1; i <= 624; ++i)
    {
        state += std::to_string (word) + (i % 8 == 0 ? "\n" : " ");
        word = 1812433253 * (word ^ (word >> 30)) + i;
    }

    SegmentShuffler shuffler;
    auto order = shuffler.shuffle (50);
    EXPECT_NE (shuffler.shuffle (50), order);
    shuffler.setState (state);
    EXPECT_EQ (shuffler.shuffle (50), order);
    // Cutting at the first space drops one word, and the remaining 623 are refused.
    EXPECT_THROW (shuffler.setState (state.substr (state.find (' '))), std::invalid_argument);

    std::ranges::sort (order);
    EXPECT_EQ (std::ranges::adjacent_find (order), order.end());
    EXPECT_EQ (order.back(), 49u);
}
