#include "korvex/product/keys/SessionKeys.h"
#include "support/MessageLoop.h"
#include "support/PairedUpdates.h"
#include "support/PlayingProcessor.h"

#include <gtest/gtest.h>

#include <bit>
#include <future>
#include <limits>
#include <tuple>

using namespace support;

namespace
{
std::vector<WaveformBin> drain (WaveformFeed& feed)
{
    std::vector<WaveformBin> columns;

    for (WaveformBin column; feed.pop (column);)
        columns.push_back (column);

    return columns;
}

struct RecordingEditor final : juce::AudioProcessorEditor, KorvexEditorInterface
{
    explicit RecordingEditor (juce::AudioProcessor& owner) : AudioProcessorEditor (owner) {}

    void audioSettingsChanged (float rate, int blockSize) override { settings = { rate, blockSize }; }
    void profileLoaded() override { ++numProfiles; }
    void hostStateUnreadable() override { ++numUnreadableStates; }
    void databaseUnavailable() override {}
    void showSavedProgram (ProgramBankManager&, const std::string&, const std::string&) override {}

    std::pair<float, int> settings;
    int numProfiles = 0, numUnreadableStates = 0;
};

struct RecordingViews final : KorvexUserInterface
{
    std::unique_ptr<juce::AudioProcessorEditor> createEditor (KorvexProfilerAudioProcessor& processor) override
    {
        return std::make_unique<RecordingEditor> (processor);
    }
};
} // namespace

TEST (LevelMeter, HoldsItsPeakForASecondAndFallsByItsTimeConstants)
{
    LevelMeterState meter;
    meter.computeCoefficients (1000);
    const std::vector loud (300, -0.5f), silence (300, 0.0f);

    meter.update (loud.data(), 300);
    EXPECT_NEAR (meter.getMeanSquare(), 0.25 * (1 - std::exp (-1)), 1e-4);

    meter.update (silence.data(), 300);
    EXPECT_NEAR (meter.getEnvelope(), 0.5 * std::exp (-1), 1e-4);

    meter.clearPeak();
    meter.update (silence.data(), 300);
    EXPECT_EQ (meter.getPeak(), 0);
    EXPECT_EQ (meter.getHeldPeak(), 0.5f);

    meter.update (silence.data(), 300);
    meter.update (silence.data(), 300);
    EXPECT_LT (meter.getHeldPeak(), 0.1f);
}

TEST (LevelMeter, APairUpdatedTogetherEndsWhereEachUpdatedAloneDoes)
{
    // A loud start and a long quiet end, so that both holds run out and the held peaks fall.
    auto first = makeNoise<float> (3000, 1.0, 3), second = makeNoise<float> (3000, 0.5, 4);
    std::fill (first.begin() + 1100, first.end(), 0.01f);
    std::fill (second.begin() + 200, second.end(), 0.0f);

    std::array<LevelMeterState, 4> meters;

    for (auto& meter : meters)
        meter.computeCoefficients (1000);

    support::expectPairMatchesEachAlone (
        meters, first, second, 500,
        [] (LevelMeterState& meter, const float* samples, int n) { meter.update (samples, n); },
        &LevelMeterState::updateBoth, &LevelMeterState::getPeak, &LevelMeterState::getHeldPeak,
        &LevelMeterState::getEnvelope, &LevelMeterState::getMeanSquare, &LevelMeterState::getSumOfSquares,
        &LevelMeterState::getSampleCount);
}

