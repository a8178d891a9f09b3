/*
 * Plays impulses, noise and bursts through a delay and a convolution reverb and compares the
 * output with expected positions, levels, direct convolutions or recorded hashes. A fixture starts
 * from empty response archives, and a test that needs a response writes its own pack before it
 * builds the module that plays it. Small helpers prepare a module, play a signal as one
 * mono-to-stereo block and measure a gain. The last two tests drive a module through a script of
 * ragged blocks and setting changes, with each set of kernels, and compare a hash of the output's
 * bits.
 */
#include "ResponsePack.h"
#include "korvex/modules/space/KorvexConvolutionReverbProcessor.h"
#include "korvex/modules/space/KorvexDelayProcessor.h"
#include "korvex/product/ProductFolders.h"
#include "platform/Cpu.h"
#include "support/KeptRenders.h"
#include "support/Routing.h"
#include "support/ScratchHome.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <bit>
#include <span>

namespace
{
using Delay = Halden::KorvexDelayProcessor;
using Reverb = Halden::KorvexConvolutionReverbProcessor;
using Halden::DelayParameter;
using Signal = std::vector<float>;

constexpr int rate = 48000;
constexpr size_t stageDelay = 48; // the convolution stage's vibrato line

struct SpaceModules : testing::Test
{
    // home is a member and so exists before this body asks for the archives' paths. The packs
    // written here have no entries, so a module finds no response until a test writes another
    // pack.
    SpaceModules()
    {
        support::writePack (getDelayArchiveFile(), {});
        support::writePack (getReverbArchiveFile(), {});
    }

    template <typename Module>
    static std::unique_ptr<Module> prepare (float sampleRate = rate)
    {
        // The constructor gets 44100 and the real rate comes afterwards through the setter, so the
        // tests also lean on the module following a change of rate.
        auto module = std::make_unique<Module> ("Module", 44100.0f);
        module->setSampleRate (sampleRate);
        module->setMaximumBlockSize (512);
        return module;
    }

    static std::pair<Signal, Signal> play (Halden::AudioProcessor& module, Signal left)
    {
        // left is a copy of the caller's signal and is overwritten by the left output, while the
        // right output has a buffer of its own. The whole signal is one block, far longer than the
        // 512 samples prepared.
        Signal right (left.size());
        module.processMonoToStereo (left.data(), left.data(), right.data(), (int) left.size());
        return { left, right };
    }

    static std::unique_ptr<Reverb> prepareWetReverb (float sampleRate = rate)
    {
        auto reverb = prepare<Reverb> (sampleRate);
        reverb->setParameterValue (Reverb::dry, 0);
        reverb->setParameterValue (Reverb::wet, 1);
        return reverb;
    }

    static double getGainAt1kHz (const Signal& response, double sampleRate = rate)
    {
        return std::abs (support::getSpectrumAt (response, 1000, sampleRate));
    }

    support::ScratchHome home;
};
} // namespace

TEST_F (SpaceModules, DelayRepeatsOnTimeFreeAndSyncedWithTheRightSideLater)
{
    // Free, the default time gives 48024 samples; synced at 90 BPM a beat lasts 60 / 90 s, or
    // 32000 samples.
    for (const auto& [sync, delay] : { std::pair<float, size_t> (0, 48024), { 1, 32000 } })
    {
        const auto module = prepare<Delay>();
        module->setParameterValue (DelayParameter::dryLevel, 0);
        module->setParameterValue (DelayParameter::bpmSync, sync);
        module->setTempo (90);

        const auto [left, right] = play (*module, support::makeImpulse<float> (2 * delay + 2000));
        // The first repeat comes a sample short of the delay and then passes the vibrato line:
        // 32000 - 1 + 48 = 32047 when synced. The right side follows 29 ms later, at 33439, and
        // the second repeat on the left comes one full delay after the first, at half its level.
        const size_t first = delay - 1 + stageDelay;
        EXPECT_EQ (support::findPeakIndex (left), first);
        EXPECT_EQ (support::findPeakIndex (right), first + 29 * 48);
        EXPECT_NEAR (left[first + delay], left[first] / 2, 1e-4);
    }
}

