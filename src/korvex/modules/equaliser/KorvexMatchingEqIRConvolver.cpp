#include "korvex/modules/equaliser/KorvexMatchingEqIRConvolver.h"

#include "halden/dsp/convolution/KernelAnalysis.h"
#include "halden/dsp/spectral/MinimumPhase.h"

#include <algorithm>

namespace Halden
{
namespace
{
constexpr float lowestRate = 4096, highestRate = 768000;
constexpr int longestKernel = 1 << 18;
constexpr float trimThreshold = 1e-6f;

/** Every call transforms a whole partition, and hosts often send far less than the maximum that they announce. */
constexpr int largestPartition = 512;

bool isUsable (const float* response, int length, float rate)
{
    return length > 0 && length <= longestKernel && rate >= lowestRate && rate <= highestRate
           && std::isfinite (vectorSumAbs (response, length));
}

/** The minimum-phase form of a response at another rate, as loud at 440 Hz. Empty if it cannot be made. */
std::vector<float> convertToRate (const std::vector<float>& response, float responseRate, float rate)
{
    if (response.empty())
        return {};

    const auto length = static_cast<int> (response.size());
    const double exactLength = std::ceil (static_cast<double> (length) * rate / responseRate);

    if (! (exactLength >= 1 && exactLength <= longestKernel))
        return {};

    const auto newLength = static_cast<int> (exactLength);
    std::vector<float> kernel (static_cast<std::size_t> (newLength));
    resampleImpulseResponse (response.data(), length, kernel.data(), newLength);

    const float gain = gainRatioAt440Hz (response.data(), length, responseRate, kernel.data(), newLength, rate);

    if (std::isfinite (gain))
        vectorScale (gain, kernel.data(), newLength);

    return std::isfinite (vectorSumAbs (kernel.data(), newLength)) ? kernel : std::vector<float> {};
}
} // namespace

template <typename T>
KorvexMatchingEqIRConvolver<T>::KorvexMatchingEqIRConvolver (float sampleRate)
    : ProgrammableSpecializedAudioProcessor<T> ("KorvexMatchingEqIRConvolver", 0, 1, 1, sampleRate)
{
}

template <typename T>
void KorvexMatchingEqIRConvolver<T>::setImpulseResponse (const T* response, int length, float responseRate)
{
    if (! isUsable (response, length, responseRate))
    {
        resetToDefault();
        return;
    }

    const std::scoped_lock lock (rebuildLock);
    const float rate = this->getSampleRate();
    storedResponse.assign (response, response + length);
    storedRate = responseRate;
    kernel = responseRate == rate ? storedResponse : convertToRate (storedResponse, storedRate, rate);
    publishKernel();
}

template <typename T>
void KorvexMatchingEqIRConvolver<T>::resetToDefault()
{
    const std::scoped_lock lock (rebuildLock);
    storedResponse.clear();
    kernel.clear();
    publishKernel();
}

template <typename T>
void KorvexMatchingEqIRConvolver<T>::sampleRateChanged (float rate)
{
    // Also at the response's own rate: the sound of stored sessions is that of the minimum-phase form.
    const std::scoped_lock lock (rebuildLock);
    kernel = convertToRate (storedResponse, storedRate, rate);
    publishKernel();
}

template <typename T>
void KorvexMatchingEqIRConvolver<T>::maximumBlockSizeChanged (int)
{
    const std::scoped_lock lock (rebuildLock);
    publishKernel();
}

template <typename T>
void KorvexMatchingEqIRConvolver<T>::resetState()
{
    if (const auto& convolver = convolvers.read())
        convolver->reset();
}

template <typename T>
void KorvexMatchingEqIRConvolver<T>::renderMono (const T* input, T* output, int n)
{
    convolvers.acquire();

    if (const auto& convolver = convolvers.read())
    {
        convolver->process (input, output, n);
        input = output;
    }

    // A gain of one gives every sample back as it is, but for a signalling NaN, which no filter or convolver before it
    // puts out.
    if (const T gain = getOutputGain(); gain != 1)
        vectorScaleCopy (gain, input, output, n);
    else if (input != output)
        std::copy_n (input, n, output);
}

template <typename T>
void KorvexMatchingEqIRConvolver<T>::publishKernel()
{
    using Convolver = FFTConvolver<T, 1>;
    const int partition = std::clamp (this->getMaximumBlockSize(), Convolver::defaultBlockSize, largestPartition);
    const auto length = static_cast<int> (kernel.size());
    convolvers.publish (length > 0 ? std::make_unique<Convolver> (kernel.data(), length, partition, trimThreshold)
                                   : nullptr);
}

template class KorvexMatchingEqIRConvolver<float>;
} // namespace Halden
