/*
 * Checks the layout of the test signal in samples, the steadiness of its detected onset through
 * resampling, and the export of the tone files. The export tests work in a scratch home and cover
 * a stop before the start, a full export, a file that is already there, and a stop during the
 * initial wait.
 */
#include "halden/juce_ext/Conversions.h"
#include "korvex/presets/packs/KorvexProfilesManager.h"
#include "korvex/product/ProductFolders.h"
#include "korvex/tracing/signal/TestSignal.h"
#include "korvex/tracing/signal/TestSignalFile.h"
#include "ml_lib/training/TrainingData.h"
#include "support/ScratchHome.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <thread>

using namespace support;

TEST (TestSignal, LaysOutItsMarkerStaircaseAndBursts)
{
    const AnalysedPart part ({ 96000, 3, -40, 0, 0.5f, 1000 });
    const auto peakOf = [&] (int start, int length)
    { return getPeak (std::span (&part.referenceSignal[(size_t) start], (size_t) length)); };

    EXPECT_EQ (part.referenceSignal[3 * 96000], 0.8f);
    EXPECT_EQ (part.staticOffset, 6 * 96000 + 1);
    // The static part starts at 6 s. Its three steps of half a second and 5 s more lead to 12.5 s,
    // where the bursts begin, one sample later.
    EXPECT_EQ (part.dynamicOffset, 3 * 48000 + 11 * 96000 + 1);
    EXPECT_EQ (part.dynamicSignal.size(), 1u + 4 * 48000 + 4 * 144000);
    EXPECT_EQ (std::ssize (part.referenceSignal), part.dynamicOffset + 11 * 96000 + 1);

    // The second of the steps -40, -20 and 0 dB has an amplitude of 0.1. Each step holds 500 whole
    // periods, so the sine starts again at phase zero.
    EXPECT_LT (getLargestDifference (std::span (part.staticSignal).subspan (48000), makeSine (1000, 96000, 48000, 0.1)),
               1e-6);
    EXPECT_NEAR (peakOf (part.staticOffset + 96000, 48000), 1.0, 1e-6);

    int start = part.dynamicOffset + 1, length = 48000;

    for (const double levelDb : { -0.5, -12.0, -0.5, -36.0, -6.0, -9.0, -0.5, -14.0 })
    {
        EXPECT_NEAR (toDecibels (peakOf (start, length)), levelDb, 1e-4);
        // Moves on by the old length while switching to the other one: 48000 and 144000 add up to
        // 192000, so short and long bursts take turns.
        start += std::exchange (length, 192000 - length);
    }
}

TEST (TestSignal, KeepsItsOnsetThroughChangesOfRate)
{
    auto tone = loadReferenceTone();

    for (auto& channel : tone.samples)
        channel.resize (4 * 48000);

    // Any ringing ahead of the click would become latency of the trained model.
    for (const int sessionRate : { 44100, 48000, 96000, 192000 })
    {
        // Goes through the rate of the exported file first, as a real recording would, and then to
        // that of the session.
        const auto recording = resampleAudioFile (resampleAudioFile (tone, testSignalFileRate), sessionRate);
        const auto settings = buildTrainingData (tone, recording, 8192)->settings;
        EXPECT_NEAR (settings.proc_onset, settings.ref_onset, 1) << sessionRate;
    }
}

TEST (TestSignal, IsExportedOnceAndNeverInPart)
{
    const ScratchHome home;
    const juce::SharedResourcePointer<KorvexProfilesManager> profiles;
    const auto file = getTracerToneV2File();
    ASSERT_TRUE (getTracerToneV1File().create());

    std::stop_source stopped;
    stopped.request_stop();
    exportTracerToneFiles (*profiles, stopped.get_token());
    // Counts whatever files are in the folder, so a partial file under another name would be
    // noticed too.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 0);

    exportTracerToneFiles (*profiles);
    const auto signal = platform::readAudioFile<float> (Halden::juce_ext::toPath (file));
    ASSERT_TRUE (signal);
    EXPECT_EQ (signal->sampleRate, 96000);
    EXPECT_EQ (signal->bitDepth, 24);
    ASSERT_EQ (signal->getNumChannels(), 2);
    EXPECT_NEAR (signal->getLengthInSeconds(), 198, 0.001);

    // The second part starts at 146 s and one sample, and its marker comes 8 s into it.
    const size_t marker = 146 * 96000 + 1 + 8 * 96000;

    for (const auto& channel : signal->samples)
    {
        EXPECT_NEAR (channel[marker], 0.8, 1e-6);
        EXPECT_LT (getPeak (channel), 0.96) << "a straight wire must not count as clipping";
    }

    // Other content under the same name shows that an existing file is left as it is, and not
    // compared or replaced.
    ASSERT_TRUE (file.replaceWithText ("The user's own"));
    exportTracerToneFiles (*profiles);
    EXPECT_EQ (file.loadFileAsString(), "The user's own");
}

// A host that scans the plug-in drops it while the export still waits to begin: dropping it must not wait too. The
// wait is two seconds; a busy machine may take some hundreds of milliseconds to start and join the thread.
TEST (TestSignal, StopsWaitingToBeginAsSoonAsItIsStopped)
{
    const ScratchHome home;
    const juce::SharedResourcePointer<KorvexProfilesManager> profiles;

    for (int round = 0; round < 20; ++round)
    {
        const auto start = std::chrono::steady_clock::now();
        {
            // The destructor of the jthread requests the stop and joins at the closing brace, so
            // the time measured below includes both. The limit of 1500 ms is under the two seconds
            // that a wait deaf to the stop would take.
            const std::jthread exporting ([&] (std::stop_token stop) { exportTracerToneFiles (*profiles, stop); });
            // Delays of 0 to 40 ms let the stop arrive before, during and after the start of the
            // wait.
            std::this_thread::sleep_for (std::chrono::milliseconds (round % 5 * 10));
        }

        EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::milliseconds (1500)) << "round " << round;
    }

    EXPECT_FALSE (getTracerToneV2File().exists());
}
