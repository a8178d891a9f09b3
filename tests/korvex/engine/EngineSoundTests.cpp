#include "halden/core/encoding/Base64.h"
#include "korvex/engine/KorvexTracer.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "support/ModelDocuments.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

using namespace Halden;
using namespace support;

namespace
{
constexpr double rate = 48000;
constexpr size_t length = 9600;

using Signal = std::vector<double>;

void removeEveryModule (KorvexTracer& engine)
{
    for (const auto& module : ProgramKeys::modulePositions)
        engine.setMetadataValue (module.key, 0);
}

/** Plays both signals through the engine in place, in blocks of these lengths in turn, in the routing's way: a mono
    routing leaves the right signal as it is. */
std::pair<Signal, Signal> playInBlocks (KorvexTracer& engine, Routing routing, Signal left, Signal right,
                                        std::span<const size_t> blockLengths)
{
    for (size_t start = 0, turn = 0; start < left.size(); ++turn)
    {
        const auto n = std::min (blockLengths[turn % blockLengths.size()], left.size() - start);

        if (routing == Routing::Stereo)
            engine.processStereo (&left[start], &right[start], &left[start], &right[start], (int) n);
        else if (routing == Routing::Mono)
            engine.processMono (&left[start], &left[start], (int) n);
        else
            engine.processMonoToStereo (&left[start], &left[start], &right[start], (int) n);

        start += n;
    }

    return { std::move (left), std::move (right) };
}

/** An engine with an empty chain. */
class Engine : public testing::Test
{
protected:
    Engine()
    {
        engine.setMaximumBlockSize (256);
        removeEveryModule (engine);
    }

    void set (const char* name, float value)
    {
        engine.setParameterValue (engine.getCurrentProgram().indexOfParameter (name), value);
    }

    void play (const Signal& newLeft, const Signal& newRight)
    {
        left = newLeft;
        right = newRight;
        engine.processStereo (left.data(), right.data(), left.data(), right.data(), (int) left.size());
    }

    void playSine (double amplitude)
    {
        const auto sine = makeSine (1000, rate, length, amplitude);
        play (sine, sine);
    }

    static double getLevel (const Signal& signal)
    {
        return getAmplitudeAt (std::span (signal).last (length / 2), 1000, rate);
    }

    size_t measureDelay()
    {
        engine.reset();
        play (makeImpulse (length, 0, 0.01), Signal (length));
        return findPeakIndex (left);
    }

    KorvexTracer engine { "Engine", rate };
    Signal left, right;
};

std::string encodeResponse (const std::vector<float>& rateAndSamples)
{
    return Base64::encode ({ (const char*) rateAndSamples.data(), rateAndSamples.size() * sizeof (float) });
}
} // namespace

TEST_F (Engine, KeepsItsDelayWhereverTheLimiterStands)
{
    const auto latency = (double) engine.getLatency();
    EXPECT_NEAR ((double) measureDelay(), latency, 1);

    engine.setMetadataValue (ProgramKeys::modulePositionLimiter, 1);
    EXPECT_NE (&engine.getActiveLimiter(), &engine.getChain().getModules().limiter);
    EXPECT_NEAR ((double) measureDelay(), latency, 1);

    engine.setMetadataValue (ProgramKeys::modulePositionClipper, 2);
    EXPECT_EQ (&engine.getActiveLimiter(), &engine.getChain().getModules().limiter);
    EXPECT_NEAR ((double) measureDelay(), latency, 1);
    EXPECT_EQ (engine.getLatency(), latency);
}

TEST_F (Engine, KeepsItsDelayAsATracedColourModuleComesAndGoes)
{
    auto model = makeDelayModel (20);
    model["delay_compensation"] = 20;
    engine.setMetadataValue (ProgramKeys::tracerSaturationDescription, model.dump());
    engine.setMetadataValue (ProgramKeys::saturationModel, ProgramValues::modelTracer);

    for (const int position : { 0, 1, 0 })
    {
        engine.setMetadataValue (ProgramKeys::modulePositionColor, position);
        EXPECT_NEAR ((double) measureDelay(), engine.getLatency(), 1.5) << position;
        EXPECT_EQ (engine.getChain().getModules().colourModels[1]->getCurrentLatency() > 0, position == 1);
    }
}

TEST_F (Engine, LimitsToTheCeilingOnlyWhileTheLimiterIsInTheChainAndOn)
{
    const auto ceiling = fromDecibels (-15);
    playSine (0.9);
    EXPECT_NEAR (getLevel (left), 0.9, 0.005);

    engine.setMetadataValue (ProgramKeys::modulePositionLimiter, 1);
    playSine (0.9);
    EXPECT_NEAR (getLevel (left), ceiling, 0.01);

    set ("Limiter Status", 0);
    playSine (0.9);
    EXPECT_NEAR (getLevel (left), 0.9, 0.005);
}

