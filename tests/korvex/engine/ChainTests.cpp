#include "korvex/engine/KorvexTracer.h"
#include "korvex/product/TraceText.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "support/PlainHalfBand.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <random>

using namespace Halden;

namespace
{
std::vector<ModuleId> getSlotsInChain (const ModuleOrder& order)
{
    std::vector<ModuleId> slots;
    std::ranges::copy_if (order.getSlots(), std::back_inserter (slots), [&] (auto id) { return order.contains (id); });
    return slots;
}

/** The first of eq3's solo switches among the chain's parameters. */
int findEq3Solo (const KorvexCore& chain)
{
    for (int index = ChainIndex::eq3Controls; index < ChainIndex::compressor2Status; ++index)
        if (chain.getParameter (index).getName().find ("Solo") != std::string::npos)
            return index;

    return -1;
}

void setByName (ProgrammableComponent& component, const std::string& name, float value)
{
    const int index = component.getCurrentProgram().indexOfParameter (name);
    ASSERT_GE (index, 0) << name;
    component.setParameterValue (index, value);
}

// Each module with its switch, in the order of the ids.
constexpr std::pair<ModuleId, int> switches[] {
    { ModuleId::eq1, ChainIndex::preEqStatus },
    { ModuleId::color, ChainIndex::preampStatus },
    { ModuleId::shaper, ChainIndex::transientDesignerStatus },
    { ModuleId::compressor, ChainIndex::compressorStatus },
    { ModuleId::deesser, ChainIndex::deesserStatus },
    { ModuleId::eq2, ChainIndex::postEqStatus },
    { ModuleId::delay, ChainIndex::delayStatus },
    { ModuleId::reverb, ChainIndex::reverbStatus },
    { ModuleId::limiter, ChainIndex::limiterStatus },
    { ModuleId::clipper, ChainIndex::clipperStatus },
    { ModuleId::eq3, ChainIndex::eq3Status },
    { ModuleId::compressor2, ChainIndex::compressor2Status },
    { ModuleId::lofi, ChainIndex::lofiStatus },
    { ModuleId::cassette, ChainIndex::cassetteStatus },
    { ModuleId::gate, ChainIndex::gateStatus },
};

/** Each module's position and switch, as a test has set them on the chain. */
struct Arrangement
{
    std::array<int, numModules> positions {};
    std::array<bool, numModules> isOn {};

    /** Half the time, moves the module out, to a place among the first few, or behind all others; else switches it. */
    void change (KorvexCore& chain, std::mt19937& random, ModuleId module, int statusIndex, bool mayMove)
    {
        if (random() % 2 == 0 && mayMove)
        {
            const int behindAll = std::ranges::max (positions) + 1;
            const int choices[] { 0, 1 + (int) (random() % 4), behindAll };
            place (chain, module, choices[random() % 3]);
        }
        else
        {
            turn (chain, module, statusIndex, ! isOn[(size_t) module]);
        }
    }

    void place (KorvexCore& chain, ModuleId module, int position)
    {
        positions[(size_t) module] = position;
        chain.setMetadataValue (ModuleDescriptions::get (module).positionKey, position);
    }

    void turn (KorvexCore& chain, ModuleId module, int statusIndex, bool on)
    {
        isOn[(size_t) module] = on;
        chain.setParameterValue (statusIndex, on ? 1.0f : 0.0f);
    }
};
} // namespace

TEST (ModuleOrder, BreaksTiesByItsTableAndKeepsTheMatchingEqBeforeTheLimiter)
{
    constexpr auto matchingEq = ModuleOrder::matchingEqSlot;
    ModuleOrder order;
    order.setPosition (ModuleId::shaper, 3);
    order.setPosition (ModuleId::compressor, 3);
    order.setPosition (ModuleId::gate, 1);
    EXPECT_EQ (getSlotsInChain (order),
               (std::vector { ModuleId::gate, ModuleId::compressor, ModuleId::shaper, matchingEq }));

    order.setPosition (ModuleId::limiter, 3);
    EXPECT_FALSE (order.isLast (ModuleId::limiter));
    EXPECT_EQ (getSlotsInChain (order),
               (std::vector { ModuleId::gate, matchingEq, ModuleId::compressor, ModuleId::shaper, ModuleId::limiter }));

    order.setPosition (ModuleId::limiter, 4);
    EXPECT_TRUE (order.isLast (ModuleId::limiter));
}

