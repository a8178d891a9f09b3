#include "halden/dsp/resampling/OfflineResampler.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace Halden
{
namespace
{
constexpr double passBandEnd = 0.98;

// Given minutes of audio at once, the library regrows its buffers thousands of times.
constexpr std::size_t chunkLength = 32768;

// libsoxr keeps FFT tables for the whole process, and guards them only in some builds.
std::mutex libraryMutex;

template <typename T>
std::vector<T> resample (std::span<const T> input, double inputRate, double outputRate, std::size_t outputLength)
{
    const double step = inputRate / outputRate;

    if (! (inputRate > 0 && outputRate > 0 && std::isnormal (step)))
        throw std::runtime_error ("Cannot resample between these rates");

    std::vector<T> padded (input.begin(), input.end());

    if (inputRate == outputRate || outputLength == 0)
    {
        padded.resize (outputLength);
        return padded;
    }

    // The library stops where the input ends, so add the silence that the last outputs lie in.
    const auto inputsCovered = static_cast<std::size_t> (std::ceil (static_cast<double> (outputLength + 1) * step));
    padded.resize (std::max (input.size(), inputsCovered));

    const auto sampleType = std::is_same_v<T, float> ? SOXR_FLOAT32_I : SOXR_FLOAT64_I;
    const auto io = soxr_io_spec (sampleType, sampleType);
    const auto runtime = soxr_runtime_spec (1);
    auto quality = soxr_quality_spec (SOXR_VHQ | SOXR_LINEAR_PHASE, SOXR_ROLLOFF_NONE);
    quality.passband_end = passBandEnd;

    std::vector<T> output (outputLength);
    const std::scoped_lock lock (libraryMutex);

    soxr_error_t error = nullptr;
    const std::unique_ptr<soxr, decltype (&soxr_delete)> converter (
        soxr_create (inputRate, outputRate, 1, &error, &io, &quality, &runtime), soxr_delete);

    std::size_t read = 0, written = 0;

    while (error == nullptr && written < outputLength)
    {
        // A null input asks for what the library still holds.
        const auto count = std::min (chunkLength, padded.size() - read);
        std::size_t produced = 0;
        error = soxr_process (converter.get(), count > 0 ? &padded[read] : nullptr, count, nullptr, &output[written],
                              outputLength - written, &produced);
        read += count;
        written += produced;

        if (count == 0 && produced == 0)
            break;
    }

    if (error != nullptr)
        throw std::runtime_error (error);

    return output;
}
} // namespace

std::vector<float> resampleOffline (std::span<const float> input, double inputRate, double outputRate,
                                    std::size_t outputLength)
{
    return resample (input, inputRate, outputRate, outputLength);
}

std::vector<double> resampleOffline (std::span<const double> input, double inputRate, double outputRate,
                                     std::size_t outputLength)
{
    return resample (input, inputRate, outputRate, outputLength);
}
} // namespace Halden
