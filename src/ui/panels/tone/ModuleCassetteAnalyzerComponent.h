#pragma once

#include "korvex/modules/colour/cassette/TapeNoiseGenerator.h"
#include "ui/panels/tone/CurveDisplay.h"
#include "ui/panels/tone/PinkNoiseGenerator.h"

/** A test tone, bent by the cassette's wow, flutter and warble, and roughened by its drive. */
class ModuleCassetteAnalyzerComponent final : public CurveDisplay
{
public:
    ModuleCassetteAnalyzerComponent (const Halden::Program&, const juce::String& name);

    void computeNextFrame (std::span<float> columns) override;

private:
    void fillRandomCurve();
    float nextWarble (bool isOn);

    TapeNoiseGenerator modulation;
    PinkNoiseGenerator pinkNoise;
    std::array<float, designWidth> noise {};
    size_t refreshCount = 0;
    float warble = 0.0f;
    bool warbleWasOn = false;
};