TEST (EngineLayout, HasItsOwnNamesAndDefaults)
{
    const KorvexTracer engine ("Engine", 48000);
    EXPECT_EQ (getHostToEngineBinder().getNumIndexBindings(), 218);

    const std::tuple<int, std::string, float> rows[] {
        { 6, "PostEq Status", 1 },          { 13, "PreEq HPFrequency", 0 },    { 36, "Preamp Mids", 0.5f },
        { 69, "PostEq HPFrequency", 0.5f }, { 110, "Limiter LookAhead", 0 },   { 120, "Stereo Link", 0 },
        { 159, "Eq3 LPStatus", 1 },         { 223, "Gate Hold", 14.0f / 249 },
    };

    for (const auto& [index, name, defaultValue] : rows)
    {
        EXPECT_EQ (engine.getParameter (index).getName(), name);
        EXPECT_NEAR (engine.getParameterValue (index), defaultValue, 1e-6) << name;
    }
}

TEST (EngineLayout, TakesEachControlToItsModuleAndNoOther)
{
    KorvexTracer engine ("Engine", 48000);
    const auto& modules = engine.getChain().getModules();
    const auto& first = modules.compressorModels;
    const auto& second = modules.compressor2Models;
    const auto& ownLimiter = engine.getActiveLimiter();

    using Compressor = KorvexCompressorModel::Index;
    using Eq = KorvexEqModel::Index;
    using Reverb = KorvexConvolutionReverbProcessor;
    constexpr float value = 0.125f, complement = 0.875f;

    const struct
    {
        const char* control;
        const ProgrammableComponent& module;
        int index;
        float expected = value;
    } routes[] {
        { "PreEq LPSlope", modules.eq1.getChannel (1), Eq::lowPassSlope },
        { "PreEq Band2Slope", modules.eq1.getChannel (0), Eq::band2Order },
        { "PostEq Band3Shape", modules.eq2.getChannel (0), Eq::band3Shape },
        { "Eq3 Band1Slope", modules.eq3.getChannel (0), Eq::band1Order },
        { "Preamp Level", modules.colourModels[2]->getRightProcessor(), 7 },
        { "Compressor Ratio", *first[1], Compressor::ratio },
        { "Compressor Ratio", *first[2], Compressor::ratio, 0.5f },
        { "Compressor SideChainFilter", *first[0], Compressor::sideChainFrequency },
        { "Compressor AutoMakeupOffset", *first[3], Compressor::autoMakeupOffset },
        { "Compressor Mix", *first[0], Compressor::dryLevel, complement },
        { "Compressor Mix", *first[3], Compressor::wetLevel, 1 },
        { "CompressorTracer Knee", *first[2], Compressor::knee },
        { "CompressorTraceModel Mix", *first[3], Compressor::wetLevel },
        { "Compressor2 OutputLevel", *second[2], Compressor::outputLevel },
        { "Compressor2TraceModel Attack", *second[3], Compressor::attack },
        { "TransientDesigner Bandpass", modules.transientDesigner, 7 },
        { "Deesser Frequency", modules.deesser, 4 },
        { "Delay Mix", modules.delay, DelayParameter::dryLevel, complement },
        { "Delay Modulation Factor", modules.delay, DelayParameter::modulationDepth },
        { "Delay Ping Pong Mode", modules.delay, DelayParameter::pingPong },
        { "Reverb Mix", modules.reverb, Reverb::wet },
        { "Reverb Modulation Rate", modules.reverb, Reverb::modulationRate },
        { "Limiter LookAhead", modules.limiter, 3 },
        { "Limiter Ceiling", ownLimiter, 4 },
        { "Stereo Link", ownLimiter, 5 },
        { "Stereo Link", modules.limiter, 5 },
        { "Stereo Link", *second[0], Compressor::stereoLink },
        { "Clipper OutputGain", modules.clipper.getChannel (1), 3 },
        { "LoFi Mix", modules.lofi, 6 },
        { "Cassette Hiss", modules.cassette, 7 },
        { "Gate In Sidechain HP Cutoff", modules.gate, 6 },
    };

    for (const auto& route : routes)
    {
        setByName (engine, route.control, value);
        EXPECT_EQ (route.module.getParameterValue (route.index), route.expected) << route.control;
    }
}

