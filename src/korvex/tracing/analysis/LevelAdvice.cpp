/*
 * Clipping alone decides the verdict when present. Otherwise headroom and first-step gain must
 * both exceed their least values, or the message names a gain change that aims for the advised
 * ones.
 */
#include "korvex/tracing/analysis/LevelAdvice.h"

#include "ml_lib/training/FixedText.h"

namespace
{
constexpr double leastHeadroomDb = 3.1, advisedHeadroomDb = 4.5;
constexpr double leastGainDb = -14.2, advisedGainDb = -12.0;

std::string describeAdjustment (double adjustmentDb)
{
    return std::string (adjustmentDb > 0 ? "INCREASE" : "REDUCE") + " the gain in your \nsignal chain by "
           + toFixedText (std::abs (adjustmentDb), 1) + "dB and reprocess your audio.";
}
} // namespace

LevelAdvice judgeRecordingLevels (double headroomDb, bool clipping, double firstStepGainDb)
{
    if (clipping)
    {
        // The reduction is 4.5 dB plus whatever the first step gained: a gain of 3 dB asks for
        // 7.5, while a loss adds nothing.
        const auto advice = describeAdjustment (std::min (-firstStepGainDb, 0.0) - advisedHeadroomDb);
        return { LevelAdvice::Verdict::clipping, "Imported audio file has clipping.\n\nWe recommend to " + advice };
    }

    const auto headroom = "Imported audio file has " + toFixedText (headroomDb, 1) + "dB of headroom.";

    if (headroomDb > leastHeadroomDb && firstStepGainDb > leastGainDb)
        return { LevelAdvice::Verdict::good, "Tracing levels are good!\n\n" + headroom };

    const double spareDb = headroomDb - advisedHeadroomDb;
    // Spare headroom caps an increase: 10 dB of headroom and a first step at -20 dB give min (5.5,
    // 8), so 5.5.
    const auto advice =
        describeAdjustment (spareDb < 0 ? spareDb : std::min (spareDb, advisedGainDb - firstStepGainDb));
    return { LevelAdvice::Verdict::needsAdjusting, "We recommended to " + advice + "\n\n" + headroom };
}
