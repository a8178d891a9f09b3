#include "korvex/engine/KorvexCore.h"

#include "halden/dsp/Decibels.h"
#include "korvex/product/keys/ProgramKeys.h"

#include <iostream>

namespace Halden
{
namespace
{
constexpr auto unnamedStage = "Unknown";

enum class SwitchedBy
{
    ownState,
    forcedState
};

struct ModuleSwitch
{
    ModuleId module;
    int statusIndex;
    SwitchedBy switchedBy;
};

constexpr ModuleSwitch moduleSwitches[] {
    { ModuleId::eq1, ChainIndex::preEqStatus, SwitchedBy::forcedState },
    { ModuleId::color, ChainIndex::preampStatus, SwitchedBy::forcedState },
    { ModuleId::shaper, ChainIndex::transientDesignerStatus, SwitchedBy::ownState },
    { ModuleId::compressor, ChainIndex::compressorStatus, SwitchedBy::forcedState },
    { ModuleId::deesser, ChainIndex::deesserStatus, SwitchedBy::ownState },
    { ModuleId::eq2, ChainIndex::postEqStatus, SwitchedBy::forcedState },
    { ModuleId::delay, ChainIndex::delayStatus, SwitchedBy::ownState },
    { ModuleId::reverb, ChainIndex::reverbStatus, SwitchedBy::ownState },
    { ModuleId::limiter, ChainIndex::limiterStatus, SwitchedBy::ownState },
    { ModuleId::clipper, ChainIndex::clipperStatus, SwitchedBy::ownState },
    { ModuleId::eq3, ChainIndex::eq3Status, SwitchedBy::forcedState },
    { ModuleId::compressor2, ChainIndex::compressor2Status, SwitchedBy::forcedState },
    { ModuleId::lofi, ChainIndex::lofiStatus, SwitchedBy::ownState },
    { ModuleId::cassette, ChainIndex::cassetteStatus, SwitchedBy::ownState },
    { ModuleId::gate, ChainIndex::gateStatus, SwitchedBy::ownState },
};

ProcessingState toState (bool isActive)
{
    return isActive ? ProcessingState::Active : ProcessingState::Bypassed;
}
} // namespace

KorvexCore::KorvexCore (float sampleRate)
    : ProgrammableSpecializedAudioProcessor ("Korvex Core", ChainIndex::count, 2, 2, sampleRate),
      modules (sampleRate),
      matchingEq (sampleRate),
      limiterStandIn (sampleRate, static_cast<int> (modules.limiter.getCurrentLatency())),
      colourCompensation (sampleRate, (colourLatency + modules.limiter.getBypassRingSize() + 1) / 2),
      matchingEqStage { &matchingEq.getProcessor(), &TimingLog::getProbe (unnamedStage) },
      limiterStandInStage { &limiterStandIn, &TimingLog::getProbe (unnamedStage) }
{
    for (const auto& module : ModuleDescriptions::getAll())
        for (const auto& [processor, component] : modules.getModels (module.id))
            getSlot (module.id).models.push_back ({ processor, &TimingLog::getProbe (component->getName()) });

    defineChainLayout (*this);
    notifyAllValues();
    takeUpOrder();
    beginBlock();
}

void KorvexCore::loadModuleFor (const std::string& positionKey, const Json& position)
{
    if (json::asInt (position) < 1)
        return;

    if (positionKey == ProgramKeys::modulePositionDelay)
        modules.delay.loadNow();
    else if (positionKey == ProgramKeys::modulePositionReverb)
        modules.reverb.loadNow();
}

float KorvexCore::getLatency() const
{
    return modules.limiter.getCurrentLatency() + colourLatency + matchingEq.getLatency()
           + modules.lofi.getCurrentLatency();
}

/** Clear of the compensation's ages that the limiter's delay is lent to and taken back from, which cover its own. */
double* KorvexCore::getInputRoom (int channel, int numSamples)
{
    const int keptAges = colourLatency + modules.limiter.getBypassRingSize();
    return colourCompensation.getLine (channel).getRoomForInputs (numSamples, keptAges);
}

const StudioEqModel& KorvexCore::getEq (ModuleId eq) const
{
    const auto& pair = eq == ModuleId::eq1 ? modules.eq1 : (eq == ModuleId::eq2 ? modules.eq2 : modules.eq3);
    return pair.getChannel (0);
}

const KorvexCompressorModel& KorvexCore::getCompressor (ModuleId compressor) const
{
    const auto& models = compressor == ModuleId::compressor2 ? modules.compressor2Models : modules.compressorModels;
    return *models[static_cast<std::size_t> (getModelIndex (compressor))];
}

bool KorvexCore::isClipperLastAndActive() const
{
    return isModuleActive (ModuleId::clipper) && isClipperLastInOrder;
}

Result KorvexCore::validateProgramEntry (const std::string& key, const Json& value)
{
    if (key == ProgramKeys::reverbModel)
        return modules.reverb.checkProgramEntry (ProgramKeys::irName, value);

    if (key == ProgramKeys::delayModel)
        return modules.delay.checkProgramEntry (ProgramKeys::model, value);

    return Result::success();
}

void KorvexCore::parameterChanged (int index, float value)
{
    if (index == ChainIndex::status)
        setProcessingState (toState (isSwitchOn (value)));
    else if (index == ChainIndex::preLimiterOutputLevel)
        matchingEq.setOutputGain (decibelsToGain (getParameterPlainValue (index)));
    else
        routes.send (index, value);
}

void KorvexCore::programEntryChanged (const std::string& key, const Json& value)
{
    if (key == ProgramKeys::tracerSaturationDescription)
        loadColourTrace (json::asString (value));
    else if (key == ProgramKeys::matchingEq)
        matchingEq.setResponses (json::asString (value));
    else if (key == ProgramKeys::delayModel)
        modules.delay.setMetadataValue (ProgramKeys::model, value);
    else if (key == ProgramKeys::reverbModel)
        modules.reverb.setMetadataValue (ProgramKeys::irName, value);
    else
        setPosition (key, value);
}

void KorvexCore::loadColourTrace (const std::string& modelText)
{
    // Parsed here, once for all four channels.
    auto document = json::parse (modelText).value_or (Json());

    if (! document.is_object())
        document = "";

    for (const std::size_t index : { ColourModelIndex::savedTrace, ColourModelIndex::ownTrace })
        modules.colourModels[index]->setMetadataValue (ProgramKeys::saturationModel, document);

    if (modules.colourModels[ColourModelIndex::ownTrace]->getLeftProcessor().getLatency() > colourLatency)
        std::cerr << "The colour model is late by more than the " << colourLatency << " samples reported" << std::endl;
}

void KorvexCore::setPosition (const std::string& key, const Json& value)
{
    for (const auto& module : ModuleDescriptions::getAll())
    {
        if (module.positionKey == key)
        {
            const int defaultPosition = json::asInt (getDefaultsProgram().getMetadataValue (key));
            writtenOrder.setPosition (module.id, json::asInt (value, defaultPosition));
            limiterLast = writtenOrder.isLast (ModuleId::limiter);
            order.publish (writtenOrder);
        }
    }
}

void KorvexCore::sampleRateChanged (float rate)
{
    updateLimiterDelay (false);

    for (const auto& slot : slots)
        for (const auto& model : slot.models)
            model.processor->setSampleRate (rate);

    matchingEq.setSampleRate (rate);

    // The two plain delays count in samples, so they need not know the rate.
    limiterStandIn.setDelay (modules.limiter.getCurrentLatency());
}

void KorvexCore::maximumBlockSizeChanged (int numSamples)
{
    for (const auto& slot : slots)
        for (const auto& model : slot.models)
            model.processor->setMaximumBlockSize (numSamples);

    matchingEq.getProcessor().setMaximumBlockSize (numSamples);
    limiterStandIn.setMaximumBlockSize (numSamples);
    colourCompensation.setMaximumBlockSize (numSamples);

    // So that the stand-in takes each block in one piece rather than in runs that its ring's end cuts short, and the
    // compensation has room for a block's input beside what it keeps.
    for (int channel = 0; channel < 2; ++channel)
    {
        limiterStandIn.getLine (channel).makeRoomForBlocks (numSamples);
        colourCompensation.getLine (channel).makeRoomForBlocks (numSamples,
                                                                colourLatency + modules.limiter.getBypassRingSize());
    }
}

void KorvexCore::resetState()
{
    for (const auto& slot : slots)
        for (const auto& model : slot.models)
            model.processor->reset();

    matchingEq.getProcessor().reset();
    limiterStandIn.reset();
    colourCompensation.reset(); // and the limiter with its lines: its delay holds silence wherever it is
}

void KorvexCore::tempoChanged (float beatsPerMinute)
{
    modules.delay.setTempo (beatsPerMinute);
    modules.reverb.setTempo (beatsPerMinute);
}

void KorvexCore::beginBlock()
{
    if (order.acquire())
        takeUpOrder();

    updateModuleStates();
    updateColourCompensation();
}

void KorvexCore::takeUpOrder()
{
    const auto& taken = order.read();

    for (std::size_t slot = 0; slot < isInOrder.size(); ++slot)
        isInOrder[slot] = taken.contains (static_cast<ModuleId> (slot));

    isLimiterLastInOrder = taken.isLast (ModuleId::limiter);
    isClipperLastInOrder = taken.isLast (ModuleId::clipper);
}

/** Sets every model's state on every block, since a module may change its own between blocks; the setters are called
    only where the state differs, which is all that they would act on. */
void KorvexCore::updateModuleStates()
{
    for (const auto& [module, statusIndex, switchedBy] : moduleSwitches)
    {
        auto& slot = getSlot (module);
        slot.isActive = isSwitchOn (getParameterValue (statusIndex)) && isInOrder[static_cast<std::size_t> (module)];
        const auto state = toState (slot.isActive);

        for (const auto& model : slot.models)
        {
            auto& processor = *model.processor;

            if (switchedBy == SwitchedBy::ownState)
            {
                if (processor.getProcessingState() != state)
                    processor.setProcessingState (state);
            }
            else if (processor.getForcedProcessingState() != state)
            {
                processor.setForcedProcessingState (state);
            }
        }
    }
}

void KorvexCore::updateColourCompensation()
{
    const auto& slot = getSlot (ModuleId::color);
    colourStage = &slot.models[static_cast<std::size_t> (slot.modelIndex)];

    const float unused = colourLatency - colourStage->processor->getCurrentLatency();
    colourCompensation.setDelay (std::clamp<float> (unused, 0, colourLatency));
}

/** A bypassed limiter that every stage before it passes the signal to unchanged, or only rounded to float, delays the
    colour compensation's output: so the compensation can delay by as much more, and the limiter pass it on as it
    comes, with the same samples, since a delay and a rounding may change places. Only when the compensation is whole,
    which it is while the colour module is bypassed: so its lines never read what they hold of the limiter's. */
KorvexCore::LimiterDelay KorvexCore::findLimiterDelay()
{
    const auto& limiter = modules.limiter;
    const bool fits = colourCompensation.getLine (0).getRingSize() - colourLatency >= limiter.getBypassRingSize();

    if (! fits || colourCompensation.getDelay() != colourLatency || isLimiterLeftToEngine()
        || limiter.getEffectiveProcessingState() != ProcessingState::Bypassed)
        return LimiterDelay::own;

    bool rounds = false;

    for (const auto id : order.read().getSlots())
    {
        if (id == ModuleId::limiter)
            return rounds ? LimiterDelay::aheadOfRounding : LimiterDelay::ahead;

        const auto* processor = getStage (id).processor;

        if (isInOrder[static_cast<std::size_t> (id)]
            || processor->getEffectiveProcessingState() != ProcessingState::Bypassed)
            return LimiterDelay::own;

        rounds = rounds || processor->onlyRoundsDoublesToFloat();
    }

    return LimiterDelay::own;
}

/** Moves the limiter's history over to the compensation's lines or back where the block calls for it. */
void KorvexCore::updateLimiterDelay (bool mayBeAhead)
{
    const auto wanted = mayBeAhead ? findLimiterDelay() : LimiterDelay::own;
    const std::array lines { &colourCompensation.getLine (0), &colourCompensation.getLine (1) };

    if (wanted != limiterDelay)
    {
        if (limiterDelay != LimiterDelay::own)
            modules.limiter.takeBypassDelayBack (lines, colourLatency, limiterDelay == LimiterDelay::aheadOfRounding);

        // Lent ahead of a rounding, what the delay holds would be rounded on its way out, where it leaves the limiter
        // as it went in: so it stays there until the rounding ahead has filled it with floats.
        const bool keepsItsBits = wanted != LimiterDelay::aheadOfRounding || modules.limiter.delaysOnlyFloats();
        limiterDelay = keepsItsBits ? wanted : LimiterDelay::own;

        if (limiterDelay != LimiterDelay::own)
            modules.limiter.lendBypassDelay (lines, colourLatency);
    }

    if (limiterDelay != LimiterDelay::own)
        colourCompensation.setDelay (colourLatency + modules.limiter.getLatency());
}

const KorvexCore::Stage& KorvexCore::getStage (ModuleId id) const
{
    if (id == ModuleOrder::matchingEqSlot)
        return matchingEqStage;

    if (id == ModuleId::color)
        return *colourStage;

    if (id == ModuleId::limiter && isLimiterLeftToEngine())
        return limiterStandInStage;

    const auto& slot = getSlot (id);
    return slot.models[static_cast<std::size_t> (slot.modelIndex)];
}

/** Runs each stage in order, and tells it whether it has anything to do. A stage that is stepped over has not. Nor
    has a stage that would only round to float a block that the next stage to do anything with it rounds anyway, or
    reads rounded: a lent limiter delay passes the block on as it comes and holds nothing of it, and where a solo ends
    the chain, or at its end, the doubles are read. */
template <typename Run>
void KorvexCore::runInOrder (Run&& run)
{
    enum class Kind
    {
        steppedOver,
        rounds,
        passesOn,
        works
    };

    struct Plan
    {
        const Stage* stage;
        Kind kind;
        bool endsChain, isNeeded;
    };

    const auto& slots = order.read().getSlots();
    std::array<Plan, std::tuple_size_v<ModuleOrder::Slots>> plans;

    for (std::size_t at = 0; at < slots.size(); ++at)
    {
        const auto id = slots[at];
        const auto& stage = getStage (id);
        auto kind = Kind::works;

        if (isSteppedOver (stage))
            kind = Kind::steppedOver;
        else if (stage.processor->onlyRoundsDoublesToFloat())
            kind = Kind::rounds;
        else if (id == ModuleId::limiter && limiterDelay != LimiterDelay::own)
            kind = Kind::passesOn;

        // These do not work on the block, so whether they are soloed is the same before it and after it.
        const bool endsChain =
            kind != Kind::works && isInOrder[static_cast<std::size_t> (id)] && stage.processor->isSoloActive();
        plans[at] = { &stage, kind, endsChain, kind != Kind::steppedOver };
    }

    bool isReadAsFloat = false;

    for (auto plan = plans.rbegin(); plan != plans.rend(); ++plan)
    {
        if (plan->kind == Kind::works)
        {
            isReadAsFloat = plan->stage->processor->readsDoublesAsFloat();
        }
        else if (plan->kind == Kind::rounds)
        {
            plan->isNeeded = plan->endsChain || ! isReadAsFloat;
            isReadAsFloat = true;
        }
        else if (plan->endsChain)
        {
            isReadAsFloat = false;
        }
    }

    for (std::size_t at = 0; at < slots.size(); ++at)
    {
        const auto id = slots[at];
        const auto& [stage, kind, endsChain, isNeeded] = plans[at];
        run (id, *stage, isNeeded);

        soloListening = kind == Kind::works
                            ? isInOrder[static_cast<std::size_t> (id)] && stage->processor->isSoloActive()
                            : endsChain;

        if (soloListening)
            return;
    }
}

/** The colour compensation's delay. Where its ring holds a channel's delayed samples in one run, the source of that
    channel is there: the first stage to work on the block reads it from the ring, in place of a copy out. Else the
    source is the output, with the delayed samples copied there. */
KorvexCore::Sources KorvexCore::delayInput (const Channels<const double*>& inputs, const Channels<double*>& outputs,
                                            int numChannels, int numSamples)
{
    Sources sources { outputs[0], outputs[1] };

    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto at = static_cast<std::size_t> (channel);
        auto& line = colourCompensation.getLine (channel);
        const auto delayed = line.pushDelayed (inputs[at], numSamples);

        if (! delayed)
        {
            line.process (inputs[at], outputs[at], numSamples);
        }
        else if (delayed->firstLength == numSamples)
        {
            sources[at] = delayed->first;
        }
        else
        {
            std::copy_n (delayed->first, delayed->firstLength, outputs[at]);
            std::copy_n (delayed->rest, numSamples - delayed->firstLength, outputs[at] + delayed->firstLength);
        }
    }

