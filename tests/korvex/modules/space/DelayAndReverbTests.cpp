#include "ResponsePack.h"
#include "korvex/modules/space/KorvexConvolutionReverbProcessor.h"
#include "korvex/modules/space/KorvexDelayProcessor.h"
#include "korvex/product/ProductFolders.h"
#include "support/ScratchHome.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

namespace
{
using Delay = Halden::KorvexDelayProcessor;
using Reverb = Halden::KorvexConvolutionReverbProcessor;
using Halden::DelayParameter;
using Signal = std::vector<float>;

constexpr int rate = 48000;
constexpr size_t stageDelay = 48; // the convolution stage's vibrato line

struct SpaceModules : testing::Test
{
    SpaceModules()
    {
        support::writePack (getDelayArchiveFile(), {});
        support::writePack (getReverbArchiveFile(), {});
    }

    template <typename Module>
    static std::unique_ptr<Module> prepare (float sampleRate = rate)
    {
        auto module = std::make_unique<Module> ("Module", 44100.0f);
        module->setSampleRate (sampleRate);
        module->setMaximumBlockSize (512);
        return module;
    }

    static std::pair<Signal, Signal> play (Halden::AudioProcessor& module, Signal left)
    {
        Signal right (left.size());
        module.processMonoToStereo (left.data(), left.data(), right.data(), (int) left.size());
        return { left, right };
    }

    static std::unique_ptr<Reverb> prepareWetReverb (float sampleRate = rate)
    {
        auto reverb = prepare<Reverb> (sampleRate);
        reverb->setParameterValue (Reverb::dry, 0);
        reverb->setParameterValue (Reverb::wet, 1);
        return reverb;
    }

    static double getGainAt1kHz (const Signal& response, double sampleRate = rate)
    {
        return std::abs (support::getSpectrumAt (response, 1000, sampleRate));
    }

    support::ScratchHome home;
};
} // namespace

TEST_F (SpaceModules, DelayRepeatsOnTimeFreeAndSyncedWithTheRightSideLater)
{
    for (const auto& [sync, delay] : { std::pair<float, size_t> (0, 48024), { 1, 32000 } })
    {
        const auto module = prepare<Delay>();
        module->setParameterValue (DelayParameter::dryLevel, 0);
        module->setParameterValue (DelayParameter::bpmSync, sync);
        module->setTempo (90);

        const auto [left, right] = play (*module, support::makeImpulse<float> (2 * delay + 2000));
        const size_t first = delay - 1 + stageDelay;
        EXPECT_EQ (support::findPeakIndex (left), first);
        EXPECT_EQ (support::findPeakIndex (right), first + 29 * 48);
        EXPECT_NEAR (left[first + delay], left[first] / 2, 1e-4);
    }
}

TEST_F (SpaceModules, AnUnpreparedSyncedDelayRepeatsOnTimeFromItsFirstBlock)
{
    Delay module ("Module", 44100.0f);
    module.setParameterValue (DelayParameter::dryLevel, 0);
    module.setParameterValue (DelayParameter::bpmSync, 1);
    module.setParameterValue (DelayParameter::delayTempo, 1);
    module.setTempo (120);

    // Three whole notes at 120 BPM.
    const auto [left, right] = play (module, support::makeImpulse<float> (6 * 44100 + 2000));
    EXPECT_NEAR ((double) support::findPeakIndex (left), 6 * 44100, 100);
}

TEST_F (SpaceModules, DelayRepeatsAreAtTheirOwnLevelUntilAModelLoads)
{
    const auto measureRepeat = []
    {
        const auto module = prepare<Delay>();
        module->setParameterPlainValue (DelayParameter::delayTime, 0.05f);
        module->setParameterValue (DelayParameter::feedback, 0);

        auto output = play (*module, support::makeImpulse<float> (30000)).first;
        EXPECT_EQ (std::exchange (output[0], 0.0f), 0.5f);
        return getGainAt1kHz (output);
    };

    EXPECT_NEAR (measureRepeat(), 0.5, 0.005);
    support::writePack (getDelayArchiveFile(), { { Delay::defaultModel, support::makeWav ({ { 0, 0.3f } }, rate) } });
    EXPECT_NEAR (measureRepeat(), 0.5 * 100 * 0.05, 0.02);
}

