/*
 * Plays WaveNet models and compares them with a plain double-precision evaluation of the same
 * network. ReferenceModel does its work in its constructor: it draws weights in the order in which
 * the network uses them, computes the output alongside and records the layer descriptions, from
 * which build() makes a model to play the same input. The remaining tests check that refused and
 * empty calls leave a model's state alone, which documents the reader refuses, and how a model's
 * delay is measured.
 */
#include "ml_lib/runtime/ModelDelay.h"
#include "ml_lib/runtime/ModelFile.h"
#include "platform/Cpu.h"
#include "support/AllocationCounter.h"
#include "support/ModelDocuments.h"

#include <gtest/gtest.h>

namespace
{
using Signal = std::vector<double>;
using Channels = std::vector<Signal>;

constexpr size_t fixedBlock = WaveNetModel::fixedBlockSize;

struct Shape
{
    int conditions, channels, kernelSize;
    size_t preIr = 0, postIr = 0;
    bool precomp = false;
};

/** A whole signal through a two-array model in double precision. It draws its weights as it needs them. */
class ReferenceModel
{
public:
    // The order of the steps is the order of the weights in the document: pre IR, first array,
    // second array, the output scale of 0.75, post IR. A draw that moves changes the weights of
    // those after it. A side signal needs at least two condition rows and may not be longer than
    // the input.
    ReferenceModel (const Shape& modelShape, Signal input, const std::vector<float>& side) : shape (modelShape)
    {
        fadeIn (input, 2);

        if (shape.preIr > 0)
            input = support::convolve (input, draw (shape.preIr));

        condition.assign ((size_t) shape.conditions, Signal (input.size()));
        condition[0] = residual.emplace_back (input);

        // An empty side leaves a second condition row silent, which is what process() is compared
        // with.
        for (size_t t = 0; t < side.size(); ++t)
            condition[1][t] = shape.precomp ? input[t] / side[t] : side[t];

        residual = condition;
        head.assign ((size_t) shape.channels, Signal (input.size()));
        // The first array's head output has channels / 2 rows, and the second array's layers add
        // to those rows, so it must have that same number of channels.
        runArray (shape.channels, shape.channels / 2, false);
        runArray (shape.channels / 2, 1, true);

        output = head[0];
        weights.push_back (0.75f);
        fadeIn (output, 0.5);

        if (shape.postIr > 0)
            output = support::convolve (output, draw (shape.postIr));

        scaleAndHighPass (0.75);
    }

    // Each call reads a new model, so a run starts without the history of the one before.
    std::unique_ptr<WaveNetModel> build() const
    {
        auto document = support::makeModelDocument (layers, weights);
        document["config"].update (
            { { "pre_ir_size", shape.preIr }, { "post_ir_size", shape.postIr }, { "precomp", shape.precomp } });
        return readWaveNetModel (document);
    }

    Signal output;

private:
    std::vector<float> draw (size_t count)
    {
        // Seeding with the number of weights drawn so far gives successive draws different seeds
        // and keeps them repeatable.
        const auto values = support::makeNoise<float> (count, 0.25, (unsigned) weights.size());
        weights.insert (weights.end(), values.begin(), values.end());
        return values;
    }

    static void fadeIn (Signal& signal, double gain)
    {
        // Rises exponentially from about 0.001 to gain over 2400 samples and then holds. With a
        // gain of 2, sample 1199 is multiplied by 0.001 * 2000^0.5 = 0.045.
        for (size_t t = 0; t < signal.size(); ++t)
            signal[t] *= 0.001 * std::pow (gain / 0.001, std::min (1.0, (double) (t + 1) / 2400));
    }

    // Adds to sums, which must not be the same rows as input. Weights go by output row, then input
    // row, then tap, oldest tap first, and the biases follow after all of them. With 3 taps and
    // dilation 7, back starts at 21 and the weights apply to delays of 14, 7 and 0. Starting t at
    // the delay treats what precedes the signal as silence.
    void addConvolution (Channels& sums, const Channels& input, bool withBias, size_t taps = 1, size_t dilation = 1)
    {
        for (auto& sum : sums)
            for (const auto& channel : input)
                for (size_t back = taps * dilation; const double weight : draw (taps))
                    for (size_t t = back -= dilation; t < sum.size(); ++t)
                        sum[t] += weight * channel[t - back];

        if (withBias)
            for (auto& sum : sums)
                for (const double bias = draw (1)[0]; auto& sample : sum)
                    sample += bias;
    }