TEST_F (SpaceModules, AnUnpreparedSyncedDelayRepeatsOnTimeFromItsFirstBlock)
{
    // Neither the rate nor the block size is set here, so the constructor's 44100 Hz has to hold,
    // and the whole signal of 266600 samples arrives as the first block.
    Delay module ("Module", 44100.0f);
    module.setParameterValue (DelayParameter::dryLevel, 0);
    module.setParameterValue (DelayParameter::bpmSync, 1);
    module.setParameterValue (DelayParameter::delayTempo, 1);
    module.setTempo (120);

    // Three whole notes at 120 BPM.
    const auto [left, right] = play (module, support::makeImpulse<float> (6 * 44100 + 2000));
    EXPECT_NEAR ((double) support::findPeakIndex (left), 6 * 44100, 100);
}

TEST_F (SpaceModules, DelayRepeatsAreAtTheirOwnLevelUntilAModelLoads)
{
    const auto measureRepeat = []
    {
        const auto module = prepare<Delay>();
        module->setParameterPlainValue (DelayParameter::delayTime, 0.05f);
        module->setParameterValue (DelayParameter::feedback, 0);

        auto output = play (*module, support::makeImpulse<float> (30000)).first;
        // Sample 0 carries the dry impulse at 0.5. It is read and zeroed in one go, so the gain
        // measured next is that of the lone repeat; a feedback of 0 allows no further ones.
        EXPECT_EQ (std::exchange (output[0], 0.0f), 0.5f);
        return getGainAt1kHz (output);
    };

    EXPECT_NEAR (measureRepeat(), 0.5, 0.005);
    support::writePack (getDelayArchiveFile(), { { Delay::defaultModel, support::makeWav ({ { 0, 0.3f } }, rate) } });
    EXPECT_NEAR (measureRepeat(), 0.5 * 100 * 0.05, 0.02);
}

TEST_F (SpaceModules, DelayPlaysTheSameBitsInPlaceAsBetweenBuffers)
{
    support::writePack (getDelayArchiveFile(),
                        { { Delay::defaultModel, support::makeWav ({ { 0, 0.3f, -0.2f } }, rate) } });
    // The NaN and the infinity come last: the filters keep them, and every output after them is NaN.
    constexpr size_t length = 6000;
    const auto [left, right] = support::makeNoiseAndBurstsEndingInNanAndInfinity<float> (length, 1000);

    for (const auto routing : { support::Routing::mono, support::Routing::monoToStereo, support::Routing::stereo })
    {
        const auto apart = prepare<Delay>(), inPlace = prepare<Delay>();
        Signal apartLeft (length), apartRight (length), inPlaceLeft = left, inPlaceRight = right;

        for (auto* module : { apart.get(), inPlace.get() })
        {
            module->setParameterPlainValue (DelayParameter::delayTime, 5);
            module->setParameterValue (DelayParameter::pingPong, 1);
        }

        for (size_t start = 0; start < length; start += 500)
        {
            support::processRouted (*apart, routing, &left[start], &right[start], &apartLeft[start], &apartRight[start],
                                    500);
            support::processRouted (*inPlace, routing, &inPlaceLeft[start], &inPlaceRight[start], &inPlaceLeft[start],
                                    &inPlaceRight[start], 500);
        }

        // Compares bits, since a NaN is unequal to itself under == while 0 and -0 are equal.
        const auto isSame = [] (const Signal& a, const Signal& b)
        {
            return std::ranges::equal (
                a, b,
                [] (float x, float y) { return std::bit_cast<std::uint32_t> (x) == std::bit_cast<std::uint32_t> (y); });
        };

        // Two outputs that broke down early into the same NaNs would pass the comparison below, so
        // all but the last 1000 samples must be finite.
        EXPECT_TRUE (support::isFinite (std::span (apartLeft).first (length - 1000))) << (int) routing;
        EXPECT_TRUE (isSame (inPlaceLeft, apartLeft)) << (int) routing;

        // In mono the right buffers begin differently, zeros in one and the input in the other, so
        // they are not compared.
        EXPECT_TRUE (routing == support::Routing::mono || isSame (inPlaceRight, apartRight)) << (int) routing;
    }
}

