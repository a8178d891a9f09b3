#include "Benchmark.h"
#include "halden/dsp/convolution/FFTConvolverDualBlock.h"
#include "support/Signals.h"

#include <zita-convolver.h>

#include <sched.h>
#include <stdexcept>

// Our convolver against zita-convolver on the same response and the same calls: 3 s of noise at 96 kHz, in calls of
// 64 samples. Both run without latency here; zita's later partitions run on threads of its own, so both are timed by
// the processor time of the whole process, and zita's calls wait for their results, so that both outputs are whole.
namespace
{
constexpr int sampleRate = 96000, responseLength = 3 * sampleRate, callLength = 64, longBlock = 2048;
constexpr int calls = 3000, rounds = 5;

double getProcessCpuSeconds()
{
    timespec time {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &time);
    return (double) time.tv_sec + (double) time.tv_nsec * 1e-9;
}

class Zita
{
public:
    explicit Zita (std::vector<float> response)
    {
        if (convolver.configure (1, 1, responseLength, callLength, callLength, Convproc::MAXPART, 0) != 0
            || convolver.impdata_create (0, 0, 1, response.data(), 0, responseLength) != 0
            || convolver.start_process (0, SCHED_OTHER) != 0)
            throw std::runtime_error ("zita-convolver does not start");
    }

    ~Zita()
    {
        convolver.stop_process();
        convolver.cleanup();
    }

    void process (const float* input, float* output)
    {
        std::copy_n (input, callLength, convolver.inpdata (0));
        convolver.process (true);
        std::copy_n (convolver.outdata (0), callLength, output);
    }

private:
    Convproc convolver;
};

void measureAgainstZita()
{
    const auto response = support::makeNoise<float> (responseLength, 0.01);
    const auto input = support::makeNoise<float> ((size_t) calls * callLength, 0.5, 3);
    std::vector<float> ours (input.size()), theirs (input.size());

    Halden::FFTConvolverDualBlock<float, 1> convolver;
    convolver.init (callLength, longBlock, response.data(), responseLength);
    Zita zita (response);

    const auto playOurs = [&]
    {
        for (size_t start = 0; start < input.size(); start += callLength)
            convolver.process (&input[start], &ours[start], callLength);
    };

    const auto playZita = [&]
    {
        for (size_t start = 0; start < input.size(); start += callLength)
            zita.process (&input[start], &theirs[start]);
    };

    double leastOurs = std::numeric_limits<double>::infinity(), leastZita = leastOurs;

    for (int round = 0; round < rounds; ++round)
    {
        auto start = getProcessCpuSeconds();
        playOurs();
        leastOurs = std::min (leastOurs, getProcessCpuSeconds() - start);

        start = getProcessCpuSeconds();
        playZita();
        leastZita = std::min (leastZita, getProcessCpuSeconds() - start);
    }

    // Both went through the same input as often, so their last outputs are the same stretch of the convolution.
    double largestDifference = 0, largest = 0;

    for (size_t i = 0; i < input.size(); ++i)
    {
        largestDifference = std::max (largestDifference, (double) std::abs (ours[i] - theirs[i]));
        largest = std::max (largest, (double) std::abs (theirs[i]));
    }

    const auto audioSeconds = (double) input.size() / sampleRate;
    bench::report ("zita-convolver.ours", 1000 * leastOurs / audioSeconds, "ms/s");
    bench::report ("zita-convolver.zita", 1000 * leastZita / audioSeconds, "ms/s");
    bench::report ("zita-convolver.ratio", leastZita / leastOurs, "zita/ours");
    bench::report ("zita-convolver.difference", largestDifference / largest, "of-peak");

    if (largestDifference > 1e-5 * largest)
        throw std::runtime_error ("The two convolvers give different outputs");
}

const bench::Benchmark zitaConvolver ("zita-convolver", measureAgainstZita);
} // namespace
