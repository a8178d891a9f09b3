#include "ui/panels/tone/ModuleLoFiAnalyzerComponent.h"

#include "korvex/product/ParameterIndex.h"
#include "ui/panels/controls/ParameterMenu.h"

namespace
{
constexpr int frameIntervalMs = 75;
constexpr float fewestBits = 2.0f;
constexpr float mostBits = 16.0f;
constexpr float longestHold = 20.8f;
} // namespace

ModuleLoFiAnalyzerComponent::ModuleLoFiAnalyzerComponent (const Halden::Program& programToShow,
                                                          const juce::String& name)
    : CurveDisplay (programToShow, name, frameIntervalMs)
{
}

void ModuleLoFiAnalyzerComponent::computeNextFrame (std::span<float> columns)
{
    degradePeriod();

    for (size_t x = 0; x < columns.size(); ++x)
    {
        const float position = (float) (x * periodLength) / (float) columns.size();
        const auto index = (size_t) position;
        columns[x] = std::lerp (period[index], period[index + 1], position - (float) index);
    }
}

void ModuleLoFiAnalyzerComponent::degradePeriod()
{
    using namespace ParameterIndex;

    const int noiseType =
        decodeChoice (program.getParameterValue (lofiResolutionType), numNoiseTypes, ChoiceCoding::index);

    degrader.setBits (juce::jmap (getPosition (lofiBits), fewestBits, mostBits)); // it rounds as the sound does
    degrader.setNoiseAmount (getPosition (lofiResolution));
    degrader.noiseType = static_cast<LofiDegrader::NoiseType> (noiseType);

    const auto holdLength = (size_t) std::max (1.0f, juce::jmap (getPosition (lofiQuality), longestHold, 1.0f));

    for (size_t index = 0; index < periodLength; ++index)
    {
        const double clean = std::sin (juce::MathConstants<double>::twoPi * (double) index / periodLength);
        period[index] = index % holdLength == 0 ? (float) degrader.processSample (clean, false) : period[index - 1];
    }
}
