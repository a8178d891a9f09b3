/*
 * Traces simulated devices from end to end. A device is run over the test signal, the recording is
 * written to a file and traced by the manager, and the processor's chain is then played to compare
 * its sound with the device's. Refusals, cancelling and replaced jobs are covered as well, with
 * checks that nothing was published. Results reach the processor through the message loop, so
 * whether a test pumps messages is part of what it tests.
 */
#include "korvex/product/ParameterIndex.h"
#include "korvex/tracing/preset/TraceSaving.h"
#include "platform/Files.h"
#include "support/CaptureBench.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <numbers>

using namespace support;

namespace
{
constexpr int rate = CaptureBench::playbackRate;
// A low rate keeps the files small in tests that expect no usable trace.
constexpr int lowRate = 8000;
// Recordings made by this fixture's helper start this many samples late, a delay that the tracer
// has to find and remove.
constexpr size_t latency = 777;

/** The traces that a test saves go to a home of its own, so that running it again in the same process finds none. */
struct OwnHome
{
    ScratchHome home;
};

// The order of the bases matters: OwnHome comes before CaptureBench, so the scratch home exists
// before the bench is built and goes after it.
struct Capture : testing::Test, OwnHome, CaptureBench
{
    Capture() { useShortTone (12); }

    template <typename Device>
    juce::String record (Device device, int recordingRate = rate)
    {
        // The device is taken by value, so a caller's filter or compressor keeps its state and can
        // be used again from rest.
        return writeRecording ({ recordThrough (device, makeTestSignal (recordingRate), latency) }, recordingRate);
    }

    /** The chain's gain for a steady tone, once it has settled. */
    double measureGainDb (double hz, double levelDb, int channel = 0)
    {
        // Plays one second and measures the last tenth, when attack and filters have settled. The
        // input level is taken off at the end: -40 dB in and -37 dB out give a gain of 3.
        const auto output = play (makeSine<float> (hz, rate, rate, fromDecibels (levelDb)), channel);
        return toDecibels (getAmplitudeAt (std::span (output).last (rate / 10), hz, rate)) - levelDb;
    }

    bool isRefining() const { return processor.getSessionMetadata ("TracerInRefineMode") == true; }
};

/** How much of a reference the signal leaves unexplained, at the best gain, when the reference is taken the given
    number of samples later, between samples as the band-limited signal that it is. */
double findUnexplained (const std::vector<float>& signal, const std::vector<double>& reference, double delay)
{
    // The signal is delayed with a windowed sinc of 32 taps. A delay of 1.5 splits into 1 whole
    // sample and a part of 0.5, so taps 0 and 1 weigh the samples 1 and 2 places back equally.
    constexpr int reach = 16;
    const double whole = std::floor (delay), part = delay - whole;
    std::array<double, 2 * reach> kernel {};

    for (int tap = -reach + 1; tap <= reach; ++tap)
    {
        const double distance = tap - part;
        // The sinc has the limit 1 at zero, where the formula would divide zero by zero.
        const double sinc = distance == 0 ? 1 : std::sin (std::numbers::pi * distance) / (std::numbers::pi * distance);
        // The taps run from -15 to 16, so 15 is added to index the array. The raised cosine
        // reaches zero at a distance of 17, just beyond the furthest tap, which fades the kernel
        // out without a step.
        kernel[(size_t) (tap + reach - 1)] = sinc * (0.5 + 0.5 * std::cos (std::numbers::pi * distance / (reach + 1)));
    }

    double both = 0, own = 0, theirs = 0;

    // Skipping a second at each end leaves out the start-up and keeps the reference index in range
    // for small delays. The signal must be longer than two seconds, or nothing is summed, and the
    // reference at least as long.
    for (size_t i = rate; i + rate < signal.size(); ++i)
    {
        double delayed = 0;

        for (int tap = -reach + 1; tap <= reach; ++tap)
            delayed += kernel[(size_t) (tap + reach - 1)] * reference[(size_t) ((double) i - whole - tap)];

        both += signal[i] * delayed;
        own += (double) signal[i] * signal[i];
        theirs += delayed * delayed;
    }

    // One minus the squared correlation: 0 when the signal is a scaled copy of the delayed
    // reference, 1 when they have nothing in common. The scale drops out, so a difference in gain
    // does not count.
    return 1 - both * both / (own * theirs);
}

/** How late the signal is on the reference, to a hundredth of a sample, where it leaves least unexplained, when that
    is less than a sample. */
double findDelay (const std::vector<float>& signal, const std::vector<double>& reference)
{
    double best = 0, least = findUnexplained (signal, reference, 0);

    // The first pass tries -1 to 1 in tenths, the second the tenth on either side of the best in
    // hundredths. A delay of 0.37 is first found as 0.4 and then as 0.37.
    for (const double step : { 0.1, 0.01 })
    {
        // A fixed centre for this pass, since best moves while the loop is running.
        const double around = best;

        for (int multiple = -10; multiple <= 10; ++multiple)
        {
            if (const double unexplained = findUnexplained (signal, reference, around + multiple * step);
                unexplained < least)
            {
                least = unexplained;
                best = around + multiple * step;
            }
        }
    }

    return best;
}

/** How long the two paths together take for 10 dB, roughly. */
double combineTimes (double feedbackMs, double feedForwardMs)
{
    // The rates add up, not the times: 10 ms and 40 ms together take 1 / (0.1 + 0.025) = 8 ms.
    return 1 / (1 / feedbackMs + 1 / feedForwardMs);
}
} // namespace

