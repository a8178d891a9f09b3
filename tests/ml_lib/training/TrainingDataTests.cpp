/*
 * Feeds buildTrainingData a stereo reference and synthetic recordings that differ in onset, level,
 * rate or channels, then checks the delay, the split into training and validation, and the message
 * for the user. Silence before a sine gives each recording a sharp onset, so the expected delay
 * follows from the two onsets. Unusable audio is reported through the settings, while tensors of
 * the wrong shape make makeTrainingPair throw.
 */
#include "ml_lib/training/TrainingData.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

namespace
{
using Audio = platform::AudioFile<float>;

/** Silence and then a 1 kHz sine, in half a second. */
Audio makeRecording (int channels, std::size_t onset, double levelDb, int rate = 48000)
{
    // The total stays at rate / 2 samples whatever the onset, which must not exceed that: the
    // subtraction is unsigned and would wrap.
    auto samples = support::makeSine<float> (1000, rate, rate / 2 - onset, support::fromDecibels (levelDb));
    samples.insert (samples.begin(), onset, 0.0f);
    return { std::vector (channels, samples), rate };
}

const Audio reference = makeRecording (2, 6000, -6);
} // namespace

TEST (TrainingData, AlignsTheRecordingSevenSamplesLate)
{
    // With a shift of 100 the delay is 93, so 24000 - 93 = 23907 samples are used: 4800 for
    // validation and 19107 for training. With -100 the delay is -107, which leaves 23893 and
    // 19093.
    for (const int shift : { 100, -100 })
    {
        const auto data = buildTrainingData (reference, makeRecording (1, 6000 + shift, -6), 8192);
        EXPECT_EQ (data->settings.delay, shift - 7);
        EXPECT_EQ (data->settings.used_samples, 24000 - std::abs (shift - 7));
        EXPECT_EQ (data->training->input.getNumRows() + 4800, (std::size_t) data->settings.used_samples);
        EXPECT_EQ (data->validation->target.getNumRows(), 4800u);

        // The recording has the reference's level, so aligned samples match exactly, seven rows
        // apart. Starting at 7 keeps t - 7 from wrapping below zero.
        for (const auto* pair : { &*data->training, &*data->validation })
            for (std::size_t t = 7; t < pair->target.getNumRows(); ++t)
                ASSERT_EQ (pair->target (t, 0), pair->input (t - 7, 1));
    }
}

TEST (TrainingData, ConvertsOtherRates)
{
    // Onset 12400 at 96 kHz is 6200 at 48 kHz, 200 samples after the reference's 6000; less the
    // seven samples, that gives 193. The tolerance leaves room for the conversion. proc_length
    // counts converted samples, while proc_samplerate keeps the recording's own rate.
    const auto settings = buildTrainingData (reference, makeRecording (1, 12400, -10, 96000), 8192)->settings;
    EXPECT_EQ (settings.proc_length, 24000);
    EXPECT_EQ (settings.proc_samplerate, 96000);
    EXPECT_NEAR (settings.delay, 193, 8);
}

TEST (TrainingData, AdvisesOnTheLevel)
{
    // Headroom is the level with its sign turned. When a change is advised, it leads to -5 dB: -25
    // + 20, -0.3 - 4.7 and 0 - 5. A level of -10 dB passes without advice.
    const std::tuple<double, LevelVerdict, const char*> cases[] {
        { -10, LevelVerdict::good, "Tracing levels are good!\n\nImported audio file has 10.0dB of headroom." },
        { -25, LevelVerdict::shouldChange,
          "We recommended to INCREASE the level of your signal chain by 20.0dB and reprocess your audio.\n\nImported "
          "audio file has 25.0dB of headroom." },
        { -0.3, LevelVerdict::shouldChange,
          "We recommended to REDUCE the level of your signal chain by 4.7dB and reprocess your audio.\n\nImported "
          "audio file has 0.3dB of headroom." },
        { 0, LevelVerdict::clipping,
          "Imported audio file has clipping.\n\nWe recommend to REDUCE the level of your signal chain by 5.0dB and "
          "reprocess your audio." },
    };

    for (const auto& [levelDb, verdict, message] : cases)
    {
        const auto data = buildTrainingData (reference, makeRecording (1, 6000, levelDb), 8192);
        EXPECT_EQ (data->settings.level_verdict, verdict);
        EXPECT_EQ (data->settings.message, message);
        // The verdict is only advice: even a clipping recording yields training data.
        EXPECT_TRUE (data->settings.ok && data->training);
    }
}

TEST (TrainingData, RefusesWhatCannotBeUsed)
{
    const std::tuple<Audio, Audio, const char*> cases[] {
        { makeRecording (1, 6000, -6), reference, "Reference file has wrong number of channels: 1" },
        { reference, makeRecording (0, 6000, -6), "Processed file has wrong number of channels: 0" },
        { reference, Audio {}, "Imported audio file is silent." },
        { reference, Audio { { { 0.5f } }, 48000 }, "Imported audio file is too short" },
    };

    for (const auto& [sent, recorded, message] : cases)
    {
        const auto data = buildTrainingData (sent, recorded, 8192);
        // The result object exists even after a refusal, because it carries the message; only its
        // two pairs are absent.
        EXPECT_FALSE (data->settings.ok || data->training || data->validation);
        EXPECT_TRUE (data->settings.message.starts_with (message)) << data->settings.message;
    }

    // The first pair differs in row count; the second has equal rows but one input column where
    // two are needed.
    EXPECT_THROW (makeTrainingPair (TensorView (4, 2), TensorView (5, 1)), std::runtime_error);
    EXPECT_THROW (makeTrainingPair (TensorView (4, 1), TensorView (4, 1)), std::runtime_error);
}
