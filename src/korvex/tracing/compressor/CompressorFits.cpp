/*
 * Fits a compressor to a prepared dataset in two stages, both by differential evolution. The
 * static stage compares a knee curve with the measured levels on the calling thread. The dynamic
 * stage takes that curve as given, scores batches of candidates on a thread pool, and searches
 * once without and once with detector smoothing. Candidates are plain vectors of numbers until
 * toStaticValues or toDynamicValues gives them their meaning.
 */
#include "korvex/tracing/compressor/CompressorFits.h"

#include "halden/core/timing/Stopwatch.h"
#include "korvex/tracing/compressor/DifferentialEvolution.h"
#include "korvex/tracing/compressor/DynamicObjective.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <future>
#include <iostream>

namespace
{
using namespace DifferentialEvolution;

constexpr Dimension staticDimensions[] {
    { -40, 0, -10 },   // threshold
    { 0, 1, 0.375 },   // slope coefficient
    { 0.005, 1, 0.1 }, // knee width, as a share of the threshold's distance from full scale
    { -18, 18, 0 }     // output gain
};

constexpr int staticPopulation = 200, numStaticRuns = 10;

constexpr Dimension attack { 0.005, 100000, 10 }, release { 0.01, 100000, 50 };
constexpr Dimension ratioFactor { 1, 1.9, 1 }, smoothing { 0.0001, 1000, 10 };
// The order is a contract with toDynamicValues: four times first, the ratio factor last, and the
// smoothing, where there is one, at index 4.
constexpr Dimension unsmoothedDimensions[] { attack, release, attack, release, ratioFactor };
constexpr Dimension smoothedDimensions[] { attack, release, attack, release, smoothing, ratioFactor };

constexpr int dynamicPopulation = 75, generationsPerCheck = 20, generationsPerProgressBar = 100;
constexpr double relativeTolerance = 0.001;
constexpr auto batchSize = DynamicObjective::batchSize;
// Rounded up, as the last batch may be only partly filled. More threads than this would find no
// work.
constexpr int batchesPerGeneration = (dynamicPopulation + batchSize - 1) / batchSize;

// The values -20, 0.375 and 0.1 become a threshold of -20 dB, a ratio of 1 / (1 - 0.75) = 4 and a
// knee of 2 dB. The threshold is never positive in its range, so negating it keeps the knee from
// going negative.
CompressorStaticValues toStaticValues (const Candidate& x)
{
    return { .threshold = static_cast<float> (x[0]),
             .ratio = compressorRatioFromCoefficient (static_cast<float> (x[1])),
             .knee = static_cast<float> (-x[0] * x[2]),
             .outputGain = static_cast<float> (x[3]) };
}

// The candidate's length tells the two searches apart: only one with the smoothed dimensions has a
// tau, and any other gets 0, which turns the detector smoothing off.
CompressorDynamicValues toDynamicValues (const Candidate& x)
{
    return { .attackFb = static_cast<float> (x[0]),
             .releaseFb = static_cast<float> (x[1]),
             .attackFf = static_cast<float> (x[2]),
             .releaseFf = static_cast<float> (x[3]),
             .tau = x.size() == std::size (smoothedDimensions) ? static_cast<float> (x[4]) : 0.0f,
             .ratioFactor = static_cast<float> (x.back()) };
}

// Sums the squared errors in decibels over the steps. With a threshold of -20, a hard knee, a
// ratio of 4 and no output gain, an input of -10 dB should come out at -10 - 0.75 * 10 = -17.5 dB.
double getStaticCost (const TracingDataset& dataset, const CompressorStaticValues& values)
{
    const KneeCurve<double> curve (values.threshold, values.knee);
    const double slope = 1 - 1.0 / values.ratio;
    double cost = 0;

    for (std::size_t step = 0; step < dataset.staticInputLevels.size(); ++step)
    {
        const double inputDb = dataset.staticInputLevels[step];
        const double outputDb = inputDb + values.outputGain - slope * curve.getExcessDb (inputDb);
        cost += juce::square (outputDb - dataset.staticOutputLevels[step]);
    }

    return cost;
}

// Blocks until every batch has finished, because the jobs refer to the caller's objective and
// write straight into its costs. The batches cover separate candidates, so their results need no
// lock.
void evaluateOnPool (juce::ThreadPool& pool, const DynamicObjective& objective, std::span<const Candidate> candidates,
                     std::span<double> costs)
{
    std::vector<std::future<void>> batches;

    for (std::size_t first = 0; first < candidates.size(); first += batchSize)
    {
        std::vector<CompressorDynamicValues> batch;

        for (auto index = first; index < std::min (first + batchSize, candidates.size()); ++index)
            batch.push_back (toDynamicValues (candidates[index]));

        // A packaged_task can only be moved, while the pool keeps its job in a copyable
        // std::function; the shared pointer makes the job copyable.
        const auto task = std::make_shared<std::packaged_task<void()>> (
            [&objective, batch, batchCosts = costs.subspan (first)]
            {
                // Denormal handling is a setting of the running thread, so it has to be made
                // inside the job.
                const juce::ScopedNoDenormals noDenormals;
                objective.evaluate (batch, batchCosts);
            });

        batches.push_back (task->get_future());
        pool.addJob ([task] { (*task)(); });
    }

    for (const auto& batch : batches)
        batch.wait();
}

void printSolution (const Solution& solution)
{
    std::cout << "de: solution to optimi:\n";

    for (const double value : solution.values)
        std::cout << ' ' << value;

    std::cout << '\n';
}

// Gives a reference into the solution, which must therefore outlive its use. A cost is still
// infinite here when no candidate ever had a finite one.
const Candidate& getFiniteValues (const Solution& solution)
{
    if (! std::isfinite (solution.cost))
        throw TracingError (TracingErrors::numericalError);

    return solution.values;
}
} // namespace