TEST_F (Capture, ACompressorComesBackWithItsCurveAndASlowerOneWithLongerTimes)
{
    const auto traceCompressor = [this] (PeakHoldingCompressor::Settings knobs)
    {
        constexpr int recordingRate = 24000;
        return trace (TraceMode::compressor, record (PeakHoldingCompressor (knobs, recordingRate), recordingRate));
    };

    ASSERT_EQ (traceCompressor ({ -24, 4, 3, 5, 80 }), "");
    // A copy, because the second trace replaces the manager's outcome and the two are compared at
    // the end.
    const auto fast = manager.getOutcome().fit;

    EXPECT_NEAR (fast.threshold, -24, 0.5);
    EXPECT_NEAR (fast.outputGain, 3, 0.5);
    EXPECT_NEAR (fast.ratio, 4, 0.4);
    EXPECT_TRUE (isRefining());
    EXPECT_FALSE (processor.currentProgram.isModified());
    EXPECT_EQ (processor.currentProgram.getParameterValue (ParameterIndex::preampStatus), 0);

    // The threshold is -24, the ratio 4 and the gain 3 dB. A tone at -12 is 12 dB over, of which
    // 4:1 leaves 3, so it loses 9; one at -4 is 20 over and loses 15. At -40 the gain alone is
    // left.
    const auto expectTheDevicesCurve = [this]
    {
        EXPECT_NEAR (measureGainDb (1000, -40), 3, 0.5);
        EXPECT_NEAR (measureGainDb (1000, -12), 3 - 9, 1);
        EXPECT_NEAR (measureGainDb (1000, -4), 3 - 15, 1);
    };

    expectTheDevicesCurve();
    // Saving must not change the sound, so the same curve is measured before and after.
    ASSERT_EQ (saveCurrentTrace (processor, *processor.bankStore, { TraceMode::compressor, "Rack", "Fast", {} }), "");
    expectTheDevicesCurve();

    ASSERT_EQ (traceCompressor ({ -24, 4, 3, 30, 400 }), "");
    const auto slow = manager.getOutcome().fit;

    // The second device's times are six and five times as long, 30 against 5 and 400 against 80.
    // Asking for just twice leaves room for how the fit shares them between its two paths.
    EXPECT_GT (combineTimes (slow.attackFb, slow.attackFf), 2 * combineTimes (fast.attackFb, fast.attackFf));
    EXPECT_GT (combineTimes (slow.releaseFb, slow.releaseFf), 2 * combineTimes (fast.releaseFb, fast.releaseFf));
}

TEST_F (Capture, AStereoFilterComesBackOnBothChannels)
{
    constexpr int recordingRate = 44100;
    // The channels get opposite filters at different frequencies, so swapping or mixing them would
    // be noticed.
    const BellFilter devices[] { { 3000, 6, recordingRate }, { 300, -6, recordingRate } };
    const auto signal = makeTestSignal (recordingRate);
    const auto file = writeRecording (
        { recordThrough (devices[0], signal, latency), recordThrough (devices[1], signal, latency) }, recordingRate);

    ASSERT_EQ (trace (TraceMode::signalChain, file, true), "");
    processor.setProgramMetadata ("Routing", "Stereo");

    for (const int channel : { 0, 1 })
    {
        auto response = makeImpulse (4096);
        // transform() takes the filter by value, so it starts from rest although the same one
        // already made the recording.
        std::ranges::transform (response, response.begin(), devices[channel]);

        for (const double hz : { 100.0, 300.0, 1000.0, 3000.0, 6000.0, 10000.0 })
        {
            const auto expectedDb = toDecibels (std::abs (getSpectrumAt (response, hz, recordingRate)));
            EXPECT_NEAR (measureGainDb (hz, -24, channel), expectedDb, 0.5) << hz << " Hz, channel " << channel;
        }
    }
}

