#pragma once

#include <string>

/** What the user is told about the levels of an imported recording. */
struct LevelAdvice
{
    enum class Verdict
    {
        good,
        needsAdjusting,
        clipping
    };

    Verdict verdict;
    std::string message;
};

LevelAdvice judgeRecordingLevels (double headroomDb, bool clipping, double firstStepGainDb);
