/*
 * Plays the whole signal chain in tiles of at most 256 frames. processBlock applies the input gain
 * and pre-IR, fills the condition rows, sends the tile through the layer arrays and finishes with
 * the output gain, post-IR and high-pass. Both public process methods end up there and differ in
 * sample type, length and side signal. The constructor validates first, then allocates, then hands
 * out the weights, and later steps index without checks on that basis.
 */
#include "ml_lib/runtime/WaveNetModel.h"

#include "halden/dsp/convolution/FFTConvolver.h"

#include <bit>
#include <numbers>
#include <stdexcept>

namespace
{
constexpr auto tileFrames = WaveNetLayerArray::tileFrames;
constexpr double highPassHz = 15;

float checkedRate (float sampleRate)
{
    // The negated form also rejects NaN. This runs in the initializer list, before the ramps and
    // the filter are computed from the rate.
    if (! (sampleRate >= WaveNetModel::lowestSampleRate && sampleRate <= WaveNetModel::highestSampleRate))
        throw std::runtime_error ("Model sample rate out of range");

    return sampleRate;
}

void checkWeights (const std::vector<LayerArrayConfig>& configs, const std::vector<float>& weights,
                   std::uint64_t preIrSize, std::uint64_t postIrSize)
{
    // The extra 1 is the head scale. Huge sizes could make this sum wrap around to a matching
    // number, which is why each size is also compared with the weights on its own.
    auto needed = preIrSize + 1 + postIrSize;

    for (const auto& config : configs)
        needed += config.getNumWeights();

    if (preIrSize > weights.size() || postIrSize > weights.size() || needed != weights.size())
        throw std::runtime_error ("Parameter weights mismatch");

    if (! std::ranges::all_of (weights, [] (float weight) { return std::isfinite (weight); }))
        throw std::runtime_error ("Model weights must be finite");
}
} // namespace

/** Convolves in place with the taps in file order, less their inaudible tail. */
class WaveNetModel::ImpulseResponse
{
public:
    ImpulseResponse (const float* taps, std::size_t length)
    {
        // Taken from the untrimmed length, and a power of two in every case: 3000 taps give 256,
        // 100 give 64 and 5 give 16.
        const auto blockSize = std::clamp<std::size_t> (std::bit_floor (length), 16, 256);

        while (length > 0 && std::abs (taps[length - 1]) < silentTap)
            --length;

        // When all the taps are silent there is no convolver, and process writes silence. That
        // differs from a model without an impulse response, which lets the signal through.
        if (length > 0)
            convolver =
                std::make_unique<Convolver> (taps, static_cast<int> (length), static_cast<int> (blockSize), 0.0f);
    }

    void process (float* samples, std::size_t count)
    {
        if (convolver != nullptr)
            convolver->process (samples, samples, static_cast<int> (count));
        else
            std::fill_n (samples, count, 0.0f);
    }

    void reset()
    {
        if (convolver != nullptr)
            convolver->reset();
    }

private:
    using Convolver = Halden::FFTConvolver<float, 1>;
    static constexpr float silentTap = 1e-6f;

    std::unique_ptr<Convolver> convolver;
};

// Second-order Butterworth, by the pre-warped bilinear transform.
WaveNetModel::HighPass::HighPass (double sampleRate)
{
    const double k = std::tan (highPassHz * std::numbers::pi / sampleRate);
    const double q = 1 / std::numbers::sqrt2;
    const double norm = k * k * q + k + q;

    // At 48 kHz, k is about 0.00098 and b0 about 0.9986.
    b0 = q / norm;
    a1 = 2 * q * (k * k - 1) / norm;
    a2 = (k * k * q - k + q) / norm;
}

double WaveNetModel::HighPass::process (double input)
{
    // Direct form II: two states serve both halves of the filter. They need double precision,
    // because at 48 kHz a constant input of 1 drives w to about 260,000, where a float has steps
    // of 1/64. The output weights b0, -2 * b0 and b0 add up to zero, which removes the constant
    // part.
    const double w = input - a1 * w1 - a2 * w2;
    const double output = b0 * w - 2 * b0 * w1 + b0 * w2;
    w2 = w1;
    w1 = w;
    return output;
}

WaveNetModel::WaveNetModel (const std::vector<LayerArrayConfig>& configs, float, std::size_t postIrSize,
                            const std::vector<float>& weights, float sampleRate, std::size_t preIrSize, bool precomp)
    : rate (checkedRate (sampleRate)),
      dividesBySide (precomp),
      inputRamp (rate),
      outputRamp (rate),
      highPass (rate)
{
    // Has to come first: the code below calls front() and back(), and the weight count relies on
    // bounded sizes.
    checkLayerArrays (configs);
    checkWeights (configs, weights, preIrSize, postIrSize);

    gainedInput.resize (tileFrames);
    condition.resize (configs.front().conditionSize, tileFrames);
    // There is one head more than there are arrays: array i adds into head i and writes its result
    // to head i + 1.
    headArrays.emplace_back (configs.front().channels, tileFrames);

    if (condition.getNumRows() > 1)
        sideRow.resize (fixedBlockSize);

    for (const auto& config : configs)
    {
        layerArrays.emplace_back (config);
        headArrays.emplace_back (config.headSize, tileFrames);
        // Spans of 2046 and 4092 leave min(63490, 61444) = 61444 frames. A span above 61440 leaves
        // less than fixedBlockSize, and processFixedBlock then throws.
        longestBlock = std::min<std::size_t> (longestBlock, modelFrameLimit - config.getSpan());

        if (&config != &configs.back())
            layerArrayOutputs.emplace_back (config.channels, tileFrames);
    }

    setWeights (weights.data(), preIrSize, postIrSize);
}

