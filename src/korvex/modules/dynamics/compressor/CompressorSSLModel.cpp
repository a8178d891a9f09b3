/*
 * Feeds the gain computer either the user's attack and release or fixed, very short ones combined
 * with a longer detector smoothing.
 */
#include "korvex/modules/dynamics/compressor/CompressorSSLModel.h"

namespace Halden
{
namespace
{
// At 44.1 kHz, 10 dB in 0.05 ms is about 4.5 dB per sample, and 10 dB in 0.5 ms about 0.45 dB.
constexpr float automaticAttackMs = 0.05f;
constexpr float automaticReleaseMs = 0.5f;

// For each position of "Auto Release". Stored presets rely on this order.
constexpr std::array smoothingTimesMs { CompressorGainComputer::noSmoothingMs, 37.4f, 74.8f, 18.7f };
} // namespace

CompressorSSLModel::CompressorSSLModel (float sampleRate) : FeedForwardCompressorModel ("SSL Compressor", sampleRate)
{
    defineParameter (Index::autoRelease, "Auto Release", 1.0f);
    notifyAllValues();
}

void CompressorSSLModel::applyParameter (int index)
{
    // Attack and release also go through the mode, so that moving either in an automatic position
    // does not replace the fixed times.
    if (index == Index::attack || index == Index::release || index == Index::autoRelease)
        applyReleaseMode();
    else
        FeedForwardCompressorModel::applyParameter (index);
}

void CompressorSSLModel::applyReleaseMode()
{
    const auto position = choiceFromNormalised (getParameterValue (Index::autoRelease), smoothingTimesMs.size());
    const bool isManual = position == 0;

    gainComputer.setAttack (isManual ? getParameterPlainValue (Index::attack) : automaticAttackMs);
    gainComputer.setRelease (isManual ? getParameterPlainValue (Index::release) : automaticReleaseMs);
    gainComputer.setSmoothingTime (smoothingTimesMs[position]);
}
} // namespace Halden
