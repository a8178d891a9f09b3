#pragma once

#include <nlohmann/json_fwd.hpp>

#include <vector>

/** How the test signal's staircase of levels is made, and so how a recording of it is measured. */
struct StaticCurveDataProps
{
    /** Reads the profile data's settings. Throws a TracingError when they are missing or make no staircase. */
    static StaticCurveDataProps fromJson (const nlohmann::json& settings, float sampleRate);

    /** Evenly spaced, with both ends. */
    std::vector<float> getLevelsDb() const;

    /** A whole number of periods. */
    float getSecondsPerLevel() const;

    float sampleRate = 0;
    int numPoints = 0;
    float minDb = 0, maxDb = 0;
    float minTimePerLevel = 0;
    float freqToTest = 0;
};
