/*
 * Runs one convolver per channel inside two nested undersamplers, of which the inner one halves
 * the rate and the outer one joins in only at high rates. Responses arrive as text, are decoded to
 * floats and reach the convolvers through plain pointers, while the undersamplers own them.
 */
#include "korvex/engine/MatchingEq.h"

#include "halden/core/encoding/Base64.h"
#include "halden/core/processors/SpecializedAudioProcessorStereoWrapper.h"

#include <cstring>

namespace Halden
{
namespace
{
constexpr int halving = 2;
constexpr float highestRateHalvedOnce = 100000.0f;
constexpr std::size_t base64GroupLength = 4;

std::vector<float> decodeFloats (std::string_view text)
{
    if (text.empty() || text.size() % base64GroupLength != 0)
        return {};

    const auto bytes = Base64::decode (text);
    // Counts whole floats only: 10 bytes give two values, and the last 2 bytes are dropped.
    std::vector<float> values (bytes.size() / sizeof (float));

    if (! values.empty())
        std::memcpy (values.data(), bytes.data(), values.size() * sizeof (float));

    return values;
}

void loadResponse (KorvexMatchingEqIRConvolver<float>& convolver, std::string_view text)
{
    const auto values = decodeFloats (text);

    // The first value is the rate, so a single value would leave no samples to convolve with.
    if (values.size() < 2)
        convolver.resetToDefault();
    else
        convolver.setImpulseResponse (values.data() + 1, static_cast<int> (values.size()) - 1, values.front());
}
} // namespace

MatchingEq::MatchingEq (float sampleRate) : outerUndersampler (halving, {}, sampleRate)
{
    auto left = std::make_unique<Convolver> (sampleRate), right = std::make_unique<Convolver> (sampleRate);
    // Taken before the moves below, which pass on ownership but leave the objects where they are.
    convolvers = { left.get(), right.get() };

    auto innerUndersampler = std::make_unique<Undersampler> (halving, FIRFilterDescriptor {}, sampleRate);
    innerUndersampler->setProcessor (
        std::make_unique<SpecializedAudioProcessorStereoWrapper<float>> (std::move (left), std::move (right)));

    outerUndersampler.setProcessor (std::move (innerUndersampler));
    setSampleRate (sampleRate);
}

void MatchingEq::setSampleRate (float rate)
{
    // At 192 kHz both stages halve and the convolvers run at 48 kHz; at 96 kHz the inner one alone
    // gets there.
    outerUndersampler.setUndersamplingFactor (rate > highestRateHalvedOnce ? halving : 1);
    outerUndersampler.setSampleRate (rate);
}

void MatchingEq::setResponses (std::string_view text)
{
    const auto bar = text.find ('|');
    loadResponse (*convolvers[0], text.substr (0, bar));
    loadResponse (*convolvers[1], bar == std::string_view::npos ? text : text.substr (bar + 1));
}

void MatchingEq::setOutputGain (float gain)
{
    for (auto* convolver : convolvers)
        convolver->setOutputGain (gain);
}
} // namespace Halden