TEST (LevelMeter, FourUpdatedTogetherEndWhereEachUpdatedAloneDoes)
{
    // Four signals of their own, each loud and then quiet or silent, so that the holds run out and the held peaks fall,
    // in blocks of ragged lengths.
    std::array<std::vector<float>, 4> signals;

    for (size_t m = 0; m < 4; ++m)
    {
        signals[m] = makeNoise<float> (6000, 1.0 / (double) (m + 1), (unsigned) m + 5);
        std::fill (signals[m].begin() + 700 * (std::ptrdiff_t) (m + 1), signals[m].end(), m % 2 == 0 ? 0.01f : 0.0f);
    }

    std::array<LevelMeterState, 4> alone, together;

    for (auto* meter : { &alone, &together })
        for (auto& each : *meter)
            each.computeCoefficients (1000);

    const size_t blockLengths[] { 0, 1, 7, 512, 333, 1500, 64 };

    for (size_t start = 0, turn = 0; start < signals[0].size(); ++turn)
    {
        const auto length = std::min (blockLengths[turn % std::size (blockLengths)], signals[0].size() - start);

        for (size_t m = 0; m < 4; ++m)
            alone[m].update (&signals[m][start], (int) length);

        LevelMeterState::updateFour ({ &together[0], &together[1], &together[2], &together[3] },
                                     { &signals[0][start], &signals[1][start], &signals[2][start], &signals[3][start] },
                                     (int) length);
        start += length;

        for (size_t m = 0; m < 4; ++m)
        {
            ASSERT_EQ (together[m].getPeak(), alone[m].getPeak());
            ASSERT_EQ (together[m].getHeldPeak(), alone[m].getHeldPeak());
            ASSERT_EQ (together[m].getEnvelope(), alone[m].getEnvelope());
            ASSERT_EQ (together[m].getMeanSquare(), alone[m].getMeanSquare());
            ASSERT_EQ (together[m].getSumOfSquares(), alone[m].getSumOfSquares());
            ASSERT_EQ (together[m].getSampleCount(), alone[m].getSampleCount());
        }
    }

    for (const auto& meter : together)
        EXPECT_LT (meter.getHeldPeak(), 0.5f * meter.getPeak());
}

namespace
{
/** A meter as written first, one sample at a time: what the faster passes must match to the bit. */
struct PlainMeter
{
    explicit PlainMeter (float rate) { prepare (rate); }

    void prepare (float rate)
    {
        release = smoothing = (float) -std::expm1 (-1000.0 / ((double) rate * 300.0f));
        holdSamples = (std::int64_t) (1000.0f / 1000.0f * rate);
    }

    void update (const float* samples, int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const float level = std::abs (samples[i]), square = level * level;
            peak = std::max (peak, level);
            sumOfSquares += square;
            meanSquare += (square - meanSquare) * smoothing;
            envelope = std::max (level, envelope + (level - envelope) * release);

            if (level > heldPeak)
                heldPeak = level, counter = holdSamples;
            else if (counter != 0)
                --counter;
            else
                heldPeak += (level - heldPeak) * 3.0f * release;
        }

        if (! std::isfinite (meanSquare))
            peak = heldPeak = envelope = meanSquare = sumOfSquares = 0, sampleCount = 0;

        sampleCount += numSamples;
    }

    float release = 0, smoothing = 0;
    std::int64_t holdSamples = 0;
    float peak = 0, heldPeak = 0, envelope = 0, meanSquare = 0, sumOfSquares = 0;
    std::int64_t counter = 0, sampleCount = 0;
};

/** Updates the four meters together and the plain ones each alone over one block of the signals, and tells whether
    they agree to the bit; counts the blocks in which each plain held peak fell. */
