/*
 * Reads the staircase settings from JSON and derives the levels and the length of each step from
 * them. The checks in fromJson keep the divisors of both calculations above zero.
 */
#include "korvex/tracing/signal/StaticCurveDataProps.h"

#include "halden/core/Json.h"
#include "korvex/tracing/TracingError.h"

StaticCurveDataProps StaticCurveDataProps::fromJson (const nlohmann::json& settings, float sampleRate)
{
    using namespace Halden::json;

    const StaticCurveDataProps props { .sampleRate = sampleRate,
                                       .numPoints = getInt (settings, "num_points"),
                                       .minDb = getFloat (settings, "scaling_constant_min_dB"),
                                       .maxDb = getFloat (settings, "scaling_constant_max_dB"),
                                       .minTimePerLevel = getFloat (settings, "min_time_per_level"),
                                       .freqToTest = getFloat (settings, "freq_to_test") };

    if (props.numPoints < 2 || props.minDb >= props.maxDb || props.minTimePerLevel <= 0 || props.freqToTest <= 0)
        throw TracingError (TracingErrors::brokenInstallation);

    return props;
}

std::vector<float> StaticCurveDataProps::getLevelsDb() const
{
    std::vector<float> levels;

    // Dividing by one less than the count puts the last point on maxDb: four points from -60 to 0
    // dB give -60, -40, -20 and 0.
    for (int i = 0; i < numPoints; ++i)
        levels.push_back (minDb + (maxDb - minDb) * static_cast<float> (i) / static_cast<float> (numPoints - 1));

    return levels;
}

float StaticCurveDataProps::getSecondsPerLevel() const
{
    // Rounds to the nearest whole period: 100 Hz for 0.256 s is 25.6 periods, which become 26, or
    // 0.26 s.
    return std::round (freqToTest * minTimePerLevel) / freqToTest;
}