TEST_F (SpaceModules, ReverbMatchesDirectConvolutionWithEachSidesNormalisedResponse)
{
    const auto left = support::makeNoise<float> (6000, 0.5, 2), right = support::makeNoise<float> (6000, 0.1, 3);
    support::writePack (getReverbArchiveFile(), { { "A/B/C.wav", support::makeWav ({ left, right }, rate) } });
    const auto signal = support::makeNoise<float> (9000);

    const auto reverb = prepareWetReverb();
    ASSERT_TRUE (reverb->setMetadataValue ("IRName", "A/B/C.wav"));
    reverb->setParameterValue (Reverb::decay, 0);
    const auto output = play (*reverb, signal);

    for (const auto& [response, heard] : { std::pair (left, output.first), { right, output.second } })
    {
        std::vector<double> shaped (response.begin(), response.end());
        const double sum =
            std::accumulate (shaped.begin(), shaped.end(), 0.0, [] (double a, double b) { return a + std::abs (b); });

        for (size_t i = 0; i < shaped.size(); ++i)
            shaped[i] *= 100 / sum * std::exp (-1.5e-5 * (double) i);

        // A reverb without a response is only the filters and the vibrato line.
        const auto convolved = support::convolve (signal, shaped);
        const auto expected = play (*prepareWetReverb(), Signal (convolved.begin(), convolved.end())).first;
        EXPECT_LT (support::getLargestDifference (heard, expected), 2e-5);
    }
}

TEST_F (SpaceModules, ReverbRaisesLongResponsesAndFollowsTheRate)
{
    auto twoSeconds = support::makeImpulse<float> (3 * rate, 0, 0.25);
    twoSeconds[2 * rate - 1] = 1e-6f;
    support::writePack (getReverbArchiveFile(),
                        { { Reverb::defaultResponse, support::makeWav ({ twoSeconds }, rate) },
                          { "A/B/Late.wav", support::makeWav ({ support::makeImpulse<float> (2000, 1000) }, rate) },
                          { "A/B/Silent.wav", support::makeWav ({ Signal (100) }, rate) } });
    const auto reverb = prepareWetReverb();
    const auto impulse = support::makeImpulse<float> (20000);
    const auto [left, right] = play (*reverb, impulse);
    EXPECT_NEAR (getGainAt1kHz (left), 133.35, 0.2);
    EXPECT_EQ (left, right);

    reverb->setMetadataValue ("IRName", "A/B/Late.wav");
    reverb->setSampleRate (2 * rate);
    EXPECT_EQ (support::findPeakIndex (play (*reverb, impulse).first), 2000u + 97);

    reverb->setMetadataValue ("IRName", "A/B/Silent.wav");
    reverb->reset();
    EXPECT_EQ (play (*reverb, impulse).first, Signal (impulse.size()));
}

TEST_F (SpaceModules, ReverbControlsActOnTheWetPathWithoutAResponse)
{
    const std::tuple<int, float, double> cases[] {
        { Reverb::wet, 1, 0 },
        { Reverb::inputLevel, -18, -18 },
        { Reverb::outputLevel, 6, 6 },
        { Reverb::highPassFrequency, 1000, -3.01 },
        { Reverb::lowPassFrequency, 1000, -3.01 },
    };

    for (const auto& [index, plainValue, expectedDb] : cases)
    {
        const auto reverb = prepareWetReverb();
        reverb->setParameterPlainValue (index, plainValue);
        const auto response = play (*reverb, support::makeImpulse<float> (20000)).first;
        EXPECT_NEAR (support::toDecibels (getGainAt1kHz (response)), expectedDb, 0.02) << index;
    }

    const auto reverb = prepareWetReverb();
    reverb->setParameterValue (Reverb::preDelay, 1);
    const auto delayed = play (*reverb, support::makeImpulse<float> (30000, 1000)).first;
    EXPECT_EQ (support::findPeakIndex (delayed), 1000 + 23999 + stageDelay);
}