// A block of doubles, as the engine plays the delay, comes out as its floats would, widened: in every routing, in
// blocks of one sample up to past the prepared size, across a bypass and back, and into a NaN and an infinity at the
// end, which the filters keep.
TEST_F (SpaceModules, DelayPlaysBlocksOfDoublesAsItsFloatsWidened)
{
    support::writePack (getDelayArchiveFile(),
                        { { Delay::defaultModel, support::makeWav ({ { 0, 0.3f, -0.2f } }, rate) } });
    constexpr size_t length = 12000;
    const std::vector<int> blocks { 512, 1, 7, 513, 1500, 64, 300 };
    const auto [left, right] = support::makeNoiseAndBurstsEndingInNanAndInfinity<float> (length, 1000);
    const std::vector<double> wideLeft (left.begin(), left.end()), wideRight (right.begin(), right.end());

    for (const auto routing : { support::Routing::mono, support::Routing::monoToStereo, support::Routing::stereo })
    {
        const auto floats = prepare<Delay>(), doubles = prepare<Delay>();
        Signal floatLeft (length), floatRight (length);
        std::vector<double> doubleLeft (length), doubleRight (length);

        for (auto* module : { floats.get(), doubles.get() })
        {
            module->setParameterPlainValue (DelayParameter::delayTime, 5);
            module->setParameterValue (DelayParameter::pingPong, 1);
            module->setParameterValue (DelayParameter::modulationDepth, 0.5f);
        }

        for (size_t start = 0, block = 0; start < length; ++block)
        {
            const int n = std::min (blocks[block % blocks.size()], (int) (length - start));

            // Blocks 5 and 6, of 64 and 300 samples, are bypassed, which covers samples 2533 to
            // 2896. The block counter is not wrapped as the lengths are, so this happens once.
            for (auto* module : { floats.get(), doubles.get() })
                module->setParameterValue (DelayParameter::status, block == 5 || block == 6 ? 0.0f : 1.0f);

            support::processRouted (*floats, routing, &left[start], &right[start], &floatLeft[start],
                                    &floatRight[start], n);
            support::processRouted (*doubles, routing, &wideLeft[start], &wideRight[start], &doubleLeft[start],
                                    &doubleRight[start], n);
            start += (size_t) n;
        }

        // A NaN has only to meet a NaN, since its payload need not survive the conversion. The
        // other samples match bit by bit, which also tells -0 from 0.
        const auto isWidened = [] (const Signal& narrow, const std::vector<double>& wide)
        {
            return std::ranges::equal (narrow, wide,
                                       [] (float x, double y)
                                       {
                                           return std::isnan (x) ? std::isnan (y)
                                                                 : std::bit_cast<std::uint64_t> ((double) x)
                                                                       == std::bit_cast<std::uint64_t> (y);
                                       });
        };

        EXPECT_TRUE (support::isFinite (std::span (floatLeft).first (length - 1000))) << (int) routing;
        EXPECT_TRUE (isWidened (floatLeft, doubleLeft)) << (int) routing;
        EXPECT_TRUE (routing == support::Routing::mono || isWidened (floatRight, doubleRight)) << (int) routing;
    }
}

TEST_F (SpaceModules, ReverbMatchesDirectConvolutionWithEachSidesNormalisedResponse)
{
    const auto left = support::makeNoise<float> (6000, 0.5, 2), right = support::makeNoise<float> (6000, 0.1, 3);
    support::writePack (getReverbArchiveFile(), { { "A/B/C.wav", support::makeWav ({ left, right }, rate) } });
    const auto signal = support::makeNoise<float> (9000);

    const auto reverb = prepareWetReverb();
    ASSERT_TRUE (reverb->setMetadataValue ("IRName", "A/B/C.wav"));
    reverb->setParameterValue (Reverb::decay, 0);
    const auto output = play (*reverb, signal);

    for (const auto& [response, heard] : { std::pair (left, output.first), { right, output.second } })
    {
        std::vector<double> shaped (response.begin(), response.end());
        // Each side is scaled by the sum of its own magnitudes, so the right one, made five times
        // quieter, ends about as loud as the left. With decay at 0 the response still fades by exp
        // (-1.5e-5 * i), to about 0.914 at the last of its 6000 samples.
        const double sum =
            std::accumulate (shaped.begin(), shaped.end(), 0.0, [] (double a, double b) { return a + std::abs (b); });

        for (size_t i = 0; i < shaped.size(); ++i)
            shaped[i] *= 100 / sum * std::exp (-1.5e-5 * (double) i);

        // A reverb without a response is only the filters and the vibrato line.
        const auto convolved = support::convolve (signal, shaped);
        // The pack holds no default response, so this second reverb adds just its filters and its
        // vibrato delay. Its left output serves as the reference for both sides.
        const auto expected = play (*prepareWetReverb(), Signal (convolved.begin(), convolved.end())).first;
        EXPECT_LT (support::getLargestDifference (heard, expected), 2e-5);
    }
}