    // Runs one array and leaves its results in residual and head, where the next array finds them.
    // head must come in with one row per channel.
    void runArray (int channels, int heads, bool headBias)
    {
        const std::vector dilations { 1, 7, 300 };
        const Channels silence ((size_t) channels, Signal (condition[0].size()));
        // Described before residual is exchanged, because its row count is this array's input
        // size.
        layers.push_back (support::makeLayerArray ((int) residual.size(), shape.conditions, channels, heads,
                                                   shape.kernelSize, dilations, headBias));

        const auto input = std::exchange (residual, silence);
        addConvolution (residual, input, false);

        for (const int dilation : dilations)
        {
            auto z = silence;
            addConvolution (z, residual, true, (size_t) shape.kernelSize, (size_t) dilation);
            addConvolution (z, condition, false);

            // The tanh is stored in z and added to the head. The convolution of z that follows is
            // added to a residual that is not cleared, so the layer's input passes on around it.
            for (size_t c = 0; c < z.size(); ++c)
                for (size_t t = 0; t < z[c].size(); ++t)
                    head[c][t] += z[c][t] = std::tanh (z[c][t]);

            addConvolution (residual, z, true);
        }

        const auto skipSum = std::exchange (head, Channels ((size_t) heads, silence[0]));
        addConvolution (head, skipSum, headBias);
    }

    /** A Butterworth high-pass at 15 Hz as a state-variable filter. */
    void scaleAndHighPass (double scale)
    {
        const double g = std::tan (std::numbers::pi * 15 / 48000), damping = std::numbers::sqrt2;
        double band = 0, low = 0;

        for (auto& sample : output)
        {
            sample = (scale * sample - (damping + g) * band - low) / (1 + damping * g + g * g);
            // low is updated first because it needs band as it was before this sample.
            low += 2 * g * (band + g * sample);
            band += 2 * g * sample;
        }
    }