TEST_F (Capture, ASaturatorsSavedModelPlaysInLineWithTheDrySignal)
{
    trainSmallModelFor (12);
    ASSERT_EQ (trace (TraceMode::individualModel, record (saturate)), "");

    const auto model = Halden::Json::parse (manager.getOutcome().modelText);
    EXPECT_EQ (model["config"]["post_ir_size"], 16384);
    // The weights hold one number for each of the 16384 taps after the network's own 3026.
    EXPECT_EQ (model["weights"].size(), 3026u + 16384);
    EXPECT_EQ (model["ref_file_path"], "");
    EXPECT_NEAR (model["delay_compensation"].get<int>(), 7, 1);

    ASSERT_EQ (saveCurrentTrace (processor, *processor.bankStore, { TraceMode::individualModel, "Rack", "Warm", {} }),
               "");
    // Once saved, the program holds a reference to the trace in place of the model text, and the
    // checks below play the chain in that state.
    EXPECT_EQ (processor.getProgramMetadata ("SaturationModel"), "Ref|Rack|Warm");

    const auto dry = makeNoise<float> (rate, 0.2);
    const auto wet = play (dry);
    std::vector<double> correlation;

    // The dry window starts at 20100 and the wet one at 20000 + shift, so wet and dry line up at a
    // shift of 100. Either sign of delay would move the peak away from there. The 200 samples left
    // off at the end keep the wet window inside its buffer.
    for (size_t shift = 0; shift <= 200; ++shift)
        correlation.push_back (std::inner_product (dry.begin() + 20100, dry.end() - 200, &wet[20000 + shift], 0.0));

    EXPECT_NEAR ((int) findPeakIndex (correlation), 100, 1);
    // The expected small-signal gain of 1.22 is about 1.7 dB.
    EXPECT_NEAR (measureGainDb (1000, -20), toDecibels (1.22), 1.5);
}

namespace
{
// Each device answers at once, and takes its time about it: the chain must keep that delay, not make up for it.
// A first-order all-pass delays low frequencies by its number of samples. A briefly trained model is late by a
// little more at some levels and less at others, so it is timed over the whole tone, as the capture times it.
std::function<double (double)> makeAllPass (double delay)
{
    // A delay of 1.5 gives the coefficient -0.5 / 2.5 = -0.2, and at low frequencies (1 + 0.2) /
    // (1 - 0.2) = 1.5 samples. The delay must be above zero to keep the filter stable.
    return [coefficient = (1 - delay) / (1 + delay), input = 0.0, output = 0.0] (double x) mutable
    {
        // This needs the previous input and output, so input is overwritten afterwards.
        output = coefficient * x + input - coefficient * output;
        input = x;
        return output;
    };
}

std::function<double (double)> makeDarkenedSaturator()
{
    constexpr double cornerPole = 0.592; // exp (-2 pi 4000 / 48000), a gentle 4 kHz low-pass
    return [low = 0.0, lower = 0.0] (double x) mutable
    {
        low = (1 - cornerPole) * saturate (x) + cornerPole * low;
        // The second low-pass takes the value just computed by the first. Each is late by 0.592 /
        // 0.408, about 1.45 samples, at low frequencies, so the pair is late by about 2.9.
        lower = (1 - cornerPole) * low + cornerPole * lower;
        return lower;
    };
}

struct DelayingDevice
{
    const char* name;
    // A factory and not a device, because filters carry state: the recording and the expected
    // output each need a fresh one.
    std::function<std::function<double (double)>()> make;
};

// One device a test, so that under the sanitizers, which make training slow, the trainings run side by side.
struct CaptureOfADelayingDevice : Capture, testing::WithParamInterface<DelayingDevice>
{
};
} // namespace

TEST_P (CaptureOfADelayingDevice, AModelPlaysInTimeWithTheDeviceItWasTrainedOn)
{
    trainSmallModelFor (12);
    const auto tone = manager.options.loadTone().samples.front();
    ASSERT_EQ (trace (TraceMode::individualModel, record (GetParam().make())), "");

    // The expected signal has the device's own delay but not the latency of the recording. A model
    // that kept the latency, or made up for the device's delay, would fail.
    std::vector<double> expected (tone.size());
    std::ranges::transform (tone, expected.begin(), GetParam().make());
    EXPECT_NEAR (findDelay (play (tone), expected), 0, 0.1);
}

