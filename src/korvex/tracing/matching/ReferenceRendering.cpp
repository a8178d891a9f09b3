/*
 * Renders a tone in place, either through the preamp and then the compressor, or through a trained
 * model. Both ways work in pieces so that a long tone can be cancelled on the way. The preamp has
 * to come first because the compressor's gain depends on the level it is fed.
 */
#include "korvex/tracing/matching/ReferenceRendering.h"

#include "halden/core/processors/SpecializedAudioProcessorStereoWrapper.h"
#include "halden/dsp/resampling/FFTConvolutionFIROversamplerWrapper.h"
#include "korvex/modules/colour/TubeAndTapePreampModel.h"
#include "korvex/tracing/compressor/CaptureCompressorModel.h"
#include "ml_lib/runtime/ModelFile.h"

namespace
{
constexpr auto blockSize = WaveNetModel::fixedBlockSize;
constexpr float preampBaseRate = 44100;
constexpr int largestOversampling = 2;
constexpr float modelLevelDb = -60;

void renderThroughPreamp (CaptureAudio& tone, const Cancellation& cancellation)
{
    using namespace Halden;

    const auto rate = static_cast<float> (tone.sampleRate);
    const auto makeChannel = [] { return std::make_unique<TubeAndTapePreampModel> (preampBaseRate); };

    FFTConvolutionFIROversamplerWrapper<double> preamp (largestOversampling, {}, rate);
    preamp.setProcessor (
        std::make_unique<SpecializedAudioProcessorStereoWrapper<double>> (makeChannel(), makeChannel()));
    preamp.setMaximumBlockSize (blockSize);
    // Aims at twice the base rate: 44100 and 48000 Hz give a factor of 2 and 96000 Hz gives 1,
    // while 22050 Hz would need 4 but is held to 2.
    preamp.setFactor (std::min (static_cast<int> (std::ceil (2 * preampBaseRate / rate)), largestOversampling));

    // The first channel's length stands for all, so there must be a channel and all must be
    // equally long.
    const auto length = tone.samples.front().size();
    // The preamp works in double precision, so the float samples pass through these buffers.
    std::vector blocks (tone.samples.size(), std::vector<double> (blockSize));

    for (std::size_t start = 0; start < length; start += blockSize)
    {
        cancellation.check();
        const auto count = static_cast<int> (std::min (blockSize, length - start));

        for (std::size_t channel = 0; channel < blocks.size(); ++channel)
            std::copy_n (&tone.samples[channel][start], count, blocks[channel].data());

        if (blocks.size() == 1)
            preamp.processMono (blocks[0].data(), blocks[0].data(), count);
        else
            preamp.processStereo (blocks[0].data(), blocks[1].data(), blocks[0].data(), blocks[1].data(), count);

        for (std::size_t channel = 0; channel < blocks.size(); ++channel)
            std::transform (blocks[channel].data(), blocks[channel].data() + count, &tone.samples[channel][start],
                            [] (double sample) { return static_cast<float> (sample); });
    }
}
} // namespace

void renderThroughPreampAndCompressor (CaptureAudio& tone, const CompressorFitValues& fit,
                                       const Cancellation& cancellation)
{
    renderThroughPreamp (tone, cancellation);

    const auto compressor = makeDefaultCompressorFit();
    compressor->setCurve (fit);
    compressor->setTimes (fit, static_cast<float> (tone.sampleRate));

    for (auto& channel : tone.samples)
        compressor->applyInChunks (channel, cancellation);
}

void renderThroughModel (CaptureAudio& tone, const nlohmann::json& modelDocument, const Cancellation& cancellation)
{
    for (auto& channel : tone.samples)
    {
        // Read anew for each channel, so that none starts with the history of the one before.
        const auto model = readWaveNetModel (modelDocument);
        // The model takes whole blocks only, so the remainder is dropped, and a channel shorter
        // than one block ends up empty. A caller that needs the end pads the tone first, as
        // addDelayCompensation does.
        channel.resize (channel.size() / blockSize * blockSize);

        for (std::size_t start = 0; start < channel.size(); start += blockSize)
        {
            cancellation.check();
            model->processFixedBlock (&channel[start], nullptr, &channel[start], 1, 1, modelLevelDb);
        }
    }
}
