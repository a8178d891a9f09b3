#include "Benchmark.h"
#include "halden/dsp/delay/ToneFilters.h"
#include "support/Signals.h"

#include <array>
#include <pmmintrin.h>

namespace
{
constexpr int sampleRate = 96000, seconds = 20;

/** Both sides' tone filters over calls of a given length, as the delay's stages take them: the model stage's fixed
    10 Hz and 22 kHz in calls of 1024, high-pass first; the repeats' 100 Hz and 8 kHz in stretches of 256, low-pass
    first. Nanoseconds a stereo sample. */
void measureToneFilters (const std::string& name, Halden::ToneFilters::Order order, float highPassHz, float lowPassHz,
                         int callLength)
{
    const auto input = support::makeNoiseAndBursts<float> ((size_t) callLength);
    std::array<std::vector<float>, 2> output { input[0], input[1] };
    std::array filters { Halden::ToneFilters (sampleRate, order), Halden::ToneFilters (sampleRate, order) };

    for (auto& side : filters)
    {
        side.setHighPassFrequency (highPassHz);
        side.setLowPassFrequency (lowPassHz);
    }

    // As the plug-in plays: denormals flushed to zero, which the bursts' silence would otherwise bring.
    _mm_setcsr (_mm_getcsr() | _MM_FLUSH_ZERO_ON | _MM_DENORMALS_ZERO_ON);
    const int calls = seconds * sampleRate / callLength;
    const double cpuSeconds = bench::measureCpuSeconds (
        [&]
        {
            for (int call = 0; call < calls; ++call)
                Halden::ToneFilters::processPair (filters[0], filters[1], input[0].data(), input[1].data(),
                                                  output[0].data(), output[1].data(), callLength);
        });

    bench::report (name, cpuSeconds * 1e9 / ((double) calls * callLength), "ns-per-sample");
}

const bench::Benchmark toneFilters ("tone-filters",
                                    []
                                    {
                                        measureToneFilters ("tone-filters.model",
                                                            Halden::ToneFilters::Order::highPassFirst, 10, 22000, 1024);
                                        measureToneFilters ("tone-filters.repeats",
                                                            Halden::ToneFilters::Order::lowPassFirst, 100, 8000, 256);
                                    });
} // namespace