TEST_F (Engine, HoldsALastClipperToItsCeilingExactly)
{
    engine.setMetadataValue (ProgramKeys::modulePositionClipper, 1);
    set ("Clipper Status", 1);
    set ("Clipper Ceiling", 0.5f);
    play (makeNoise (length), makeNoise (length));
    EXPECT_NEAR (getPeak (left), fromDecibels (-18), 1e-9);

    engine.setMetadataValue (ProgramKeys::modulePositionGate, 2);
    play (makeNoise (length), makeNoise (length));
    EXPECT_GT (getPeak (left), fromDecibels (-17));
}

TEST_F (Engine, BalancesWetAndDryBetweenTheSidesOrMidAndSide)
{
    const auto wet = fromDecibels (-18);
    set ("PreLimiter OutputLevel", 0);
    set ("Stereo Balance", 0.25f);
    playSine (1);
    EXPECT_NEAR (getLevel (left), wet, 0.002);
    EXPECT_NEAR (getLevel (right), (wet + 1) / 2, 0.002);

    set ("MidSide Processing", 1);
    set ("MidSide Balance", 1);
    playSine (1);
    EXPECT_NEAR (getLevel (left), 1.0023745, 1e-6);

    play (makeSine (1000, rate, length, 1), makeSine (1000, rate, length, -1));
    EXPECT_NEAR (getLevel (right), wet, 0.002);
}

// With no wet signal each output is its input through a plain delay of the engine's latency, in blocks of any length
// and in every routing.
TEST_F (Engine, PassesTheDrySignalThroughAPlainDelayOfItsLatency)
{
    const auto latency = (size_t) engine.getLatency();
    const auto delayed = [latency] (const Signal& signal)
    {
        Signal output (latency);
        output.insert (output.end(), signal.begin(), signal.end() - (std::ptrdiff_t) latency);
        return output;
    };

    const Signal inLeft = makeNoise (length, 0.5, 7), inRight = makeNoise (length, 0.5, 8);
    const size_t blockLengths[] { 256, 0, 1, 7, 300, 255, 1000 };

    for (const auto routing : { Routing::Stereo, Routing::Mono, Routing::MonoToStereo })
    {
        KorvexTracer fresh { "Engine", rate };
        fresh.setMaximumBlockSize (256);
        removeEveryModule (fresh);

        fresh.setParameterValue (fresh.getCurrentProgram().indexOfParameter ("Mix Level"), 0);
        const auto [outLeft, outRight] = playInBlocks (fresh, routing, inLeft, inRight, blockLengths);
        const auto expectedRight =
            routing == Routing::Mono ? inRight : delayed (routing == Routing::Stereo ? inRight : inLeft);
        EXPECT_EQ (outLeft, delayed (inLeft)) << (int) routing;
        EXPECT_EQ (outRight, expectedRight) << (int) routing;
    }
}

// The mix reads the delayed dry and wet signals where their delays keep them, unless a block is too long for that;
// then they are copied out first, as they always were. The chain writes its wet signal into its delay's ring, and
// where a block turns out to go elsewhere, it is copied out. All give the same samples, in every routing and with the
// mix and the balance anywhere, when the clipper comes between the delay and the mix, and when a solo ends the chain.
TEST_F (Engine, MixesTheSameFromTheDelaysRingsAsFromCopiesOfThem)
{
    enum class Setting
    {
        plain,
        balanced,
        clipped,
        midSide,
        solo
    };

    constexpr size_t longBlock = 4096, signalLength = 3 * longBlock;
    const Signal inLeft = makeNoise (signalLength, 0.5, 3), inRight = makeNoise (signalLength, 0.5, 4);

    const auto render = [&] (Routing routing, Setting setting, bool isRagged)
    {
        KorvexTracer fresh { "Engine", rate };
        fresh.setMaximumBlockSize (isRagged ? 256 : (int) longBlock);
        removeEveryModule (fresh);

        const auto set = [&] (const char* name, float value)
        { fresh.setParameterValue (fresh.getCurrentProgram().indexOfParameter (name), value); };

        set ("Mix Level", 0.7f);

        if (setting == Setting::balanced)
            set ("Stereo Balance", 0.2f);

        if (setting == Setting::clipped)
        {
            fresh.setMetadataValue (ProgramKeys::modulePositionClipper, 1);
            set ("Clipper Status", 1);
        }

        if (setting == Setting::midSide)
        {
            set ("MidSide Processing", 1);
            set ("MidSide Balance", 0.7f);
        }

        if (setting == Setting::solo)
        {
            fresh.setMetadataValue (ProgramKeys::modulePositionEq1, 1);
            set ("PreEq Band1Solo", 1);
        }

        const size_t raggedLengths[] { 256, 0, 1, 7, 255, 100 }, wholeBlocks[] { longBlock };
        return playInBlocks (fresh, routing, inLeft, inRight,
                             isRagged ? std::span<const size_t> (raggedLengths) : wholeBlocks);
    };

    for (const auto routing : { Routing::Stereo, Routing::Mono, Routing::MonoToStereo })
    {
        for (const auto setting :
             { Setting::plain, Setting::balanced, Setting::clipped, Setting::midSide, Setting::solo })
        {
            const auto fromRings = render (routing, setting, true), fromCopies = render (routing, setting, false);
            EXPECT_GT (getRms (fromRings.first), 0.01);
            EXPECT_EQ (fromRings.first, fromCopies.first) << (int) routing << " " << (int) setting;
            EXPECT_EQ (fromRings.second, fromCopies.second) << (int) routing << " " << (int) setting;
        }
    }
}

