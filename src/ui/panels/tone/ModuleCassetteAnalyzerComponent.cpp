/*
 * Computes the cassette screen's curve as the sum of a slow wow wave, a faster flutter wave and
 * some pink noise, scaled by the drive. Knob positions are read afresh for each frame. The warble
 * generator advances once per column and carries its state from one frame to the next, so columns
 * must be computed in order.
 */
#include "ui/panels/tone/ModuleCassetteAnalyzerComponent.h"

#include "korvex/product/ParameterIndex.h"

namespace
{
constexpr int frameIntervalMs = 33;

constexpr double modulationSampleRate = 48000.0;
constexpr int modulationHoldLength = 2000;
// The weight of the new target, not of the old value: a higher number follows faster.
constexpr float warbleSmoothing = 0.995f;
constexpr float warbleDecay = 0.9995f;
constexpr float warbleDepth = 5.0f;

// In periods across the screen, from a knob at its lowest to its highest.
constexpr juce::Range<float> wowRates { 0.05f, 6.0f };
// A flutter knob at 0.5 gives 15 periods across the screen.
constexpr juce::Range<float> flutterRates { 10.0f, 20.0f };
constexpr float fullDepth = 0.5f;

constexpr double noiseGain = 2.3;
constexpr float noiseAtFullDrive = 0.15f;
constexpr float gainAtFullDrive = 10.0f;
} // namespace

ModuleCassetteAnalyzerComponent::ModuleCassetteAnalyzerComponent (const Halden::Program& programToShow,
                                                                  const juce::String& name)
    : CurveDisplay (programToShow, name, frameIntervalMs)
{
    modulation.setSampleRate (modulationSampleRate);
    modulation.holdLength = modulationHoldLength;
}

void ModuleCassetteAnalyzerComponent::computeNextFrame (std::span<float> columns)
{
    const float drive = getPosition (ParameterIndex::cassetteDrive);
    const float wow = getPosition (ParameterIndex::cassetteWow);
    const float flutter = getPosition (ParameterIndex::cassetteFlutter);
    // Any position above 0 counts as on.
    const bool warbleIsOn = getPosition (ParameterIndex::cassetteWarbleStatus) > 0.0f;

    const float wowRate = juce::jmap (wow, wowRates.getStart(), wowRates.getEnd());
    const float flutterRate = juce::jmap (flutter, flutterRates.getStart(), flutterRates.getEnd());
    const float gain = juce::jmap (drive, 1.0f, gainAtFullDrive);

    if (refreshCount++ <= noise.size())
        fillRandomCurve();
    else
        refreshCount = 0;

    for (size_t x = 0; x < columns.size(); ++x)
    {
        const float angle = juce::MathConstants<float>::twoPi * (float) x / (float) columns.size();
        // The wow knob sets both height and rate, so at 0 the wave is gone. The warble is added to
        // the rate and multiplied by the angle, so it moves the curve more towards the right and
        // not at all in column 0.
        const float wowWave = wow * std::sin ((warbleDepth * nextWarble (warbleIsOn) + wowRate) * angle);
        const float flutterWave = flutter * std::sin (flutterRate * angle);

        // Full drive and full wow alone reach 10 * 0.5 = 5, which paint limits to 1, so the tops
        // turn flat. The noise repeats if there are more columns than values.
        columns[x] = gain * fullDepth * (wowWave + flutterWave) + noiseAtFullDrive * drive * noise[x % noise.size()];
    }
}

void ModuleCassetteAnalyzerComponent::fillRandomCurve()
{
    pinkNoise.restart();

    for (auto& value : noise)
        value = (float) (noiseGain * pinkNoise.next());
}

float ModuleCassetteAnalyzerComponent::nextWarble (bool isOn)
{
    const auto drift = (float) modulation.nextModulation();
    float target = 0.0f;

    if (isOn)
    {
        warble = 0.0f;
        warbleWasOn = true;
        target = drift;
    }
    else if (warbleWasOn)
    {
        // Once switched off, the warble fades instead of stopping: each column keeps 0.005 + 0.995
        // * 0.9995, about 0.9995 of it, so 208 columns lose roughly a tenth.
        target = warbleDecay * warble;
        // Cleared for each column while off, so a later switch-on does not resume from old
        // smoother states.
        modulation.smootherStates.fill (0.0);
    }

    warble = (1.0f - warbleSmoothing) * warble + warbleSmoothing * target;
    return warble;
}