::testing::AssertionResult updateFourAndPlain (std::array<LevelMeterState, 4>& meters, std::vector<PlainMeter>& plain,
                                               const std::array<std::vector<float>, 4>& signals, size_t start, int n,
                                               std::array<int, 4>& fallingBlocks)
{
    LevelMeterState::updateFour ({ &meters[0], &meters[1], &meters[2], &meters[3] },
                                 { &signals[0][start], &signals[1][start], &signals[2][start], &signals[3][start] }, n);

    for (size_t m = 0; m < 4; ++m)
    {
        const float heldBefore = plain[m].heldPeak;
        plain[m].update (&signals[m][start], n);
        fallingBlocks[m] += plain[m].heldPeak < heldBefore ? 1 : 0;
        const auto& meter = meters[m];
        const auto& expected = plain[m];

        for (const auto& [name, value, plainValue] :
             { std::tuple { "peak", meter.getPeak(), expected.peak },
               { "held peak", meter.getHeldPeak(), expected.heldPeak },
               { "envelope", meter.getEnvelope(), expected.envelope },
               { "mean square", meter.getMeanSquare(), expected.meanSquare },
               { "sum of squares", meter.getSumOfSquares(), expected.sumOfSquares } })
            if (std::bit_cast<std::uint32_t> (value) != std::bit_cast<std::uint32_t> (plainValue))
                return ::testing::AssertionFailure()
                       << name << " of meter " << m << " after sample " << start + (size_t) n << ": " << value
                       << " against " << plainValue;

        if (meter.getSampleCount() != expected.sampleCount)
            return ::testing::AssertionFailure()
                   << "sample count of meter " << m << " after sample " << start + (size_t) n;
    }

    return ::testing::AssertionSuccess();
}
} // namespace

// At 48 kHz a hold outlasts many blocks, so the four-lane pass mostly follows the held peaks by the block and takes
// them sample by sample where a hold runs out. Steady noise and bursts of it, long quiet stretches in which the holds
// run out and the held peaks fall, one sample too large to square, ragged blocks, among them longer ones than a host
// sends, and a display's clicks between blocks, which the next block takes up.
TEST (LevelMeter, FourUpdatedTogetherMatchThePlainMeterSampleForSample)
{
    constexpr float rate = 48000;
    constexpr size_t length = 4 * 48000;
    std::array<std::vector<float>, 4> signals;

    for (size_t m = 0; m < 4; ++m)
    {
        signals[m] = makeNoise<float> (length, 0.9 / (double) (m + 1), (unsigned) m + 20);

        // The second stays loud, so that soon after a hold runs out a sample rises above the falling held peak.
        for (size_t i = 0; i < length && m != 1; ++i)
            if ((i / (18000 * (m + 1))) % 2 == 1)
                signals[m][i] *= m == 3 ? 0.0f : 0.001f;
    }

    signals[2][100000] = 1e30f;

    std::array<LevelMeterState, 4> meters;
    std::vector<PlainMeter> plain (4, PlainMeter (rate));

    for (auto& meter : meters)
        meter.computeCoefficients (rate);

    const size_t blockLengths[] { 512, 0, 1, 7, 333, 4096, 64, 511, 2048 };
    std::array<int, 4> fallingBlocks {};

    for (size_t start = 0, turn = 0; start < length; ++turn)
    {
        const auto n = (int) std::min (blockLengths[turn % std::size (blockLengths)], length - start);

        if (turn % 5 == 3)
        {
            meters[turn % 4].clearPeak();
            plain[turn % 4].peak = 0;
            ASSERT_EQ (meters[turn % 4].getPeak(), 0);
        }

        if (turn % 7 == 4)
        {
            auto& cleared = plain[(turn + 1) % 4];
            meters[(turn + 1) % 4].clearRms();
            cleared.meanSquare = cleared.sumOfSquares = 0, cleared.sampleCount = 0;
            ASSERT_EQ (meters[(turn + 1) % 4].getSampleCount(), 0);
        }

        ASSERT_TRUE (updateFourAndPlain (meters, plain, signals, start, n, fallingBlocks));
        start += (size_t) n;
    }

    for (size_t m = 0; m < 4; ++m)
        EXPECT_GT (fallingBlocks[m], 0) << m;
}