CompressorStaticValues fitCompressorTrace (const TracingDataset& dataset, std::uint32_t seed,
                                           const Cancellation& cancellation)
{
    const auto objective = [&dataset] (std::span<const Candidate> candidates, std::span<double> costs)
    {
        for (std::size_t index = 0; index < candidates.size(); ++index)
            costs[index] = getStaticCost (dataset, toStaticValues (candidates[index]));
    };

    const Settings settings { .population = staticPopulation, .onGeneration = [&] (int) { cancellation.check(); } };
    auto best = minimise (objective, staticDimensions, settings, seed);

    // Ten independent runs lower the risk of ending in a local minimum. They use seed to seed + 9,
    // so two calls with neighbouring seeds share nine runs. On equal costs the earlier run stays.
    for (int run = 1; run < numStaticRuns; ++run)
        if (auto solution = minimise (objective, staticDimensions, settings, ++seed); solution.cost < best.cost)
            best = std::move (solution);

    printSolution (best);
    return toStaticValues (getFiniteValues (best));
}

CompressorDynamicValues fitCompressorDynamics (const TracingDataset& dataset, const CompressorStaticValues& curve,
                                               std::atomic<double>& progress, std::uint32_t seed,
                                               const Cancellation& cancellation)
{
    const DynamicObjective simulation (dataset, curve);
    juce::ThreadPool pool (std::min (batchesPerGeneration, juce::SystemStats::getNumCpus()));

    const auto objective = [&] (std::span<const Candidate> candidates, std::span<double> costs)
    { evaluateOnPool (pool, simulation, candidates, costs); };

    // The search ends once 20 generations improve the cost by no more than a thousandth of it.
    Settings settings { .population = dynamicPopulation,
                        .generationsPerCheck = generationsPerCheck,
                        .relativeTolerance = relativeTolerance };

    settings.onGeneration = [&] (int generationsDone)
    {
        cancellation.check();
        // Generation 150 shows as 0.5 and generation 200 as 0 again.
        progress = static_cast<double> (generationsDone % generationsPerProgressBar) / generationsPerProgressBar;
    };

    settings.onCheck = [] (int generationsDone, double bestCost)
    { std::cout << "de: generation " << generationsDone << ", best obj fn: " << bestCost << '\n'; };

    const auto search = [&] (std::span<const Dimension> dimensions)
    {
        const Halden::Stopwatch stopwatch;
        auto solution = minimise (objective, dimensions, settings, seed);

        std::cout << "optim::de took: " << static_cast<int> (stopwatch.getMilliseconds()) << "ms\n";
        printSolution (solution);
        std::cout << "de: final obj fn: " << solution.cost << '\n';
        return solution;
    };

    // Both searches start from the same seed and share the pool, one after the other.
    const auto unsmoothed = search (unsmoothedDimensions);
    const auto smoothed = search (smoothedDimensions);

    // A tie goes to the simpler fit without smoothing. If only one search found a finite cost,
    // that one is chosen, so the error needs both to fail.
    auto values = toDynamicValues (getFiniteValues (unsmoothed.cost > smoothed.cost ? smoothed : unsmoothed));
    values.fitSampleRate = dataset.props.sampleRate;
    return values;
}

void printFitSummary (const CompressorFitValues& fit)
{
    const float ratio = fit.ratio * fit.ratioFactor;

    // The coefficient is printed as a truncated percentage: a ratio of 4 gives 0.375 and shows as
    // 37%.
    std::cout << "Comp Tracing Done: \n"
              << "Threshold: " << fit.threshold << "dB\n"
              << "Knee: " << fit.knee << "dB\n"
              << "Ratio: " << ratio << "\n"
              << "Ratio coeff: " << static_cast<int> ((1 - 1 / ratio) * 0.5f * 100) << "%\n"
              << "OutGain: " << fit.outputGain << "dB\n"
              << "Att FF: " << fit.attackFf << "ms\n"
              << "Rel FF: " << fit.releaseFf << "ms\n"
              << "Att FB: " << fit.attackFb << "ms\n"
              << "Rel FB: " << fit.releaseFb << "ms\n"
              << "TAU: " << fit.tau << "ms\n";
}