TEST_F (SpaceModules, ReverbRaisesLongResponsesAndFollowsTheRate)
{
    // Three seconds of samples, but the last one that is not zero lies at index 95999, so the
    // sound itself lasts two.
    auto twoSeconds = support::makeImpulse<float> (3 * rate, 0, 0.25);
    twoSeconds[2 * rate - 1] = 1e-6f;
    support::writePack (getReverbArchiveFile(),
                        { { Reverb::defaultResponse, support::makeWav ({ twoSeconds }, rate) },
                          { "A/B/Late.wav", support::makeWav ({ support::makeImpulse<float> (2000, 1000) }, rate) },
                          { "A/B/Silent.wav", support::makeWav ({ Signal (100) }, rate) } });
    const auto reverb = prepareWetReverb();
    const auto impulse = support::makeImpulse<float> (20000);
    const auto [left, right] = play (*reverb, impulse);
    // The normalised response alone would give 100; 133.35 is that raised by a factor of 1.3335,
    // or 2.5 dB.
    EXPECT_NEAR (getGainAt1kHz (left), 133.35, 0.2);
    EXPECT_EQ (left, right);

    // The entry is named before the rate changes, so a response already chosen has to follow: its
    // impulse at 1000 moves to 2000 at 96 kHz. The further 97 samples are the wet path's own
    // delay.
    reverb->setMetadataValue ("IRName", "A/B/Late.wav");
    reverb->setSampleRate (2 * rate);
    EXPECT_EQ (support::findPeakIndex (play (*reverb, impulse).first), 2000u + 97);

    // A silent response has a magnitude sum of 0, by which normalising must not divide; with the
    // dry level at 0 the output has to be exact silence. The reset keeps the earlier response's
    // tail out of it.
    reverb->setMetadataValue ("IRName", "A/B/Silent.wav");
    reverb->reset();
    EXPECT_EQ (play (*reverb, impulse).first, Signal (impulse.size()));
}

TEST_F (SpaceModules, ReverbControlsActOnTheWetPathWithoutAResponse)
{
    // The first case fixes the wet path's own level at 0 dB, from which the others depart. Both
    // filters get their corner on the measured 1 kHz, hence the -3.01 dB.
    const std::tuple<int, float, double> cases[] {
        { Reverb::wet, 1, 0 },
        { Reverb::inputLevel, -18, -18 },
        { Reverb::outputLevel, 6, 6 },
        { Reverb::highPassFrequency, 1000, -3.01 },
        { Reverb::lowPassFrequency, 1000, -3.01 },
    };

    for (const auto& [index, plainValue, expectedDb] : cases)
    {
        const auto reverb = prepareWetReverb();
        reverb->setParameterPlainValue (index, plainValue);
        const auto response = play (*reverb, support::makeImpulse<float> (20000)).first;
        EXPECT_NEAR (support::toDecibels (getGainAt1kHz (response)), expectedDb, 0.02) << index;
    }

    const auto reverb = prepareWetReverb();
    reverb->setParameterValue (Reverb::preDelay, 1);
    const auto delayed = play (*reverb, support::makeImpulse<float> (30000, 1000)).first;
    // The full pre-delay is half a second less one sample, so the peak falls at 1000 + 23999 + 48
    // = 25047.
    EXPECT_EQ (support::findPeakIndex (delayed), 1000 + 23999 + stageDelay);
}