// At 10 Hz the hold is ten samples: blocks that a peak at their start outlasts by one, or not, in each lane; first
// with the long count of a hold begun at 48 kHz.
TEST (LevelMeter, FourUpdatedTogetherMatchThePlainMeterWhereAHoldEndsAtTheBlocksEnd)
{
    std::array<LevelMeterState, 4> meters;
    std::vector<PlainMeter> plain (4, PlainMeter (48000));
    const std::vector<float> start (16, 0.5f);

    for (size_t m = 0; m < 4; ++m)
    {
        meters[m].computeCoefficients (48000);
        meters[m].update (start.data(), 16);
        plain[m].update (start.data(), 16);
        meters[m].computeCoefficients (10);
        plain[m].prepare (10);
    }

    for (int round = 1; round <= 6; ++round)
    {
        const int n = 12;
        std::array<std::vector<float>, 4> signals;

        for (size_t m = 0; m < 4; ++m)
        {
            signals[m].assign ((size_t) n, 0.01f);
            signals[m][m] = (float) round;
        }

        LevelMeterState::updateFour ({ &meters[0], &meters[1], &meters[2], &meters[3] },
                                     { signals[0].data(), signals[1].data(), signals[2].data(), signals[3].data() }, n);

        for (size_t m = 0; m < 4; ++m)
        {
            plain[m].update (signals[m].data(), n);
            EXPECT_EQ (meters[m].getHeldPeak(), plain[m].heldPeak) << round << " " << m;
        }
    }
}

// At 100 Hz a hold is a hundred samples, so the held peaks fall in most blocks: bursts of noise between quiet
// stretches, and in each lane its own sample that is not a number, infinite, or too large to square, some of them
// while a held peak falls, others while it holds, in ragged blocks from one sample to longer than a host sends.
TEST (LevelMeter, FourUpdatedTogetherMatchThePlainMeterWhileHeldPeaksFallThroughNonFiniteSamples)
{
    constexpr float rate = 100;
    constexpr size_t length = 6000;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const std::array<std::array<float, 3>, 4> specials {
        { { nan, -nan, nan }, { inf, -inf, inf }, { -inf, nan, 1e30f }, { 1e30f, -3e38f, -nan } }
    };
    std::array<std::vector<float>, 4> signals;

    for (size_t m = 0; m < 4; ++m)
    {
        signals[m] = makeNoise<float> (length, 0.9 / (double) (m + 1), (unsigned) m + 40);

        for (size_t i = 0; i < length; ++i)
            if ((i / (150 + 40 * m)) % 2 == 1)
                signals[m][i] *= m == 2 ? 0.0f : 0.01f;

        // Well into a quiet stretch the held peak falls; early in a loud one it holds.
        for (size_t k = 0; k < 3; ++k)
            signals[m][1300 + 1700 * k + 37 * m] = specials[m][k];
    }

    std::array<LevelMeterState, 4> meters;
    std::vector<PlainMeter> plain (4, PlainMeter (rate));

    for (auto& meter : meters)
        meter.computeCoefficients (rate);

    const size_t blockLengths[] { 1, 64, 7, 333, 1, 2048, 5, 512, 90 };
    std::array<int, 4> fallingBlocks {};

    for (size_t start = 0, turn = 0; start < length; ++turn)
    {
        const auto n = (int) std::min (blockLengths[turn % std::size (blockLengths)], length - start);
        ASSERT_TRUE (updateFourAndPlain (meters, plain, signals, start, n, fallingBlocks));
        start += (size_t) n;
    }

    for (size_t m = 0; m < 4; ++m)
        EXPECT_GT (fallingBlocks[m], 3) << m;
}

TEST (SpectrumFifo, HandsOverTheNewestWindowAndDropsFramesWhileOneWaits)
{
    std::vector<float> ramp (64);
    std::iota (ramp.begin(), ramp.end(), 1.0f);

    SpectrumAnalyserFifo fifo;
    std::vector<float> window;
    const auto copy = [&] (const auto& frame) { window.assign (frame.channels[1].begin(), frame.channels[1].end()); };

    const auto push = [&] (int start, int count)
    {
        const float* channels[] { ramp.data(), ramp.data() + start, nullptr };
        fifo.pushSamples (channels, 3, count);
    };

    fifo.setWindow (4, 2);
    push (0, 9);
    EXPECT_FALSE (fifo.readFrame (copy));

    fifo.setShowing (true);
    push (0, 9);
    ASSERT_TRUE (fifo.readFrame (copy));
    EXPECT_EQ (window, (std::vector<float> { 0, 0, 1, 2 }));

    push (9, 2);
    ASSERT_TRUE (fifo.readFrame (copy));
    EXPECT_EQ (window, (std::vector<float> { 7, 8, 9, 10 }));
}