TEST (EngineEntries, SelectModelsAndIgnoreUnknownNames)
{
    KorvexTracer engine ("Engine", 48000);

    const std::tuple<const char*, ModuleId, Json, int> steps[] {
        { ProgramKeys::compressorModel, ModuleId::compressor, "SSL", 1 },
        { ProgramKeys::compressorModel, ModuleId::compressor, "ssl", 1 },
        { ProgramKeys::compressorModel, ModuleId::compressor, "Ref|a|b", 3 },
        { ProgramKeys::compressorModel, ModuleId::compressor, 7, 0 },
        { ProgramKeys::compressor2Model, ModuleId::compressor2, "Tracer", 2 },
        { ProgramKeys::saturationModel, ModuleId::color, "Ref|a|b", 2 },
        { ProgramKeys::saturationModel, ModuleId::color, "SSL", 2 },
        { ProgramKeys::saturationModel, ModuleId::color, "Tracer", 1 },
    };

    for (const auto& [key, module, value, expected] : steps)
    {
        EXPECT_TRUE (engine.setMetadataValue (key, value));
        EXPECT_EQ (engine.getChain().getModelIndex (module), expected) << key << value;
    }
}

TEST (EngineEntries, GiveATraceToItsCompressorWithinRange)
{
    using Index = KorvexCompressorModel::Index;
    KorvexTracer engine ("Engine", 48000);
    engine.setMetadataValue (ProgramKeys::tracerCompressor2Description,
                             encodeCompressorTrace ({ 0.1f, 0.2f, 0.3f, 9e9f, 0.5f }));

    const auto& model = *engine.getChain().getModules().compressor2Models[2];
    EXPECT_EQ (model.getParameterValue (Index::invRatioAttackFF), 0.1f);
    EXPECT_EQ (model.getParameterValue (Index::invRatioAttackFB), 0.2f);
    EXPECT_EQ (model.getParameterValue (Index::invRatioReleaseFF), 0.3f);
    EXPECT_EQ (model.getParameterValue (Index::invRatioReleaseFB), 1.0f);
    EXPECT_EQ (model.getParameterValue (Index::smoothing), 0.5f);
}

TEST (EngineEntries, RefuseMissingResponsesAndFilesAndNeverThrow)
{
    KorvexTracer engine ("Engine", 48000);

    EXPECT_FALSE (engine.setMetadataValue (ProgramKeys::reverbModel, "No/Such/Room.wav"));
    EXPECT_FALSE (engine.setMetadataValue (ProgramKeys::delayModel, "No/Such/Echo.wav"));
    EXPECT_EQ (engine.getMetadataValue (ProgramKeys::reverbModel), ProgramValues::defaultReverbModel);
    EXPECT_EQ (engine.setMetadataValue (ProgramKeys::audioDirect, "missing.wav").message, "Error loading the file");

    for (const auto& [key, entry] : engine.getDefaultsProgram().getMetadataMap())
        for (const auto& value : { Json(), Json (1e300), Json::array ({ 1 }), Json ("Raw|a"), Json ("abcd|=") })
            EXPECT_NO_THROW (engine.setMetadataValue (key, value)) << key;
}

