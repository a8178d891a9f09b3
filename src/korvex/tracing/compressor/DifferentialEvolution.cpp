/*
 * Searches for the lowest cost with a population that breeds one trial for each member per
 * generation and keeps whichever of the two is better. Members are stored as logits and mapped
 * into their ranges only for the objective, so no step can leave a range. The constructor already
 * scores the first population; after that, minimise alternates runGeneration with the callbacks
 * and the stopping test. Random numbers are drawn in one sequence outside the objective, so
 * threads inside it cannot disturb them.
 */
#include "korvex/tracing/compressor/DifferentialEvolution.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace DifferentialEvolution
{
namespace
{
// Beyond this a value no longer moves, and a member would only drift further away from where it could come back.
constexpr double largestLogit = 20;

double limitLogit (double logit)
{
    return std::clamp (logit, -largestLogit, largestLogit);
}

// An initial value on the edge of its range has a proportion of 0 or 1 and an infinite logarithm;
// the limit turns that into -20 or 20, within about 2e-9 of the edge.
double toLogit (double proportion)
{
    return limitLogit (std::log (proportion) - std::log1p (-proportion));
}

class Search
{
public:
    Search (const Objective& toMinimise, std::span<const Dimension> ranges, const Settings& searchSettings,
            std::uint32_t seed)
        : objective (toMinimise),
          dimensions (ranges),
          settings (searchSettings),
          random (seed),
          members (static_cast<std::size_t> (settings.population), Candidate (dimensions.size())),
          trials (members),
          trialValues (members),
          costs (members.size(), std::numeric_limits<double>::infinity()),
          trialCosts (members.size())
    {
        for (auto& member : members)
            for (double& logit : member)
                logit = toLogit (drawProportion());

        for (std::size_t d = 0; d < dimensions.size(); ++d)
        {
            const auto [lowest, highest, initial] = dimensions[d];
            // The first member holds the given initial values instead of random ones: -10 in a
            // range from -40 to 0 is a proportion of 0.75, a logit of about 1.1.
            members.front()[d] = toLogit ((initial - lowest) / (highest - lowest));
        }

        // The first population competes as trials against infinite costs, so each member whose
        // cost is a number is accepted.
        trials = members;
        select();
    }

    void runGeneration()
    {
        for (std::size_t index = 0; index < members.size(); ++index)
            breed (index);

        select();
    }

    double getBestCost() const { return costs[best]; }

    Solution getSolution() const
    {
        Solution solution { Candidate (dimensions.size()), costs[best] };
        toValues (members[best], solution.values);
        return solution;
    }

private:
    // The standard distributions differ between libraries, and a seed should give one search everywhere.
    double drawProportion() { return (static_cast<double> (random()) + 0.5) / (std::mt19937::max() + 1.0); }
    std::size_t drawIndex (std::size_t count) { return static_cast<std::uint32_t> (random()) % count; }

    // Draws again until the index differs from both, so the population needs at least three
    // members or this never ends.
    std::size_t drawMemberOtherThan (std::size_t a, std::size_t b)
    {
        for (;;)
            if (const auto index = drawIndex (members.size()); index != a && index != b)
                return index;
    }

    void breed (std::size_t parent)
    {
        const auto first = drawMemberOtherThan (parent, parent);
        const auto second = drawMemberOtherThan (parent, first);
        // One dimension always crosses; otherwise a trial could be a mere copy of its parent.
        const auto alwaysCrossed = drawIndex (dimensions.size());

        for (std::size_t d = 0; d < dimensions.size(); ++d)
        {
            // The forced dimension draws no number, so changing the order of this test changes
            // what a seed finds.
            const bool crosses = d == alwaysCrossed || drawProportion() < settings.crossoverProbability;
            const double step = settings.differentialWeight * (members[first][d] - members[second][d]);
            // Only trials are written here. Members and best stay as the last selection left them,
            // so every trial of a generation is bred from the same population.
            trials[parent][d] = crosses ? limitLogit (members[best][d] + step) : members[parent][d];
        }
    }

    void toValues (const Candidate& logits, Candidate& values) const
    {
        // The logistic function undoes toLogit: a logit of 0 lands in the middle of the range,
        // such as -20 between -40 and 0.
        for (std::size_t d = 0; d < dimensions.size(); ++d)
            values[d] = std::lerp (dimensions[d].lowest, dimensions[d].highest, 1 / (1 + std::exp (-logits[d])));
    }

    /** Each trial that is no worse than its parent takes its place. */
    void select()
    {
        for (std::size_t index = 0; index < trials.size(); ++index)
            toValues (trials[index], trialValues[index]);

        // The objective gets all trials in one call, which lets it share them out among threads.
        objective (trialValues, trialCosts);

        for (std::size_t index = 0; index < trials.size(); ++index)
        {
            // Accepting equal costs lets the population move across flat regions. A NaN fails the
            // comparison and so never gets in.
            if (trialCosts[index] <= costs[index])
            {
                // Swapping spares a copy; the replaced member left in trials is overwritten by the
                // next breeding.
                members[index].swap (trials[index]);
                costs[index] = trialCosts[index];
            }
        }

        best = static_cast<std::size_t> (std::ranges::min_element (costs) - costs.begin());
    }

    const Objective& objective;
    const std::span<const Dimension> dimensions;
    const Settings& settings;
    std::mt19937 random;

    std::vector<Candidate> members, trials; // as logits
    std::vector<Candidate> trialValues;
    std::vector<double> costs, trialCosts;
    std::size_t best = 0;
};
} // namespace

Solution minimise (const Objective& objective, std::span<const Dimension> dimensions, const Settings& settings,
                   std::uint32_t seed)
{
    Search search (objective, dimensions, settings, seed);
    double costAtLastCheck = search.getBestCost();

    for (int generation = 1; generation <= settings.maximumGenerations; ++generation)
    {
        search.runGeneration();

        if (settings.onGeneration)
            settings.onGeneration (generation);

        // Zero turns the checks off, and testing for it first also avoids a division by zero.
        if (settings.generationsPerCheck == 0 || generation % settings.generationsPerCheck != 0)
            continue;

        const double cost = search.getBestCost();

        if (settings.onCheck)
            settings.onCheck (generation, cost);

        // With a tolerance of 0.001, going from 100.05 to 100 ends the search, while going from
        // 101 to 100 does not. If both costs are infinite their difference is NaN, the test fails
        // and the search goes on.
        if (costAtLastCheck - cost <= settings.relativeTolerance * std::abs (cost))
            break;

        costAtLastCheck = cost;
    }

    return search.getSolution();
}
} // namespace DifferentialEvolution
