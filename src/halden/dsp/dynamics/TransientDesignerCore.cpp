/*
 * Turns an input sample into a gain by running two envelope shapers on the same detector signal,
 * one for attacks and one for sustain, and adding their weighted leads in decibels. The limiters
 * are configured, retuned and reset here, but computeGain() does not run them. It does store the
 * values that getDisplayGain() reads.
 */
#include "halden/dsp/dynamics/TransientDesignerCore.h"

namespace
{
constexpr float initialSampleRate = 44100.0f;
constexpr float initialSideChainHz = 600.0f;
constexpr float sideChainQ = 2.0f;
constexpr double sideChainGain = 1.9952623149688795; // +6 dB, for what the filter takes away.
constexpr double limiterThresholdDb = -1.2;
constexpr double limiterReleaseMs = 100.0;
constexpr double attackHoldMs = 50.0;

// Envelope B rises and decays faster than A, so A stays above B while a sound dies away, and that
// lead marks the sustain.
constexpr Halden::EnvelopeShaper<double>::Settings sustainSettings {
    .attackA = 1.0, .decayA = 719.58, .attackB = 0.1, .decayB = 136.83, .inputSmoothing = 0.01, .highPassHz = 0.0
};
} // namespace

TransientDesignerCore::TransientDesignerCore()
    : limiterLeft (initialSampleRate),
      limiterRight (initialSampleRate),
      attackShaper (initialSampleRate),
      sustainShaper (initialSampleRate, sustainSettings)
{
    sideChainFilter.init (MatchedBiquad::Type::bandPass, initialSideChainHz, sideChainQ, initialSampleRate);
    limiterLeft.configure (limiterThresholdDb, limiterReleaseMs);
    limiterRight.configure (limiterThresholdDb, limiterReleaseMs);
}

void TransientDesignerCore::setSampleRate (float sampleRate)
{
    attackShaper.setSampleRate (sampleRate);
    sustainShaper.setSampleRate (sampleRate);
    limiterLeft.setSampleRate (sampleRate);
    limiterRight.setSampleRate (sampleRate);
    sideChainFilter.setSampleRate (sampleRate);
    attackHoldCoefficient = Halden::onePoleCoefficient<double> (attackHoldMs, sampleRate);
}

void TransientDesignerCore::reset()
{
    attackShaper.reset();
    sustainShaper.reset();
    limiterLeft.reset();
    limiterRight.reset();
    sideChainFilter.reset();
    attackHold = lastSustain = 0.0;
}

double TransientDesignerCore::computeGain (double input)
{
    const double detected = sideChainEnabled ? sideChainFilter.processSample (input) * sideChainGain : input;
    const double attack = attackShaper.process (detected).lead;

    // Rises at once and decays slowly, for the display only; the returned gain uses the unheld
    // attack.
    attackHold = attack > attackHold ? attack : attackHold + (attack - attackHold) * attackHoldCoefficient;
    lastSustain = sustainShaper.process (detected).lead * sustainAmount;

    const double gainDb = attack * attackAmount + lastSustain;
    // A shaping gain of exactly 0 dB needs no conversion.
    return gainDb == 0.0 ? outputGain : Halden::decibelsToGainPerSample (gainDb) * outputGain;
}

double TransientDesignerCore::getDisplayGain() const
{
    // The sustain was weighted when stored but the attack was not, so a new attackAmount shows at
    // once.
    return Halden::decibelsToGain (attackHold * attackAmount + lastSustain);
}