namespace
{
/** Every bit of a played signal, folded into one number. */
std::uint64_t fingerprint (const std::array<Signal, 2>& channels)
{
    std::uint64_t hash = 14695981039346656037u;

    for (const auto& channel : channels)
        for (const float sample : channel)
        {
            // Works on the sample's bits, so 0 and -0 count as different. The multiplication wraps
            // at 64 bits, as unsigned arithmetic may, and makes the order of the samples matter.
            hash ^= std::bit_cast<std::uint32_t> (sample);
            hash *= 1099511628211u;
        }

    return hash;
}

/** A decaying noise, as a room or a tape answers. */
Signal makeResponse (size_t length, unsigned seed)
{
    auto response = support::makeNoise<float> (length, 0.8, seed);

    for (size_t i = 0; i < length; ++i)
        response[i] *= (float) std::exp (-4.0 * (double) i / (double) length);

    return response;
}

using support::Routing;

/** A setting that one block of the script makes before it plays. A negative index changes the module's response. */
struct Move
{
    // Counts blocks from 0, not samples. Where the index is negative, value goes unused.
    size_t block;
    int index;
    float value;
};

/** Plays noise and bursts through a module at the chain's rate, in ragged blocks, some longer than prepared, while
    the moves change its settings, its response and whether it is on. */
template <typename Module>
std::array<Signal, 2> playScript (const std::string& entryKey, const std::string& otherEntry,
                                  std::span<const Move> moves, Routing routing)
{
    constexpr float chainRate = 96000;
    // One round is 4407 samples, and 96 blocks make eight rounds, 35256 samples in all. The list
    // ends on a length other than 0, which keeps start inside the signal whenever a block of 0 is
    // played.
    constexpr size_t blockLengths[] { 512, 0, 1, 7, 333, 1500, 511, 64, 65, 512, 2, 900 };
    constexpr size_t blockCount = 96;

    Module module ("Module", 44100.0f);
    module.setSampleRate (chainRate);
    module.setMaximumBlockSize (512);

    size_t length = 0;

    for (size_t block = 0; block < blockCount; ++block)
        length += blockLengths[block % std::size (blockLengths)];

    const auto [left, right] = support::makeNoiseAndBursts<float> (length, 2000);
    Signal outLeft (length), outRight (length);

    // start moves on by the length of the block just played, so it has to be advanced before block
    // is.
    for (size_t block = 0, start = 0; block < blockCount;
         start += blockLengths[block % std::size (blockLengths)], ++block)
    {
        for (const auto& move : moves)
            if (move.block == block)
            {
                if (move.index < 0)
                    module.setMetadataValue (entryKey, otherEntry);
                else
                    module.setParameterValue (move.index, move.value);
            }

        const int n = (int) blockLengths[block % std::size (blockLengths)];

        support::processRouted (module, routing, &left[start], &right[start], &outLeft[start], &outRight[start], n);
    }

    return { outLeft, outRight };
}

/** What the modules played when they were first built, with each set of kernels, on Linux and on Windows. */
struct Recorded
{
    Routing routing;
    std::uint64_t fastest, portable, windowsFastest, windowsPortable;
};

template <typename Module>
void expectRecorded (const std::string& entryKey, const std::string& otherEntry, std::span<const Move> moves,
                     std::span<const Recorded> recorded)
{
    // Taken by value, because a Windows build overwrites the two hashes that are compared below.
    for (auto [routing, fastest, portable, windowsFastest, windowsPortable] : recorded)
    {
#ifdef _WIN32
        fastest = windowsFastest;
        portable = windowsPortable;
#endif

        for (const bool isPortable : { false, true })
        {
            // The choice is made before playScript builds its module. It outlives the call, so it
            // is put back after the loop for the tests that follow.
            platform::setPortableKernelsOnly (isPortable);
            const auto played = playScript<Module> (entryKey, otherEntry, moves, routing);
            support::keepRender ("routing " + std::to_string ((int) routing)
                                     + (isPortable ? ", portable" : ", fastest"),
                                 { played[0], played[1] });
            EXPECT_EQ (fingerprint (played), isPortable ? portable : fastest)
                << "routing " << (int) routing << (isPortable ? ", portable kernels" : "");
        }
    }

    platform::setPortableKernelsOnly (false);
}
} // namespace

