#pragma once

#include "korvex/tracing/Cancellation.h"
#include "korvex/tracing/signal/TestSignal.h"

#include <atomic>
#include <span>

/** One recording of the test signal, measured: its levels, where the analysed part lies in it, and what the device
    made of the static and the dynamic part. The measurements are valid once prepare has succeeded.
*/
class TracingDataset : public AnalysedPart
{
public:
    explicit TracingDataset (const StaticCurveDataProps& settings);

    /** False when the two parts do not lie inside the recording; headroom, clipping and delay are set even then. */
    bool prepare (std::span<const float> samples, const Cancellation& cancellation = {},
                  std::atomic<double>* progress = nullptr);

    /** The device's gain at the lowest level, where it does not compress yet. */
    float getFirstStepGainDb() const { return staticOutputLevels.front() - staticInputLevels.front(); }

    const StaticCurveDataProps props;

    /** One index into the dynamic part for each period of the tone, just after its peak. */
    const std::vector<std::size_t> peakIndices;

    double headroomDb = 0;
    bool clipping = false;

    /** Where referenceSignal begins in the band-passed recording: about 9 ms later than in the recording itself. */
    int delay = 0;

    /** Cut from the band-passed recording. */
    std::vector<float> staticSegment, dynamicSegment;

    /** In decibels. */
    std::vector<float> staticInputLevels, staticOutputLevels;

private:
    void findDelay (std::span<const float> recording, const Cancellation& cancellation);
    bool cutSegments (std::span<const float> recording);
    void measureStaticLevels();
};
