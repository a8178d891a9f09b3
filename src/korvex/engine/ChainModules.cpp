/*
 * Builds every model of the chain at one sample rate and hands them out by module. getModels()
 * gives plain pointers to processors that ChainModules owns, so they are valid only as long as it
 * lives. KorvexCore collects them once, in its constructor, and afterwards picks among them by
 * index.
 */
#include "korvex/engine/ChainModules.h"

#include "korvex/modules/colour/SaturationTracerModel.h"
#include "korvex/modules/colour/TubeAndTapePreampModel.h"
#include "korvex/modules/dynamics/compressor/Compressor1176Model.h"
#include "korvex/modules/dynamics/compressor/CompressorSSLModel.h"
#include "korvex/modules/dynamics/compressor/CompressorTracerModel.h"

namespace Halden
{
namespace
{
using Models = std::vector<ChainModules::Model>;

// No parameter of the chain reaches the shimmer.
constexpr ReverbPaths reverbPaths { .preDelay = true, .shimmer = false };

// The order must follow CompressorModelIndex: 1176, SSL, then two tracer models, the first for the
// program's own trace and the second for a saved one. Each call makes a fresh set, so the two
// compressors share no state.
ChainModules::CompressorModels makeCompressorModels (float sampleRate)
{
    return { std::make_unique<Compressor1176Model> (sampleRate), std::make_unique<CompressorSSLModel> (sampleRate),
             std::make_unique<CompressorTracerModel> (sampleRate),
             std::make_unique<CompressorTracerModel> (sampleRate) };
}

// Both pointers lead to the same object, each converted to one of its two base classes.
Models only (auto& module)
{
    return { ChainModules::Model { &module, &module } };
}

Models allOf (const auto& owners)
{
    Models models;

    // Keeps the array's order, so that a place in the result is also the model's index.
    for (const auto& model : owners)
        models.push_back ({ model.get(), model.get() });

    return models;
}
} // namespace

// The colour models stand in the order of ColourModelIndex. Reverb and delay are made with
// on-demand loading; KorvexCore calls their loadNow() once a program gives them a position of 1 or
// more.
ChainModules::ChainModules (float sampleRate)
    : eq1 (sampleRate),
      eq2 (sampleRate),
      eq3 (sampleRate),
      colourModels { std::make_unique<ChannelPair<TubeAndTapePreampModel>> (sampleRate),
                     std::make_unique<ChannelPair<SaturationTracerModel>> (sampleRate),
                     std::make_unique<ChannelPair<SaturationTracerModel>> (sampleRate) },
      compressorModels (makeCompressorModels (sampleRate)),
      compressor2Models (makeCompressorModels (sampleRate)),
      transientDesigner (sampleRate),
      deesser (sampleRate),
      clipper (sampleRate),
      lofi (sampleRate),
      cassette (sampleRate),
      gate (sampleRate),
      reverb ("Korvex Convolution Reverb", sampleRate, Loading::onDemand, reverbPaths),
      delay ("Korvex Delay", sampleRate, Loading::onDemand),
      limiter (sampleRate)
{
}

std::vector<ChainModules::Model> ChainModules::getModels (ModuleId module)
{
    switch (module)
    {
        case ModuleId::eq1: return only (eq1);
        case ModuleId::color: return allOf (colourModels);
        case ModuleId::shaper: return only (transientDesigner);
        case ModuleId::compressor: return allOf (compressorModels);
        case ModuleId::deesser: return only (deesser);
        case ModuleId::eq2: return only (eq2);
        case ModuleId::delay: return only (delay);
        case ModuleId::reverb: return only (reverb);
        case ModuleId::limiter: return only (limiter);
        case ModuleId::clipper: return only (clipper);
        case ModuleId::eq3: return only (eq3);
        case ModuleId::compressor2: return allOf (compressor2Models);
        case ModuleId::lofi: return only (lofi);
        case ModuleId::cassette: return only (cassette);
        case ModuleId::gate: return only (gate);
        case ModuleId::none: break;
    }

    // The empty list for a module without processors lets a caller's loop simply do nothing.
    return {};
}
} // namespace Halden