// Each module plays the bits recorded for it: the work per sample may be done in other ways, and other arithmetic is
// recorded again.
TEST_F (SpaceModules, DelayPlaysTheBitsItWasBuiltWith)
{
    constexpr float modelRate = 96000;
    support::writePack (getDelayArchiveFile(),
                        { { Delay::defaultModel, support::makeWav ({ makeResponse (4000, 5) }, (int) modelRate) },
                          { "A/B/Stereo.wav",
                            support::makeWav ({ makeResponse (3000, 6), makeResponse (3000, 7) }, (int) modelRate) } });

    // The first number is the block: the stereo model replaces the mono one at block 30, and the
    // delay is off for blocks 36 to 39. A move that is added, shifted or changed can alter the
    // output from there on, and with it the hashes below.
    const Move moves[] {
        { 0, DelayParameter::delayTime, 0.02f },
        { 0, DelayParameter::feedback, 0.7f },
        { 6, DelayParameter::modulationDepth, 0.6f },
        { 9, DelayParameter::highPassFrequency, 0.4f },
        { 12, DelayParameter::lowPassFrequency, 0.3f },
        { 15, DelayParameter::pingPong, 1 },
        { 20, DelayParameter::modulationType, 0.9f },
        { 24, DelayParameter::delayTime, 0.011f },
        { 30, -1, 0 },
        { 36, DelayParameter::status, 0 },
        { 40, DelayParameter::status, 1 },
        { 44, DelayParameter::modulationDepth, 0 },
        { 50, DelayParameter::pingPong, 0 },
        { 56, DelayParameter::wetLevel, 0.9f },
        { 60, DelayParameter::dryLevel, 0.2f },
        { 70, DelayParameter::feedback, 0.95f },
    };

    // Each row holds the fastest and the portable hash for Linux, then the same pair for Windows.
    // Here the platforms agree and the two sets of kernels do not.
    const Recorded recorded[] {
        { Routing::mono, 18127135453059213522u, 9141515807361757577u, 18127135453059213522u, 9141515807361757577u },
        { Routing::monoToStereo, 7422451633558804673u, 5832715209115896688u, 7422451633558804673u,
          5832715209115896688u },
        { Routing::stereo, 15721208382813341594u, 5448641975088118308u, 15721208382813341594u, 5448641975088118308u },
    };

    expectRecorded<Delay> (Delay::modelKey, "A/B/Stereo.wav", moves, recorded);
}

TEST_F (SpaceModules, ReverbPlaysTheBitsItWasBuiltWith)
{
    constexpr float responseRate = 96000;
    support::writePack (
        getReverbArchiveFile(),
        { { Reverb::defaultResponse,
            support::makeWav ({ makeResponse (20000, 8), makeResponse (20000, 9) }, (int) responseRate) },
          { "A/B/Short.wav", support::makeWav ({ makeResponse (3000, 10) }, (int) responseRate) } });

    // The reverb is off for blocks 36 to 39, and the response changes at block 50 while the second
    // pre-delay is still in force. Modulation and shimmer return to 0 at blocks 70 and 76, so the
    // script also covers switching them off again.
    const Move moves[] {
        { 0, Reverb::dry, 0.7f },
        { 3, Reverb::decay, 0.2f },
        { 8, Reverb::earlyReflections, 0.4f },
        { 10, Reverb::preDelay, 0.02f },
        { 14, Reverb::modulationFactor, 0.5f },
        { 16, Reverb::shimmerFactor, 0.3f },
        { 18, Reverb::shimmerDelay, 0.01f },
        { 22, Reverb::shimmerMode, 1 },
        { 26, Reverb::highPassFrequency, 0.2f },
        { 28, Reverb::lowPassFrequency, 0.5f },
        { 32, Reverb::preDelay, 0.05f },
        { 36, Reverb::status, 0 },
        { 40, Reverb::status, 1 },
        { 46, Reverb::inputLevel, 0.7f },
        { 50, -1, 0 },
        { 54, Reverb::outputLevel, 0.3f },
        { 58, Reverb::preDelay, 0 },
        { 62, Reverb::decay, 0.9f },
        { 70, Reverb::modulationFactor, 0 },
        { 76, Reverb::shimmerFactor, 0 },
    };

    const Recorded recorded[] {
        { Routing::mono, 14056025695603730030u, 258260421808567950u, 14056025695603730030u, 258260421808567950u },
        { Routing::monoToStereo, 15264109240481158972u, 4866878883778398955u, 15264109240481158972u,
          4866878883778398955u },
        { Routing::stereo, 12374746044556180609u, 3503265444034132531u, 12374746044556180609u, 3503265444034132531u },
    };

    expectRecorded<Reverb> (Reverb::responseKey, "A/B/Short.wav", moves, recorded);
}