// A switched-off delay or reverb rounds the chain's signal to float. Side by side, the second has nothing left to
// round; kept apart by a switched-off clipper, each rounds. Both sound the same, after the matching EQ and the limiter,
// and where a mono input turns stereo, the first of them still fills the right side.
TEST_F (Engine, RoundsToFloatOnceForTwoBypassedModulesInARow)
{
    const Signal inLeft = makeNoise (length, 0.5, 5), inRight = makeNoise (length, 0.5, 6);

    const auto render = [&] (Routing routing, bool isReverbApart)
    {
        KorvexTracer fresh { "Engine", rate };
        fresh.setMaximumBlockSize (256);
        removeEveryModule (fresh);

        fresh.setMetadataValue (ProgramKeys::modulePositionLimiter, 1);
        fresh.setMetadataValue (ProgramKeys::modulePositionDelay, 2);
        fresh.setMetadataValue (ProgramKeys::modulePositionClipper, isReverbApart ? 3 : 0);
        fresh.setMetadataValue (ProgramKeys::modulePositionReverb, isReverbApart ? 4 : 2);
        const size_t blockLengths[] { 256, 0, 1, 7, 255 };
        return playInBlocks (fresh, routing, inLeft, inRight, blockLengths);
    };

    for (const auto routing : { Routing::Stereo, Routing::Mono, Routing::MonoToStereo })
    {
        const auto together = render (routing, false), apart = render (routing, true);
        EXPECT_GT (getRms (together.first), 0.05);
        EXPECT_EQ (together.first, apart.first) << (int) routing;
        EXPECT_EQ (together.second, apart.second) << (int) routing;

        if (routing == Routing::MonoToStereo)
        {
            EXPECT_EQ (together.first, together.second);
        }
    }
}

// A stereo block of the stream adds one sample to each of the engine's probes and to each of the chain's modules, whose
// times lie within the engine's step that holds them, bypassed modules too; with mid/side, only the chain's modules
// are timed. So it is on laps of their own, and within laps that hold the block.
TEST_F (Engine, TimesEachStepOfAStereoBlockOnce)
{
    const auto& limiterName = engine.getChain().getModules().limiter.getName();
    constexpr auto matchingEqName = "Unknown";

    // Models of two modules may share a name, and so their probe.
    std::map<std::string, std::uint64_t> stagesNamed { { matchingEqName, 1 } };
    auto& modules = const_cast<ChainModules&> (engine.getChain().getModules()); // only for the names

    for (const auto& module : ModuleDescriptions::getAll())
    {
        const auto index = (std::size_t) engine.getChain().getModelIndex (module.id);
        ++stagesNamed[modules.getModels (module.id)[index].component->getName()];
    }

    // On a thread of their own, the probes start with no samples.
    std::thread (
        [&]
        {
            const auto entry = [](const std::string& name) -> auto&
            {
                return TimingLog::getProbe (name).getEntry();
            };
            const std::string engineSteps[] { "samples",       "p1dryBufferCopy",   "p2latencyCompensationDelay",
                                              "p3oversampler", "p4noLimDelayOrLim", "p9mixProc" };
            auto& holder = TimingLog::getProbe ("three blocks");
            const auto noise = makeNoise (3 * 256, 0.5, 8);
            std::uint64_t numTimed = 0, numPlayed = 0;

            for (const auto& [isMidSide, isHeld] :
                 { std::pair (false, false), { false, true }, { true, false }, { true, true } })
            {
                set ("MidSide Processing", isMidSide ? 1.0f : 0.0f);

                {
                    TimingLog::CountedLaps laps;
                    engine.setOuterLaps (isHeld ? &laps : nullptr);
                    play (noise, noise);
                    engine.setOuterLaps (nullptr);
                    laps.lap (holder);
                }

                numTimed += isMidSide ? 0 : 3;
                numPlayed += 3;
                const auto where = std::string (isMidSide ? "mid/side" : "stereo") + (isHeld ? ", held" : "");

                for (const auto& name : engineSteps)
                    EXPECT_EQ (entry (name).count, numTimed) << name << ", " << where;

                // The timed steps of the last block begin in the order they run.
                for (std::size_t step = 2; step < std::size (engineSteps); ++step)
                    EXPECT_LE (entry (engineSteps[step - 1]).start.load(), entry (engineSteps[step]).start.load())
                        << engineSteps[step] << ", " << where;

                EXPECT_EQ (entry ("samples").mean, 256.0);
                EXPECT_EQ (entry (limiterName).count, numPlayed) << where;

                for (const auto& [name, numStages] : stagesNamed)
                    EXPECT_EQ (entry (name).count, numStages * numPlayed) << name << ", " << where;
            }

            EXPECT_LE (entry (matchingEqName).mean + entry (limiterName).mean, entry ("p3oversampler").mean);
            EXPECT_LE (3 * entry ("p3oversampler").mean, 2 * entry ("three blocks").mean);
        })
        .join();
}