TEST (Waveform, ShowsTheModuleThatTheSessionChooses)
{
    PlayingProcessor plugin;
    auto& processor = plugin.processor;
    auto& feed = processor.analysers.waveform;
    feed.setShowing (true);
    feed.setSamplesPerBin (480);

    const auto playColumn = [&]
    {
        plugin.playSine (1000, 0.5, 0.5);
        const auto columns = drain (feed);
        return columns.size() == 50 ? std::optional (columns.back()) : std::nullopt;
    };

    EXPECT_FALSE (playColumn());
    processor.setEditorOpen (true);

    plugin.setChain ({ ModuleId::gate, ModuleId::limiter });
    plugin.set (ParameterIndex::gateThreshold, 0);
    plugin.set (ParameterIndex::limiterThreshold, 0.6f);
    const auto limited = playColumn().value();
    EXPECT_EQ (std::tuple (limited.modeLimiter, limited.modeLinear, limited.modeGate), std::tuple (1, 0, 0));
    EXPECT_NEAR (limited.dbPairs[1].maximum, -0.2, 0.3);
    EXPECT_EQ (limited.dbPairs[1].minimum, -200);
    EXPECT_EQ (limited.dbPairs[3].maximum, -200);
    EXPECT_NEAR (limited.gainDbPairs[1].maximum, -6.1, 0.3);
    EXPECT_EQ (limited.gainDbPairs[1].minimum, -std::numeric_limits<float>::infinity());

    processor.setSessionMetadata (SessionKeys::waveformViewIsLimiter, false);
    processor.setSessionMetadataChecked (SessionKeys::waveformViewIsGate, true);
    const auto gated = playColumn().value();
    EXPECT_EQ (std::tuple (gated.modeLimiter, gated.modeLinear, gated.modeGate), std::tuple (0, 0, 1));
    EXPECT_NEAR (gated.dbPairs[2].maximum, -6.02, 0.1);

    processor.setSessionMetadata (SessionKeys::waveformViewIsClipper, true);
    processor.setProgramMetadata (ProgramKeys::routing, ProgramValues::routingMono);
    plugin.setChain ({ ModuleId::clipper });
    plugin.set (ParameterIndex::clipperCeiling, 0.5f);
    const auto clipped = playColumn().value();
    EXPECT_EQ (std::tuple (clipped.modeLimiter, clipped.modeLinear, clipped.modeGate), std::tuple (0, 1, 0));
    EXPECT_NEAR (clipped.linearPairs[0].minimum, -0.5, 0.01);
    EXPECT_NEAR (clipped.linearPairs[2].maximum, fromDecibels (-18), 0.005);
    EXPECT_EQ (clipped.linearPairs[1].maximum, 0);
    EXPECT_EQ (clipped.hasSignal, 1);
    EXPECT_EQ (clipped.dbPairs[0].maximum, -200);
    EXPECT_EQ (clipped.gainDbPairs[1].maximum, -std::numeric_limits<float>::infinity());

    feed.setSamplesPerBin (1);
    plugin.playSine (1000, 0.5, 0.1);
    EXPECT_EQ (drain (feed).size(), 2047u);
}

TEST (Editor, HearsOfPreparationsAndProfilesOnTheMessageThread)
{
    PlayingProcessor plugin (48000, 512, std::make_unique<RecordingViews>());
    auto& processor = plugin.processor;
    const std::unique_ptr<RecordingEditor> editor (dynamic_cast<RecordingEditor*> (processor.createEditorIfNeeded()));

    EXPECT_TRUE (processor.isEditorOpen());
    EXPECT_EQ (editor->settings, std::pair (48000.0f, 512));

    std::thread ([&] { plugin.prepare (44100, 64); }).join();
    processor.loadProfile (processor.profilesManager->getProfilePrototype());
    EXPECT_EQ (editor->settings.second, 512);
    EXPECT_TRUE (pumpUntil ([&] { return editor->settings == std::pair (44100.0f, 64) && editor->numProfiles == 1; }));

    processor.editorBeingDeleted (editor.get());
}