// Of an otherwise empty chain, the limiter keeps its delay while it is outside the chain or switched off, wherever the
// line that does the work is: the chain gives what its parts give one by one, as they always ran, to the bit. The
// parts: the colour compensation's plain delay, the rounding of the bypassed delay module, then the limiter and the
// matching EQ in the order of their slots, or the plain delay that stands in for a last limiter. The limiter goes in
// and out of the chain, on and off and last, in stereo and mono blocks of ragged lengths, one longer than prepared,
// through a reset and a higher rate, on noise with a not-a-number and an infinity just before it moves; its input is
// written where the chain has room for it, as the oversampler writes it there, or handed to it apart.
// The limiter's delay moves between its own lines and the colour compensation's as the chain around it changes, and
// keeps every sample that it holds: across mono and stereo, a reset, a rate change, ragged blocks, not-a-number and
// infinity, and the bypassed float modules (the delay and the reverb) moving out of the chain ahead of the limiter,
// where they round what reaches it, and back in behind it. While the limiter is not last, a bypassed EQ's solo ends
// the chain behind it, so that its output is read as it comes, unrounded.
TEST (Chain, KeepsTheBypassedLimitersDelayToTheBitWhereverItIsKept)
{
    enum class Limiter
    {
        outside,
        off,
        on,
        last
    };

    enum class Floats
    {
        ahead,
        behind
    };

    struct Step
    {
        Limiter limiter;
        Floats floats;
        bool isStereo;
        int samples;
    };

    constexpr auto ahead = Floats::ahead, behind = Floats::behind;
    constexpr Step steps[] {
        { Limiter::outside, ahead, true, 3000 },   { Limiter::off, ahead, true, 2500 },
        { Limiter::outside, ahead, false, 2000 },  { Limiter::outside, ahead, true, 2000 },
        { Limiter::on, ahead, true, 2500 },        { Limiter::off, ahead, false, 2500 },
        { Limiter::last, ahead, true, 2000 },      { Limiter::outside, ahead, true, 3000 },
        { Limiter::outside, behind, true, 2000 },  { Limiter::outside, ahead, true, 2000 },
        { Limiter::outside, behind, false, 1500 }, { Limiter::outside, ahead, false, 1500 },
        { Limiter::off, behind, true, 2500 },      { Limiter::outside, behind, true, 1500 },
        { Limiter::outside, ahead, true, 1500 },   { Limiter::off, ahead, true, 2000 },
        { Limiter::outside, behind, true, 1000 },  { Limiter::outside, ahead, true, 1000 },
    };

    constexpr int resetAtStep = 13, fasterAtStep = 15, prepared = 512;
    constexpr float rate = 88200, fasterRate = 96000;
    constexpr size_t raggedLengths[] { 1, 0, 7, 300, 513, 1500, 64 };

    KorvexCore chain (rate);
    chain.setMaximumBlockSize (prepared);

    for (const auto& module : ModuleDescriptions::getAll())
        chain.setMetadataValue (module.positionKey, 0);

    chain.setParameterValue (ChainIndex::gateStatus, 0);
    chain.setParameterValue (ChainIndex::eq3Status, 0);
    const int eq3Solo = findEq3Solo (chain);
    ASSERT_GE (eq3Solo, 0);
    chain.setParameterValue (eq3Solo, 1);

    std::array<DelayLine<double>, 2> colourCompensation { DelayLine<double> (300, rate),
                                                          DelayLine<double> (300, rate) };
    StudioLimiterModel limiter (rate);
    MatchingEq matchingEq (rate);
    const int latency = (int) chain.getModules().limiter.getCurrentLatency();
    std::array<DelayLine<double>, 2> standIn { DelayLine<double> (latency, rate), DelayLine<double> (latency, rate) };

    limiter.setMaximumBlockSize (prepared);
    matchingEq.getProcessor().setMaximumBlockSize (prepared);
    matchingEq.setOutputGain (decibelsToGain (chain.getParameterPlainValue (ChainIndex::preLimiterOutputLevel)));

    for (int index = 0; index < KorvexLimiterModel::Index::count; ++index)
        limiter.setParameterValue (index, chain.getModules().limiter.getParameterValue (index));

    int total = 0;

    for (const auto& step : steps)
        total += step.samples;

    auto signal = support::makeNoiseAndBurstsWithNanAndInfinity<double> ((size_t) total);
    size_t at = 0, turn = 0;
    int numRooms = 0;

    for (int stepIndex = 0; stepIndex < (int) std::size (steps); ++stepIndex)
    {
        const auto& [where, floats, isStereo, samples] = steps[stepIndex];

        if (stepIndex == resetAtStep)
        {
            chain.reset();
            limiter.reset();
            matchingEq.getProcessor().reset();

            for (auto* line : { &colourCompensation[0], &colourCompensation[1], &standIn[0], &standIn[1] })
                line->clear();
        }

        if (stepIndex == fasterAtStep)
        {
            chain.setSampleRate (fasterRate);
            limiter.setSampleRate (fasterRate);
            matchingEq.setSampleRate (fasterRate);

            for (auto& line : standIn)
                line.setDelaySamples ((int) limiter.getCurrentLatency());
        }

        // Just before the limiter moves: the lines hold these when the other one takes over.
        signal[0][at + (size_t) samples - 100] = std::numeric_limits<double>::quiet_NaN();
        signal[1][at + (size_t) samples - 200] = -std::numeric_limits<double>::infinity();

        const bool isLast = where == Limiter::last;
        chain.setMetadataValue (ProgramKeys::modulePositionLimiter, where == Limiter::outside ? 0 : 1);
        chain.setMetadataValue (ProgramKeys::modulePositionGate, isLast ? 0 : 2);
        chain.setMetadataValue (ProgramKeys::modulePositionEq3, isLast ? 0 : 2);
        chain.setMetadataValue (ProgramKeys::modulePositionDelay, floats == ahead ? 0 : 3);
        chain.setMetadataValue (ProgramKeys::modulePositionReverb, floats == ahead ? 0 : 4);
        chain.setParameterValue (ChainIndex::limiterStatus, where == Limiter::on ? 1 : 0);
        limiter.setProcessingState (where == Limiter::on ? ProcessingState::Active : ProcessingState::Bypassed);
        ASSERT_TRUE (floats == ahead || ! isLast);

        for (const size_t end = at + (size_t) samples; at < end; ++turn)
        {
            const int n = (int) std::min (raggedLengths[turn % std::size (raggedLengths)], end - at);
            const int numChannels = isStereo ? 2 : 1;
            std::array<std::vector<double>, 2> played, expected;

            for (size_t channel = 0; channel < (size_t) numChannels; ++channel)
            {
                played[channel].assign (signal[channel].begin() + (std::ptrdiff_t) at,
                                        signal[channel].begin() + (std::ptrdiff_t) at + n);
                expected[channel].resize ((size_t) n);
                colourCompensation[channel].process (played[channel].data(), expected[channel].data(), n);

                if (floats == ahead)
                    for (auto& sample : expected[channel])
                        sample = (double) (float) sample;
            }

            const auto run = [&] (AudioProcessor& processor)
            {
                if (isStereo)
                    processor.processStereo (expected[0].data(), expected[1].data(), expected[0].data(),
                                             expected[1].data(), n);
                else
                    processor.processMono (expected[0].data(), expected[0].data(), n);
            };

            // The matching EQ runs just before a limiter in the chain; one outside it is followed by the solo's end.
            if (where == Limiter::outside)
                run (limiter);
            else
                run (matchingEq.getProcessor());

            if (where == Limiter::off || where == Limiter::on)
                run (limiter);

            if (isLast)
                for (int channel = 0; channel < numChannels; ++channel)
                    standIn[(size_t) channel].process (expected[(size_t) channel].data(),
                                                       expected[(size_t) channel].data(), n);

            // On two turns of three the input goes where the chain has room for it, as the oversampler writes it.
            std::array<const double*, 2> inputs { played[0].data(), played[1].data() };

            for (int channel = 0; channel < numChannels && turn % 3 != 0; ++channel)
            {
                if (auto* room = chain.getInputRoom (channel, n))
                {
                    std::copy_n (played[(size_t) channel].data(), n, room);
                    inputs[(size_t) channel] = room;
                    ++numRooms;
                }
            }

            if (isStereo)
                chain.processStereo (inputs[0], inputs[1], played[0].data(), played[1].data(), n);
            else
                chain.processMono (inputs[0], played[0].data(), n);

            ASSERT_EQ (chain.isSoloListening(), ! isLast);

            for (int channel = 0; channel < numChannels; ++channel)
                ASSERT_EQ (support::findFirstDifferentBits (played[(size_t) channel], expected[(size_t) channel]),
                           (size_t) n)
                    << "step " << stepIndex << ", at " << at << ", channel " << channel;

            at += (size_t) n;
        }
    }

    EXPECT_GT (numRooms, 20);
}