TEST_F (Engine, GivesEachChannelItsOwnMatchingResponse)
{
    engine.setMetadataValue (ProgramKeys::matchingEq,
                             encodeResponse ({ rate, 0.5f, 0 }) + "|" + encodeResponse ({ rate, 0.25f, 0 }));
    playSine (1);
    EXPECT_NEAR (getLevel (left), 0.5, 0.005);
    EXPECT_NEAR (getLevel (right), 0.25, 0.005);

    engine.setMetadataValue (ProgramKeys::matchingEq, "not Base64");
    playSine (1);
    EXPECT_NEAR (getLevel (left), 1, 0.005);
}

TEST_F (Engine, ASoloSkipsTheLimiterAndFillsBothSides)
{
    engine.setMetadataValue (ProgramKeys::modulePositionEq1, 1);
    engine.setMetadataValue (ProgramKeys::modulePositionDelay, 2);
    engine.setMetadataValue (ProgramKeys::modulePositionReverb, 3);
    engine.setMetadataValue (ProgramKeys::modulePositionLimiter, 4);
    set ("PreEq Band1Solo", 1);

    left = makeNoise (length);
    right.assign (length, 7);
    engine.processMonoToStereo (left.data(), left.data(), right.data(), (int) length);

    EXPECT_TRUE (engine.getChain().isSoloListening());
    EXPECT_GT (getPeak (left), fromDecibels (-14));
    EXPECT_EQ (left, right);
}

TEST_F (Engine, LoopsItsRecordingsInStep)
{
    const ScratchFolder folder;
    int numPlayedBlocks = 0;
    engine.setPlayPositionListener ([&numPlayedBlocks] { ++numPlayedBlocks; });

    for (const auto& [key, samples] : { std::pair (ProgramKeys::audioReference, Signal (1000, 0.5)),
                                        std::pair (ProgramKeys::audioDirect, makeSine (1000, rate, length, 0.25)) })
    {
        ASSERT_TRUE (platform::writeWavFile (folder / key, platform::AudioFile<double> { { samples }, 48000, 32 }));
        ASSERT_TRUE (engine.setMetadataValue (key, platform::toUtf8 (folder / key)));
    }

    engine.setMetadataValue (ProgramKeys::outputMode, ProgramValues::outputLoopReference);
    set ("Reference Level", 1);
    play (Signal (length / 2), Signal (length / 2));
    EXPECT_NEAR (right[999], 0.5 * fromDecibels (18), 1e-5);
    EXPECT_EQ (right[1000], 0);

    // The block only tells that it moved; the play-head is written later, on the message thread.
    EXPECT_EQ (engine.getParameterValue (EngineIndex::regionPlayHead), 0.0f);
    EXPECT_GT (numPlayedBlocks, 0);
    engine.publishPlayHead();
    EXPECT_NEAR (engine.getParameterValue (EngineIndex::regionPlayHead), 0.5, 0.001);

    engine.setMetadataValue (ProgramKeys::outputMode, ProgramValues::outputLoopDirect);
    set ("Direct Output Level", 0);
    set ("PreLimiter OutputLevel", 0.75f);
    engine.requestReset();
    play (Signal (length), Signal (length));
    EXPECT_NEAR (getLevel (right), 0.25 * fromDecibels (-9), 0.001);
}