// Defined here because the unique_ptr members need the complete ImpulseResponse to delete it.
WaveNetModel::~WaveNetModel() = default;

void WaveNetModel::setWeights (const float* cursor, std::size_t preIrSize, std::size_t postIrSize)
{
    if (preIrSize > 0)
        preIr = std::make_unique<ImpulseResponse> (cursor, preIrSize);

    cursor += preIrSize;

    for (auto& array : layerArrays)
        array.setWeights (cursor);

    // Scales the weights that the last array has just loaded, so it cannot move above the loop.
    // The cursor then stands at the post-IR taps.
    layerArrays.back().scaleHead (*cursor++);

    if (postIrSize > 0)
        postIr = std::make_unique<ImpulseResponse> (cursor, postIrSize);
}

void WaveNetModel::clearHistory()
{
    for (auto& array : layerArrays)
        array.clearHistory();

    for (auto* response : { preIr.get(), postIr.get() })
        if (response != nullptr)
            response->reset();

    std::ranges::fill (sideRow, 0.0f);
    // A NaN would otherwise circulate in the filter states for good. The gain ramps are left as
    // they are.
    highPass.w1 = highPass.w2 = 0;
}

void WaveNetModel::setNumFrames (std::size_t frames)
{
    // Throws before any state changes.
    if (frames > longestBlock)
        throw std::runtime_error ("Block too long for the model's buffers");

    // Leaving the fixed length drops the stored side signal, so that a later fixed block without
    // one starts from zeros instead of old values.
    if (lastBlockLength == fixedBlockSize && frames != fixedBlockSize)
        std::ranges::fill (sideRow, 0.0f);

    lastBlockLength = frames;
}

void WaveNetModel::fillCondition (const float* side, std::size_t start, std::size_t frames)
{
    for (std::size_t t = 0; t < frames; ++t)
        condition (0, t) = gainedInput[t];

    if (sideRow.empty())
        return;

    // Only processFixedBlock passes a side signal, so start + t stays within the row's 4096
    // values. Without one, the row keeps the previous block's values.
    if (side != nullptr)
        for (std::size_t t = 0; t < frames; ++t)
            sideRow[start + t] = dividesBySide ? gainedInput[t] / side[start + t] : side[start + t];

    for (std::size_t t = 0; t < frames; ++t)
        condition (1, t) = lastBlockLength == fixedBlockSize ? sideRow[start + t] : 0.0f;
}

float* WaveNetModel::runLayerArrays (std::size_t frames)
{
    const auto end = static_cast<std::int64_t> (frames);
    const auto tileCondition = condition.slice (0, end);
    // Only the first head needs clearing; each later one is overwritten by the array before it.
    std::fill (headArrays[0].data(), headArrays[0].column (frames), 0.0f);

    for (std::size_t i = 0; i < layerArrays.size(); ++i)
    {
        const auto& input = i == 0 ? condition : layerArrayOutputs[i - 1];
        auto* output = i < layerArrayOutputs.size() ? &layerArrayOutputs[i] : nullptr;
        // Cut to the exact length because WaveNetLayer::process demands a head with as many
        // columns as the condition.
        auto head = headArrays[i].slice (0, end);
        layerArrays[i].process (input, tileCondition, head, output, headArrays[i + 1]);
    }

    return headArrays.back().data();
}

template <typename Sample>
void WaveNetModel::processBlock (const Sample* input, const float* side, Sample* output, std::size_t frames,
                                 float inputGain, float outputGain)
{
    // An empty block must not count as a change of length, which would clear the side row, nor set
    // new gain targets.
    if (frames == 0)
        return;

    setNumFrames (frames);
    inputRamp.setTarget (inputGain);
    outputRamp.setTarget (outputGain);

    // 600 frames run as 256, 256 and 88. A tile's input is read in full before its output is
    // written, which is what permits working in place.
    for (std::size_t start = 0; start < frames; start += tileFrames)
    {
        const auto count = std::min (tileFrames, frames - start);

        for (std::size_t t = 0; t < count; ++t)
            gainedInput[t] = static_cast<float> (inputRamp.next() * input[start + t]);

        if (preIr != nullptr)
            preIr->process (gainedInput.data(), count);

        fillCondition (side, start, count);
        float* result = runLayerArrays (count);

        for (std::size_t t = 0; t < count; ++t)
            result[t] *= outputRamp.next();

        if (postIr != nullptr)
            postIr->process (result, count);

        for (std::size_t t = 0; t < count; ++t)
            output[start + t] = static_cast<Sample> (highPass.process (result[t]));
    }
}

void WaveNetModel::processFixedBlock (const float* input, const float* side, float* output, float inputGain,
                                      float outputGain, float)
{
    processBlock (input, side, output, fixedBlockSize, inputGain, outputGain);
}

void WaveNetModel::process (const double* input, double* output, std::size_t frames, float inputGain, float outputGain,
                            float)
{
    // The second condition row is zero here, except for a block of exactly fixedBlockSize frames,
    // which uses the stored side row.
    processBlock (input, nullptr, output, frames, inputGain, outputGain);
}