// What holds during a block follows the positions and switches as they stand when it begins, however they changed
// since the last one: which modules play, in which state their models run, whether the engine runs the limiter, and
// whether a clipper comes last and on.
TEST (Chain, FollowsItsOrderAndSwitchesFromTheNextBlockOn)
{
    constexpr int blockLength = 64;
    KorvexCore chain (96000);
    chain.setMaximumBlockSize (blockLength);
    const auto& modules = chain.getModules();

    // Models of both kinds of switch, and of a slot with several.
    const std::pair<ModuleId, const AudioProcessor*> models[] {
        { ModuleId::eq1, &modules.eq1.getChannel (0) },
        { ModuleId::limiter, &modules.limiter },
        { ModuleId::gate, &modules.gate },
        { ModuleId::clipper, &modules.clipper.getChannel (1) },
        { ModuleId::compressor, modules.compressorModels[0].get() },
        { ModuleId::compressor, modules.compressorModels[3].get() },
    };

    Arrangement arrangement;
    const auto& [positions, isOn] = arrangement;

    for (const auto& [module, statusIndex] : switches)
    {
        chain.setMetadataValue (ModuleDescriptions::get (module).positionKey, 0);
        chain.setParameterValue (statusIndex, 1);
        arrangement.isOn[(size_t) module] = true;
    }

    const auto isLast = [&] (ModuleId module)
    {
        const int own = positions[(size_t) module];
        return std::ranges::count_if (positions, [own] (int position) { return position >= own; }) == 1;
    };

    std::mt19937 random (11);
    std::vector<double> left (blockLength, 0.25), right (blockLength, -0.25);

    for (int block = 0; block < 400; ++block)
    {
        // The limiter and the clipper, whose places the engine asks for, move most. A move takes a module out, to a
        // place among the first few, or behind all others. The delay and the reverb stay out: they would load first.
        const auto pick = random() % (2 * std::size (switches));
        const auto mover = pick % 2 == 0 ? ModuleId::limiter : ModuleId::clipper;
        const auto& [module, statusIndex] = switches[pick < std::size (switches) ? pick : (size_t) mover];
        arrangement.change (chain, random, module, statusIndex,
                            module != ModuleId::delay && module != ModuleId::reverb);

        chain.processStereo (left.data(), right.data(), left.data(), right.data(), blockLength);
        const auto where = "block " + std::to_string (block);

        for (const auto& [each, unused] : switches)
            ASSERT_EQ (chain.isModuleActive (each), isOn[(size_t) each] && positions[(size_t) each] > 0)
                << where << ", module " << (int) each;

        for (const auto& [each, model] : models)
            ASSERT_EQ (model->getEffectiveProcessingState(),
                       chain.isModuleActive (each) ? ProcessingState::Active : ProcessingState::Bypassed)
                << where << ", module " << (int) each;

        ASSERT_EQ (chain.isLimiterLeftToEngine(), isLast (ModuleId::limiter)) << where;
        ASSERT_EQ (chain.isClipperLastAndActive(),
                   chain.isModuleActive (ModuleId::clipper) && isLast (ModuleId::clipper))
            << where;
    }
}