    return sources;
}

/** Where no stage took a channel from the ring, it is copied out now. */
void KorvexCore::finishOutputs (Sources& sources, const Channels<double*>& outputs, int numChannels, int numSamples)
{
    for (std::size_t channel = 0; channel < static_cast<std::size_t> (numChannels); ++channel)
        if (sources[channel] != outputs[channel])
            std::copy_n (sources[channel], numSamples, outputs[channel]);

    sources = { outputs[0], outputs[1] };
}

void KorvexCore::renderMono (const double* input, double* output, int numSamples)
{
    beginBlock();
    updateLimiterDelay (true);
    const Channels<double*> outputs { output, nullptr };
    auto sources = delayInput ({ input, nullptr }, outputs, 1, numSamples);

    runInOrder (
        [&] (ModuleId, const Stage& stage, bool isNeeded)
        {
            if (isNeeded)
            {
                stage.processor->processMono (sources[0], output, numSamples);
                sources[0] = output;
            }
        });

    finishOutputs (sources, outputs, 1, numSamples);
}

void KorvexCore::renderMonoToStereo (const double* input, double* left, double* right, int numSamples)
{
    beginBlock();
    updateLimiterDelay (false); // the right side reaches the limiter as a copy of the left, which nothing delays ahead
    colourCompensation.processMono (input, left, numSamples);
    bool isStereo = false;

    runInOrder (
        [&] (ModuleId id, const Stage& stage, bool isNeeded)
        {
            const bool widens = id == ModuleId::delay || id == ModuleId::reverb;

            // The first of the two fills the right side, rounded or not.
            if (isStereo && isNeeded)
                stage.processor->processStereo (left, right, left, right, numSamples);
            else if (widens && ! isStereo)
                stage.processor->processMonoToStereo (left, left, right, numSamples);
            else if (! isStereo && isNeeded)
                stage.processor->processMono (left, left, numSamples);

            isStereo = isStereo || widens;
        });

    if (! isStereo)
        std::copy_n (left, numSamples, right);
}

void KorvexCore::renderStereo (const double* inLeft, const double* inRight, double* outLeft, double* outRight,
                               int numSamples)
{
    beginBlock();
    updateLimiterDelay (true);
    const Channels<double*> outputs { outLeft, outRight };
    auto sources = delayInput ({ inLeft, inRight }, outputs, 2, numSamples);

    const auto runTimed = [&] (auto& laps)
    {
        runInOrder (
            [&] (ModuleId, const Stage& stage, bool isNeeded)
            {
                if (isNeeded)
                {
                    stage.processor->processStereo (sources[0], sources[1], outLeft, outRight, numSamples);
                    sources = { outLeft, outRight };
                    laps.lap (*stage.probe);
                }
                else
                {
                    laps.emptyLap (*stage.probe);
                }
            });
    };

    if (outerLaps != nullptr)
    {
        TimingLog::CountedLaps::Within laps (*outerLaps);
        runTimed (laps);
    }
    else
    {
        TimingLog::CountedLaps laps;
        runTimed (laps);
    }

    finishOutputs (sources, outputs, 2, numSamples);
}
} // namespace Halden
