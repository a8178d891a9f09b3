/*
 * Lists the effect modules as rows of data, so that one loop can put each of them through the same
 * treatment. A row holds a factory, the settings that make the module do something, an optional
 * loader and what a check may expect of it. The factories bring constructors of different shapes,
 * and modules of one or two channels, to one signature that takes a sample rate and returns a
 * Module. Nothing is built until a row's prepare is called, which makes a new module, sets its
 * rate and block size, and applies the settings before the loader runs.
 */
#pragma once

#include "halden/core/processors/SpecializedAudioProcessorStereoWrapper.h"
#include "korvex/modules/colour/KorvexCassetteProcessor.h"
#include "korvex/modules/colour/KorvexLofiProcessor.h"
#include "korvex/modules/colour/SaturationTracerModel.h"
#include "korvex/modules/colour/TubeAndTapePreampModel.h"
#include "korvex/modules/dynamics/KorvexClipperProcessor.h"
#include "korvex/modules/dynamics/KorvexGateProcessor.h"
#include "korvex/modules/dynamics/KorvexTransientDesignerProcessor.h"
#include "korvex/modules/dynamics/compressor/Compressor1176Model.h"
#include "korvex/modules/dynamics/compressor/CompressorSSLModel.h"
#include "korvex/modules/dynamics/compressor/CompressorTracerModel.h"
#include "korvex/modules/dynamics/deesser/KorvexDeesserProcessor.h"
#include "korvex/modules/dynamics/limiter/StudioLimiterModel.h"
#include "korvex/modules/equaliser/KorvexMatchingEqIRConvolver.h"
#include "korvex/modules/equaliser/StudioEqModel.h"
#include "korvex/modules/space/KorvexConvolutionReverbProcessor.h"
#include "korvex/modules/space/KorvexDelayProcessor.h"
#include "support/ModelDocuments.h"
#include "support/Signals.h"

#include <functional>

// Every effect module, for the checks and the benchmark that they all share.
namespace support
{
/** A two-channel module, seen through both of its bases. */
struct Module
{
    // Left implicit, so that the factories can return a unique_ptr as it is. Members are
    // initialised in the order of their declaration, so controls must stay declared before
    // processor: the other way round, created would already be empty when get() is called, and
    // controls would be null.
    template <typename Processor>
    Module (std::unique_ptr<Processor> created) : controls (created.get()),
                                                  processor (std::move (created))
    {
    }

    // Does not own: it points into the object that processor holds, and dangles once that object
    // is gone.
    Halden::ProgrammableComponent* controls;
    std::unique_ptr<Halden::AudioProcessor> processor;
};

// For a module that handles both channels itself. Further template arguments are passed to the
// constructor after the sample rate, which lets a module with a seed fit the one-argument
// signature of ModuleRow::make.
template <typename Processor, auto... moreArguments>
Module makeStereo (float sampleRate)
{
    return std::make_unique<Processor> (sampleRate, moreArguments...);
}

// For constructors that take a name before the sample rate.
template <typename Processor>
Module makeNamed (float sampleRate)
{
    return std::make_unique<Processor> ("Module", sampleRate);
}

/** A one-channel module, paired as the chain pairs it. */
template <typename Processor, typename Sample = double>
Module makePair (float sampleRate)
{
    // Two separate processors, one for each channel. Sample has to be the type that the processor
    // works in: the default is double, and a float module must name float as well, as the matching
    // equaliser's row does.
    return std::make_unique<Halden::SpecializedAudioProcessorStereoWrapper<Sample>> (
        std::make_unique<Processor> (sampleRate), std::make_unique<Processor> (sampleRate));
}

// Gives both channels the same response of 4096 samples: a first sample of 1, which passes the
// signal itself, followed by a quiet tail of noise. The casts are to references, so a module that
// is not a float pair of these convolvers throws std::bad_cast. The response is set at the pair's
// current rate, which must therefore be final by now.
inline void loadMatchingFilter (Module& module)
{
    auto& pair = dynamic_cast<Halden::SpecializedAudioProcessorStereoWrapper<float>&> (*module.processor);
    auto response = makeNoise<float> (4096, 0.005);
    response[0] = 1;

    for (auto* channel : { &pair.getLeftProcessor(), &pair.getRightProcessor() })
        dynamic_cast<Halden::KorvexMatchingEqIRConvolver<float>&> (*channel).setImpulseResponse (
            response.data(), (int) response.size(), pair.getSampleRate());
}

// One module and how to set it to work. Each prepare gives a new instance that the caller owns, so
// a row can be used repeatedly, at different rates and block sizes.
struct ModuleRow
{
    /** Prepared as the chain does it, switched on, and set to work. */
    Module prepare (float sampleRate, int maximumBlockSize) const
    {
        // Made at 44100 whatever rate is asked for, then moved to that rate. At 96000, for
        // example, the module has to take the change after its construction.
        auto module = make (44100.0f);
        module.processor->setSampleRate (sampleRate);
        module.processor->setMaximumBlockSize (maximumBlockSize);

        // Every row relies on parameter 0 being the switch. A module without parameters has none
        // to set.
        if (module.controls->getNumParameters() > 0)
            module.controls->setParameterValue (0, 1.0f);

        // These come after the switch, in the row's order. Each name is looked up in the module's
        // current program, so it must be spelled just as the module spells it.
        for (const auto& [parameter, value] : settings)
            module.controls->setParameterValue (module.controls->getCurrentProgram().indexOfParameter (parameter),
                                                value);

        // Last, because a loader may read the sample rate set above, as loadMatchingFilter does.
        // Rows without a loader hold an empty function, which tests as false.
        if (load)
            load (module);

        return module;
    }

