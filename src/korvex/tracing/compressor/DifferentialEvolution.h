#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

/** A minimiser that needs no gradient: differential evolution in its best/1/bin form.

    The first generation is the initial vector and members drawn uniformly within the bounds. Mutation works on the
    logit of each value's place between its bounds, so no trial leaves them, and steps shrink towards a bound: a time
    of a few milliseconds is found in a range of a hundred seconds.
*/
namespace DifferentialEvolution
{
using Candidate = std::vector<double>;

/** Gives the costs of a whole generation, so it may work on several at once. A NaN counts as the worst cost. */
using Objective = std::function<void (std::span<const Candidate> candidates, std::span<double> costs)>;

struct Dimension
{
    double lowest, highest, initial;
};

struct Settings
{
    int population = 0;
    int maximumGenerations = 1000;
    double differentialWeight = 0.8;
    double crossoverProbability = 0.7;

    /** The search ends when this many generations have gained no more than the tolerance; 0 never checks. */
    int generationsPerCheck = 0;
    double relativeTolerance = 0;

    /** Both optional. An exception from either ends the search. */
    std::function<void (int generationsDone)> onGeneration = {};
    std::function<void (int generationsDone, double bestCost)> onCheck = {};
};

struct Solution
{
    Candidate values;
    double cost = 0;
};

/** The same seed gives the same search. */
Solution minimise (const Objective& objective, std::span<const Dimension> dimensions, const Settings& settings,
                   std::uint32_t seed);
} // namespace DifferentialEvolution
