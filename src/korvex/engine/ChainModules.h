#pragma once

#include "halden/core/processors/SpecializedAudioProcessorStereoWrapper.h"
#include "korvex/modules/colour/KorvexCassetteProcessor.h"
#include "korvex/modules/colour/KorvexLofiProcessor.h"
#include "korvex/modules/dynamics/KorvexClipperProcessor.h"
#include "korvex/modules/dynamics/KorvexGateProcessor.h"
#include "korvex/modules/dynamics/KorvexTransientDesignerProcessor.h"
#include "korvex/modules/dynamics/compressor/KorvexCompressorModel.h"
#include "korvex/modules/dynamics/deesser/KorvexDeesserProcessor.h"
#include "korvex/modules/dynamics/limiter/StudioLimiterModel.h"
#include "korvex/modules/equaliser/StudioEqModel.h"
#include "korvex/modules/space/KorvexConvolutionReverbProcessor.h"
#include "korvex/modules/space/KorvexDelayProcessor.h"
#include "korvex/product/ModuleDescriptions.h"

namespace Halden
{
/** A stereo module made of two mono ones. */
template <typename Channel>
class ChannelPair final : public SpecializedAudioProcessorStereoWrapper<double>
{
public:
    explicit ChannelPair (float sampleRate)
        : SpecializedAudioProcessorStereoWrapper (std::make_unique<Channel> (sampleRate),
                                                  std::make_unique<Channel> (sampleRate))
    {
    }

    const Channel& getChannel (int channel) const
    {
        return static_cast<const Channel&> (channel == 0 ? getLeftProcessor() : getRightProcessor());
    }

private:
    Channel& getChannel (int channel)
    {
        return static_cast<Channel&> (channel == 0 ? getLeftProcessor() : getRightProcessor());
    }

    // A channel that can run both channels in one pass does, where it can.
    void renderStereo (const double* inLeft, const double* inRight, double* outLeft, double* outRight,
                       int numSamples) override
    {
        if constexpr (requires { Channel::renderPair; })
            if (Channel::renderPair (getChannel (0), getChannel (1), inLeft, inRight, outLeft, outRight, numSamples))
                return;

        SpecializedAudioProcessorStereoWrapper::renderStereo (inLeft, inRight, outLeft, outRight, numSamples);
    }
};

/** The places in a compressor's list of models. A trace is the program's own or a saved one that it refers to. */
namespace CompressorModelIndex
{
enum : int
{
    model1176,
    ssl,
    ownTrace,
    savedTrace,
    count
};
} // namespace CompressorModelIndex

namespace ColourModelIndex
{
enum : int
{
    tubeAndTape,
    ownTrace,
    savedTrace,
    count
};
} // namespace ColourModelIndex

/** Every processor of the fifteen modules. All models exist at all times; choosing one only changes which runs. */
struct ChainModules
{
    using CompressorModels = std::array<std::unique_ptr<KorvexCompressorModel>, CompressorModelIndex::count>;
    using ColourModel = SpecializedAudioProcessorStereoWrapper<double>;

    /** A processor through its two faces. */
    struct Model
    {
        AudioProcessor* processor;
        ProgrammableComponent* component;
    };

    explicit ChainModules (float sampleRate);

    /** The colour module and the compressors have several models; the others have one. */
    std::vector<Model> getModels (ModuleId module);

    ChannelPair<StudioEqModel> eq1, eq2, eq3;
    std::array<std::unique_ptr<ColourModel>, ColourModelIndex::count> colourModels;
    CompressorModels compressorModels, compressor2Models;
    KorvexTransientDesignerProcessor transientDesigner;
    KorvexDeesserProcessor deesser;
    ChannelPair<KorvexClipperProcessor> clipper;
    KorvexLofiProcessor lofi;
    KorvexCassetteProcessor cassette;
    KorvexGateProcessor gate;
    KorvexConvolutionReverbProcessor reverb;
    KorvexDelayProcessor delay;
    StudioLimiterModel limiter;
};
} // namespace Halden
