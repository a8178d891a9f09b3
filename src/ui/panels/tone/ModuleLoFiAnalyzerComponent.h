#pragma once

#include "halden/dsp/shaping/LofiDegrader.h"
#include "ui/panels/tone/CurveDisplay.h"

/** One period of a sine at the lo-fi module's quality, bit depth and dither. */
class ModuleLoFiAnalyzerComponent final : public CurveDisplay
{
public:
    static constexpr int numNoiseTypes = 3;

    ModuleLoFiAnalyzerComponent (const Halden::Program&, const juce::String& name);

    void computeNextFrame (std::span<float> columns) override;

private:
    static constexpr size_t periodLength = designWidth;

    void degradePeriod();

    LofiDegrader degrader;
    std::array<float, periodLength + 1> period {}; // ends with the next period's first value, 0
};