    std::string name;
    // Called anew by every prepare, so it must not hand out a shared instance.
    std::function<Module (float sampleRate)> make;

    /** Normalised values that give the module something to do. */
    std::vector<std::pair<std::string, float>> settings;

    /** Gives it a model or an impulse response, where it plays one. */
    std::function<void (Module&)> load;

    /** How far rounding may move the output with the split into blocks. */
    double splitTolerance = 0;

    bool keepsLatencyWhileBypassed = false;
};

// Builds the whole table on each call, which is cheap: the model and the impulse response are
// generated only when a loader runs.
inline std::vector<ModuleRow> getModuleTable()
{
    using namespace Halden;
    // A constant expression, since it serves as a template argument; it reaches the cassette and
    // lofi constructors after the sample rate.
    constexpr std::uint32_t seed = 1;

    // Designated initialisers must keep the order in which ModuleRow declares its fields. A field
    // left out takes its default, so a row without splitTolerance allows a difference of 0, while
    // the delay allows 1e-5 and the traced saturation 1e-4.
    return {
        { .name = "gate",
          .make = makeStereo<KorvexGateProcessor>,
          .settings = { { "Threshold", 0.9f },
                        { "Hold", 0 },
                        { "Release", 0.001f },
                        { "Internal Sidechain Highpass Cutoff", 0.8f } } },
        { .name = "compressorSSL",
          .make = makeStereo<CompressorSSLModel>,
          .settings = { { "Threshold", 0.3f }, { "Ratio", 0.375f }, { "Knee", 0.2f } } },
        { .name = "compressor1176",
          .make = makeStereo<Compressor1176Model>,
          .settings = { { "Threshold", 0.5f }, { "Attack", 0.01f }, { "Release", 0.05f }, { "Auto Release", 1 } } },
        { .name = "compressorTraced",
          .make = makeStereo<CompressorTracerModel>,
          .settings = { { "Threshold", 0.3f },
                        { "Attack", 0.01f },
                        { "SmoothingParam", 0.02f },
                        { "InvRatioAttackFB", 0.5f } } },
        { .name = "limiter",
          .make = makeStereo<StudioLimiterModel>,
          .settings = { { "Threshold", 0.6f }, { "Stereo Link", 0.5f } },
          .keepsLatencyWhileBypassed = true },
        { .name = "clipper",
          .make = makePair<KorvexClipperProcessor>,
          .settings = { { "Celing", 0.75f }, { "Softness", 0.3f } } },
        { .name = "deesser",
          .make = makeStereo<KorvexDeesserProcessor>,
          .settings = { { "Listen", 0 }, { "Bandpass", 0 }, { "Threshold", 0.4f } } },
        { .name = "transientShaper",
          .make = makeStereo<KorvexTransientDesignerProcessor>,
          .settings = { { "Attack", 0.8f }, { "Sustain", 0.3f }, { "Sidechain Filter", 1 } } },
        { .name = "equaliser",
          .make = makePair<StudioEqModel>,
          .settings = { { "HPF Slope", 0.4f },
                        { "Band 1 Gain", 0.7f },
                        { "Band 2 Gain", 0.3f },
                        { "Band 3 Shape", 0.5f } } },
        { .name = "tubeAndTape", .make = makePair<TubeAndTapePreampModel>, .settings = { { "Drive", 0.6f } } },
        { .name = "tracedSaturation",
          .make = makePair<SaturationTracerModel>,
          .load = [] (Module& module)
          { module.controls->setMetadataValue ("SaturationModel", makeStandardModel().dump()); },
          .splitTolerance = 1e-4 },
        { .name = "cassette",
          .make = makeStereo<KorvexCassetteProcessor, seed>,
          .settings = { { "Drive", 0.5f },
                        { "Warble Status", 1 },
                        { "Wow", 0.5f },
                        { "Flutter", 0.5f },
                        { "Age", 0.5f },
                        { "Hiss", 0.5f } } },
        { .name = "lofi",
          .make = makeStereo<KorvexLofiProcessor, seed>,
          .settings = { { "Quality", 0.5f }, { "Bits", 0.5f }, { "Resolution", 0.5f } } },
        { .name = "delay",
          .make = makeNamed<KorvexDelayProcessor>,
          .settings = { { "Delay Time", 0.02f }, { "Ping Pong", 1 }, { "Modulation Depth", 0.3f } },
          .splitTolerance = 1e-5 },
        { .name = "reverb",
          .make = makeNamed<KorvexConvolutionReverbProcessor>,
          .settings = { { "Pre Delay", 0.02f }, { "Modulation Factor", 0.3f } },
          .splitTolerance = 1e-5 },
        { .name = "matchingEq",
          .make = makePair<KorvexMatchingEqIRConvolver<float>, float>,
          .load = loadMatchingFilter,
          .splitTolerance = 1e-5 },
    };
}
} // namespace support