// A host that hands over a damaged state hears nothing of it; the user is told once, at once or when the editor opens.
TEST (Editor, HearsOnceOfEachHostStateThatCouldNotBeRead)
{
    PlayingProcessor plugin (48000, 512, std::make_unique<RecordingViews>());
    auto& processor = plugin.processor;
    plugin.set (ParameterIndex::inputLevel, 0.25f);
    const auto saved = plugin.save();
    const std::string unreadable[] { "",
                                     saved.substr (0, saved.size() / 2),
                                     "\x01\x02garbled\x03",
                                     R"({"Name": "\xff\xfe", "Parameters": []})",
                                     std::string (200000, '[') + std::string (200000, ']'),
                                     R"({"Name": ")" + std::string (50'000'000, 'n') + R"(", "Parameters": []})" };

    for (const auto& state : unreadable)
    {
        plugin.restore (saved);
        plugin.restore (state);
        EXPECT_EQ (processor.currentProgram.getName(), "Default");
        EXPECT_EQ (plugin.get (ParameterIndex::inputLevel), 0.5f);
        pumpPendingMessages();

        const std::unique_ptr<RecordingEditor> editor (
            dynamic_cast<RecordingEditor*> (processor.createEditorIfNeeded()));
        EXPECT_TRUE (pumpUntil ([&] { return editor->numUnreadableStates == 1; }));

        plugin.restore (saved);
        pumpPendingMessages();
        EXPECT_EQ (editor->numUnreadableStates, 1);

        // From the host's own thread, which pauses the message thread meanwhile.
        const auto restored = std::async (std::launch::async, [&] { plugin.restore (state); });
        EXPECT_TRUE (pumpUntil (
            [&]
            {
                return restored.wait_for (std::chrono::seconds (0)) == std::future_status::ready
                       && editor->numUnreadableStates == 2;
            }));
        processor.editorBeingDeleted (editor.get());
    }

    const std::unique_ptr<RecordingEditor> editor (dynamic_cast<RecordingEditor*> (processor.createEditorIfNeeded()));
    pumpPendingMessages();
    EXPECT_EQ (editor->numUnreadableStates, 0);
    processor.editorBeingDeleted (editor.get());
}

// The limiter's panel reads the input levels of whichever limiter is heard, the engine's own while that module is last,
// else the chain's. While the limiter is off they follow the input as long as an editor is open, so that they stand
// where the input is when it is switched on; with none open they rest where they were.
TEST (LimiterMeters, FollowTheInputWhileOffAsLongAsAnEditorIsOpen)
{
    for (const bool isLast : { true, false })
    {
        PlayingProcessor plugin;
        auto& processor = plugin.processor;
        plugin.setChain (isLast ? std::vector { ModuleId::eq1, ModuleId::limiter }
                                : std::vector { ModuleId::limiter, ModuleId::eq1 });
        plugin.set (ParameterIndex::limiterStatus, 0);
        const auto& limiter = processor.engine.getActiveLimiter();
        ASSERT_EQ (&limiter == &processor.engine.getChain().getModules().limiter, ! isLast);

        plugin.playSine (1000, 0.5, 0.3);
        EXPECT_EQ (limiter.getInputLevelLeft(), 0) << isLast;

        processor.setEditorOpen (true);
        plugin.playSine (1000, 0.5, 0.3);
        const double level = limiter.getInputLevelLeft();
        EXPECT_NEAR (level, 0.5, 0.02) << isLast;
        EXPECT_NEAR (limiter.getInputLevelRight(), 0.5, 0.02) << isLast;

        processor.setEditorOpen (false);
        plugin.playSine (1000, 0.1, 0.3);
        EXPECT_EQ (limiter.getInputLevelLeft(), level) << isLast;
    }
}