// The chain leaves out what would change nothing: a bypassed module whose bypass only copies, and a rounding to float
// that the next stage to work on the block rounds or reads rounded anyway. It plays as every stage run in its turn
// does, a second set of the modules in the same states: while modules switch on and off and move between ragged
// blocks, mono and stereo, the limiter lends its delay and takes it back, and a bypassed EQ's solo ends the chain.
TEST (Chain, StepsOverWhatWouldChangeNothingWithTheSameSamples)
{
    constexpr float rate = 96000;
    constexpr int prepared = 512, numBlocks = 600;
    constexpr size_t raggedLengths[] { 1, 0, 7, 300, 513, 64, 129, 512 };

    KorvexCore chain (rate);
    chain.setMaximumBlockSize (prepared);
    auto& played = const_cast<ChainModules&> (chain.getModules()); // only read, for the states and settings to copy

    ChainModules twins (rate);
    MatchingEq matchingEq (rate);
    const int limiterLatency = (int) played.limiter.getCurrentLatency();
    std::array<DelayLine<double>, 2> colourCompensation { DelayLine<double> (KorvexCore::colourLatency, rate),
                                                          DelayLine<double> (KorvexCore::colourLatency, rate) };
    std::array<DelayLine<double>, 2> standIn { DelayLine<double> (limiterLatency, rate),
                                               DelayLine<double> (limiterLatency, rate) };

    for (const auto& module : ModuleDescriptions::getAll())
    {
        chain.setMetadataValue (module.positionKey, 0);

        for (const auto& [processor, component] : twins.getModels (module.id))
            processor->setMaximumBlockSize (prepared);
    }

    matchingEq.getProcessor().setMaximumBlockSize (prepared);
    matchingEq.setOutputGain (decibelsToGain (chain.getParameterPlainValue (ChainIndex::preLimiterOutputLevel)));

    const int eq3Solo = findEq3Solo (chain);
    ASSERT_GE (eq3Solo, 0);

    Arrangement arrangement;
    std::mt19937 random (5);
    const auto noise = support::makeNoiseAndBurstsWithNanAndInfinity<double> (numBlocks * prepared);
    size_t at = 0;
    bool isStereo = true;

    for (int block = 0; block < numBlocks; ++block)
    {
        const auto& [module, statusIndex] = switches[random() % std::size (switches)];
        // The delay and the reverb would load first, and the lo-fi and the cassette play noise of their own.
        const ModuleId staysOut[] { ModuleId::delay, ModuleId::reverb, ModuleId::lofi, ModuleId::cassette };
        arrangement.change (chain, random, module, statusIndex,
                            std::ranges::find (staysOut, module) == std::end (staysOut));

        // For a while, a bypassed EQ alone in the chain, whose solo ends it just behind the modules that are out.
        if (block % 80 == 40)
        {
            for (const auto& [each, unused] : switches)
                arrangement.place (chain, each, each == ModuleId::eq3 ? 1 : 0);

            arrangement.turn (chain, ModuleId::eq3, ChainIndex::eq3Status, false);
        }

        if (block % 80 == 40 || block % 80 == 60)
            chain.setParameterValue (eq3Solo, block % 80 == 40 ? 1.0f : 0.0f);

        if (block % 50 == 49)
            isStereo = ! isStereo;

        const int n = (int) raggedLengths[(size_t) block % std::size (raggedLengths)];
        const int numChannels = isStereo ? 2 : 1;
        std::array<std::vector<double>, 2> output, expected;

        for (size_t channel = 0; channel < 2; ++channel)
            output[channel].assign (noise[channel].begin() + (std::ptrdiff_t) at,
                                    noise[channel].begin() + (std::ptrdiff_t) at + n);

        expected = output;
        at += (size_t) n;

        if (isStereo)
            chain.processStereo (output[0].data(), output[1].data(), output[0].data(), output[1].data(), n);
        else
            chain.processMono (output[0].data(), output[0].data(), n);

        // Every stage in its turn, in the states and with the settings that held during the chain's block.
        for (int channel = 0; channel < numChannels; ++channel)
            colourCompensation[(size_t) channel].process (expected[(size_t) channel].data(),
                                                          expected[(size_t) channel].data(), n);

        ModuleOrder order;

        for (const auto& description : ModuleDescriptions::getAll())
            order.setPosition (description.id, arrangement.positions[(size_t) description.id]);

        for (const auto id : order.getSlots())
        {
            if (id == ModuleOrder::matchingEqSlot || id == ModuleId::delay || id == ModuleId::reverb
                || (id == ModuleId::limiter && order.isLast (ModuleId::limiter)))
            {
                for (int channel = 0; channel < numChannels; ++channel)
                {
                    auto& samples = expected[(size_t) channel];

                    if (id == ModuleOrder::matchingEqSlot)
                        continue;

                    if (id == ModuleId::limiter)
                        standIn[(size_t) channel].process (samples.data(), samples.data(), n);
                    else
                        for (auto& sample : samples)
                            sample = (double) (float) sample;
                }

                if (id != ModuleOrder::matchingEqSlot)
                    continue;
            }

            AudioProcessor* processor = &matchingEq.getProcessor();

            if (id != ModuleOrder::matchingEqSlot)
            {
                const auto source = played.getModels (id).front(), twin = twins.getModels (id).front();
                processor = twin.processor;

                for (int parameter = 0; parameter < source.component->getNumParameters(); ++parameter)
                    if (const float value = source.component->getParameterValue (parameter);
                        value != twin.component->getParameterValue (parameter))
                        twin.component->setParameterValue (parameter, value);

                processor->setForcedProcessingState (source.processor->getForcedProcessingState());
                processor->setProcessingState (source.processor->getProcessingState());
            }

            if (isStereo)
                processor->processStereo (expected[0].data(), expected[1].data(), expected[0].data(),
                                          expected[1].data(), n);
            else
                processor->processMono (expected[0].data(), expected[0].data(), n);

            if (id != ModuleOrder::matchingEqSlot && order.contains (id) && processor->isSoloActive())
                break;
        }

        for (int channel = 0; channel < numChannels; ++channel)
            ASSERT_EQ (support::findFirstDifferentBits (output[(size_t) channel], expected[(size_t) channel]),
                       (size_t) n)
                << "block " << block << ", channel " << channel;
    }
}