// The name becomes part of the test's name, where a dot is not allowed, hence 1_5.
INSTANTIATE_TEST_SUITE_P (Devices, CaptureOfADelayingDevice,
                          testing::Values (DelayingDevice { "Saturator",
                                                            [] { return std::function<double (double)> (saturate); } },
                                           DelayingDevice { "AllPassOf1_5", [] { return makeAllPass (1.5); } },
                                           DelayingDevice { "AllPassOf40", [] { return makeAllPass (40); } },
                                           DelayingDevice { "DarkenedSaturator", makeDarkenedSaturator }),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (Capture, EachRefusalHasItsTextAndChangesNothingElse)
{
    const auto check = [this] (const juce::String& file)
    {
        std::atomic<double> progress;
        return manager.checkImportedAudio (file, progress);
    };

    // 197 seconds is the shortest length accepted, so one sample fewer is refused as too short.
    // That file is silent too, which shows that the length is judged before the content.
    const auto almostLongEnough = writeRecording ({ std::vector<float> (197 * lowRate - 1) }, lowRate, "Short.wav");
    const auto silent = writeRecording ({ std::vector<float> (197 * lowRate) }, lowRate, "Silent.wav");
    ASSERT_TRUE (platform::writeWavFile (folder / "NaN.wav", CaptureAudio { { { 0.0f, std::nanf ("") } }, rate, 32 }));

    // The first of these was never written and the second holds a sample that is no number; both
    // count as files that cannot be loaded.
    for (const auto* name : { "Missing.wav", "NaN.wav" })
    {
        const juce::String file = platform::toUtf8 (folder / name);
        EXPECT_EQ (check (file), "Error loading imported audio file");
        EXPECT_EQ (trace (TraceMode::compressor, file), "Error loading imported audio file");
    }

    EXPECT_EQ (check (almostLongEnough), "Imported audio file is too short");
    EXPECT_EQ (check (silent), "Imported audio file is missing data");
    EXPECT_EQ (trace (TraceMode::signalChain, silent), "Imported audio file is missing data");
    // The same silent file gets another text once stereo is asked for, so the number of channels
    // is judged before the missing data.
    EXPECT_EQ (trace (TraceMode::signalChain, silent, true), "Error performing stereo trace on imported mono file");

    // Makes the training itself fail. It comes last because it changes the options for any later
    // trace.
    manager.options.trainingRequest["predefined_config"] = 5;
    EXPECT_TRUE (trace (TraceMode::individualModel, record (saturate, lowRate))
                     .startsWith ("Unexpected error during tracing: "));

    EXPECT_FALSE (isRefining());
    EXPECT_EQ (processor.getProgramMetadata ("TracerPresetType"), "UserPreset");
}

TEST_F (Capture, CancellingAtAnyStagePublishesNothing)
{
    const auto file = record (saturate, lowRate);

    // Were the cancel overlooked, this training would outlast any patience.
    trainSmallModelFor (1'000'000);

    for (const auto& [mode, stage] : { std::pair { TraceMode::compressor, TraceStage::aligning },
                                       { TraceMode::compressor, TraceStage::staticFit },
                                       { TraceMode::compressor, TraceStage::dynamicFit },
                                       { TraceMode::individualModel, TraceStage::shaping } })
    {
        startTrace (mode, file);
        // From the dynamic fit on, progress must have begun as well, so that the cancel lands in
        // the middle of the work and not at its start. The comparison relies on the order of the
        // stages in the enum.
        const auto isUnderWay = [&, wanted = stage]
        { return manager.stage == wanted && (wanted < TraceStage::dynamicFit || manager.progress > 0); };
        ASSERT_TRUE (pumpUntil (isUnderWay, 120000));

        manager.cancelTrace();
        // A result posted before the cancel would be delivered here, so the checks below would see
        // it.
        pumpPendingMessages();

        EXPECT_FALSE (manager.isTracing());
        // The stage stays where the cancel found it, which shows that the job did not run on to a
        // later one.
        EXPECT_EQ (manager.stage, stage);
        EXPECT_LT (manager.progress, 1.0);
        EXPECT_FALSE (manager.result);
        EXPECT_FALSE (isRefining());
    }
}

TEST_F (Capture, AJobThatWaitsToPublishCanBeReplacedOrUnloaded)
{
    // No message is delivered here, so each job ends up waiting for the message thread.
    startTrace (TraceMode::compressor, "/nowhere/first.wav");
    // The second job has to end the first, which may be waiting for messages that are not
    // delivered, without waiting for it in turn. The end of the test does the same to the second
    // job, as the bench is destroyed while it is still tracing.
    startTrace (TraceMode::compressor, "/nowhere/second.wav");
    EXPECT_FALSE (manager.result);
    EXPECT_TRUE (manager.isTracing());
}