    Shape shape;
    std::vector<float> weights;
    std::vector<nlohmann::json> layers;
    Channels condition, residual, head;
};

// Type errors of the JSON library do not derive from std::runtime_error, and their wording is the
// library's own, so they are reduced to a fixed text.
std::string getRefusal (const nlohmann::json& document)
{
    try
    {
        readWaveNetModel (document);
    }
    catch (const nlohmann::json::type_error&)
    {
        return "type error";
    }
    catch (const std::runtime_error& error)
    {
        return error.what();
    }

    return "accepted";
}

TEST (WaveNetModel, MatchesPlainEvaluationInAnyBlocksWithoutAllocating)
{
    const auto input = support::makeNoise (5000, 0.3);

    for (const auto& shape :
         { Shape { 1, 16, 3 }, { 2, 24, 2 }, { 1, 12, 1, 5, 0 }, { 1, 8, 6, 128, 700 }, { 2, 10, 3 } })
    {
        const ReferenceModel reference (shape, input, {});

        for (const size_t blockSize : { 5000u, 256u, 101u, 1u })
        {
            // Blocks of 256 run on the portable kernels, and the sizes after it switch back.
            // Blocks of 101 end with a short one of 5000 - 49 * 101 = 51 samples.
            platform::setPortableKernelsOnly (blockSize == 256);
            const auto model = reference.build();
            auto signal = input;

            const auto play = [&]
            {
                for (size_t at = 0; at < signal.size(); at += blockSize)
                    model->process (&signal[at], &signal[at], std::min (blockSize, signal.size() - at), 2, 0.5f, -65);
            };

            // The first block is counted too, so nothing may be left to allocate on first use.
            EXPECT_EQ (support::countHeapOperations (play), 0);
            EXPECT_LT (support::getLargestDifference (signal, reference.output), 5e-4 * support::getPeak (signal))
                << shape.channels << " channels in blocks of " << blockSize;
        }
    }
}

TEST (WaveNetModel, SideSignalFeedsTheSecondConditionRow)
{
    auto side = support::makeNoise<float> (fixedBlock, 0.25, 5);

    // Lifts the side signal away from zero, since with precomp the input is divided by it.
    for (auto& sample : side)
        sample += 0.75f;

    for (const bool precomp : { false, true })
    {
        auto signal = support::makeNoise<float> (fixedBlock, 0.3);
        // The reference takes its copy of the input first, because the model then writes over
        // signal.
        const ReferenceModel reference ({ 2, 8, 3, 0, 0, precomp }, { signal.begin(), signal.end() }, side);
        reference.build()->processFixedBlock (signal.data(), side.data(), signal.data(), 2, 0.5f, -60);
        EXPECT_LT (support::getLargestDifference (signal, reference.output), 5e-4 * support::getPeak (signal));
    }
}

TEST (WaveNetModel, RefusedAndEmptyBlocksChangeNothing)
{
    const auto document = support::makeStandardModel();
    const auto model = readWaveNetModel (document), untouched = readWaveNetModel (document);
    // 63490 samples are accepted and one more is refused. The refused and the empty call ask for
    // gains of 9, so a gain or a sample that they left behind would show against the untouched
    // model.
    auto signal = support::makeNoise (63491), expected = signal;

    EXPECT_THROW (model->process (signal.data(), signal.data(), 63491, 9, 9, 0), std::runtime_error);
    model->process (nullptr, nullptr, 0, 9, 9, 0);
    model->process (signal.data(), signal.data(), 63490, 1, 1, 0);
    untouched->process (expected.data(), expected.data(), 63490, 1, 1, 0);
    EXPECT_EQ (signal, expected);
}

TEST (ModelFile, RefusesWhatCannotBePlayed)
{
    // Each row replaces one value of a standard model, found by its JSON pointer. A pointer ending
    // in "-" appends, giving one weight too many, while a post IR of one sample asks for a weight
    // that is absent. 1e300 is finite as a double but not as a float.
    const std::tuple<const char*, nlohmann::json, const char*> cases[] {
        { "/version", "0.5.1", "accepted" },
        { "/config/precomp", 1, "accepted" },
        { "/version", "0.6.0", "Unsupported model file version" },
        { "/architecture", "Other", "Unknown model architecture" },
        { "/weights", nullptr, "type error" },
        { "/config", 3, "type error" },
        { "/config/layers", nlohmann::json::array(), "The model has no layers" },
        { "/config/layers/0/dilations", 1, "type error" },
        { "/config/layers/0/gated", true, "Gated layers are not supported" },
        { "/config/layers/1/activation", "ReLU", "Only the Tanh activation is supported" },
        { "/config/layers/1/channels", 16, "layer channels mismatch" },
        { "/config/layers/1/input_size", 8, "layer input size mismatch" },
        { "/config/layers/1/head_size", 2, "The model must have one output channel" },
        { "/config/layers/0/channels", 2000000000, "Layer size out of range" },
        { "/config/layers/0/kernel_size", 0, "Layer size out of range" },
        { "/config/layers/0/dilations/0", -1, "Model size out of range" },
        { "/config/layers/0/dilations/0", 40000, "Receptive field too long for the model's buffers" },
        { "/config/post_ir_size", 1, "Parameter weights mismatch" },
        { "/weights/-", 0, "Parameter weights mismatch" },
        { "/weights/7", 1e300, "Model weights must be finite" },
        { "/samplerate", 4000, "Model sample rate out of range" },
    };

    for (const auto& [path, value, expected] : cases)
    {
        auto document = support::makeStandardModel();
        document[nlohmann::json::json_pointer (path)] = value;
        EXPECT_EQ (getRefusal (document), expected) << path;
    }
}

TEST (ModelDelay, IsNotMisledByTheStartOfAModelWithAnOffset)
{
    for (const int rate : { 48000, 192000 })
    {
        auto document = support::makeDelayModel (7, 0.5f);
        document["samplerate"] = rate;
        // At 48000 the seven samples must be found exactly, while at 192000 an error of one sample
        // is allowed.
        EXPECT_NEAR (measureModelDelay (*readWaveNetModel (document)), 7, rate == 48000 ? 0 : 1);
    }
}
} // namespace