// Where a bypassed EQ's solo ends the chain before any stage works on the block, the block is the input through the
// colour compensation alone, whether the input comes in the compensation's own room or not: in ragged blocks, mono and
// stereo, with not-a-number and infinity.
TEST (Chain, EndedBeforeAnyStageWorksPlaysTheCompensatedInput)
{
    constexpr float rate = 96000;
    constexpr int prepared = 512;
    constexpr size_t raggedLengths[] { 1, 0, 7, 300, 513, 512, 64, 129 };

    KorvexCore chain (rate);
    chain.setMaximumBlockSize (prepared);

    for (const auto& module : ModuleDescriptions::getAll())
        chain.setMetadataValue (module.positionKey, 0);

    // The float modules and the limiter behind the solo, so that nothing ahead of it rounds or delays.
    chain.setMetadataValue (ProgramKeys::modulePositionEq3, 1);
    chain.setMetadataValue (ProgramKeys::modulePositionLimiter, 2);
    chain.setMetadataValue (ProgramKeys::modulePositionDelay, 3);
    chain.setMetadataValue (ProgramKeys::modulePositionReverb, 3);
    chain.setParameterValue (ChainIndex::eq3Status, 0);
    chain.setParameterValue (findEq3Solo (chain), 1);

    std::array<DelayLine<double>, 2> compensation { DelayLine<double> (KorvexCore::colourLatency, rate),
                                                    DelayLine<double> (KorvexCore::colourLatency, rate) };
    const auto signal = support::makeNoiseAndBurstsWithNanAndInfinity<double> (20000);

    for (size_t at = 0, turn = 0; at < signal[0].size(); ++turn)
    {
        const int n = (int) std::min (raggedLengths[turn % std::size (raggedLengths)], signal[0].size() - at);
        const bool isStereo = turn % 9 < 6;
        const int numChannels = isStereo ? 2 : 1;
        std::array<std::vector<double>, 2> played, expected;
        std::array<const double*, 2> inputs {};

        for (size_t channel = 0; channel < 2; ++channel)
        {
            played[channel].assign (signal[channel].begin() + (std::ptrdiff_t) at,
                                    signal[channel].begin() + (std::ptrdiff_t) at + n);
            expected[channel].resize ((size_t) n);
            inputs[channel] = played[channel].data();

            if ((int) channel < numChannels)
                compensation[channel].process (played[channel].data(), expected[channel].data(), n);

            if (auto* room = turn % 2 == 0 ? chain.getInputRoom ((int) channel, n) : nullptr)
            {
                std::copy_n (played[channel].data(), n, room);
                inputs[channel] = room;
            }
        }

        if (isStereo)
            chain.processStereo (inputs[0], inputs[1], played[0].data(), played[1].data(), n);
        else
            chain.processMono (inputs[0], played[0].data(), n);

        ASSERT_TRUE (chain.isSoloListening());

        for (int channel = 0; channel < numChannels; ++channel)
            ASSERT_EQ (support::findFirstDifferentBits (played[(size_t) channel], expected[(size_t) channel]),
                       (size_t) n)
                << "at " << at << ", channel " << channel;

        at += (size_t) n;
    }
}
