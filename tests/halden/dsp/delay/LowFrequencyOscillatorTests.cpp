#include "halden/dsp/InPieces.h"
#include "halden/dsp/delay/LowFrequencyOscillator.h"
#include "platform/Cpu.h"
#include "support/PlainOscillator.h"

#include <bit>
#include <gtest/gtest.h>

// A skip leaves the phase where as many steps of next leave it, to the bit: slow and fast rates, whose sums round
// anywhere from every step to never, and rates whose increment lies halfway between two of the phase's units.
TEST (LowFrequencyOscillator, SkipsToThePhaseThatItsStepsReach)
{
    constexpr size_t length = 1'000'000;
    const std::vector<int> pieces { 1, 7, 1000, 0, 100'000, 3, 65'536, 2 };

    for (const float sampleRate : { 44100.0f, 48000.0f, 96000.0f, 192000.0f })
    {
        for (const float rate : { 0.01f, 0.37f, 1.2575f, 5.0f, 440.0f, 14400.0f, 4800.0f, sampleRate / 3 })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz at " << sampleRate << " Hz");
            LowFrequencyOscillator stepped (rate, sampleRate), skipped (rate, sampleRate);
            stepped.setDepthAndOffset (0, 0.5f);
            skipped.setDepthAndOffset (0, 0.5f);

            forEachPiece (length, pieces,
                          [&] (size_t, int count)
                          {
                              for (int i = 0; i < count; ++i)
                                  stepped.next();

                              skipped.skip (count);
                              ASSERT_EQ (skipped.getPhase(), stepped.getPhase());
                          });
        }
    }
}

// A run of values is what the oscillator's plain sums give, to the bit, and so is each value of next: for every
// waveform and a flat one, at rates whose steps stay the same for long and that wrap every few samples, in both
// kernels. None is below the least that the oscillator promises.
TEST (LowFrequencyOscillator, RendersARunAsItsPlainSumsGiveIt)
{
    constexpr size_t length = 200'000;
    constexpr float sampleRate = 96000;
    const std::vector<int> pieces { 1, 7, 256, 0, 255, 3, 100, 2, 1000 };

    // Both kernels of the sine wave.
    for (const bool isPortable : { false, true })
    {
        platform::setPortableKernelsOnly (isPortable);

        for (int waveform = 0; waveform < LowFrequencyOscillator::waveformCount; ++waveform)
        {
            for (const float rate : { 0.1f, 1.2575f, 10.0f, 4800.0f, sampleRate / 3 })
            {
                for (const float depth : { 0.0f, 0.15f, 0.5f })
                {
                    SCOPED_TRACE (testing::Message() << (isPortable ? "portable, " : "fastest, ") << "waveform "
                                                     << waveform << ", " << rate << " Hz, depth " << depth);
                    support::PlainOscillator plain (waveform, rate, sampleRate, depth, depth);
                    LowFrequencyOscillator stepped (rate, sampleRate), rendered (rate, sampleRate);

                    for (auto* oscillator : { &stepped, &rendered })
                    {
                        oscillator->setWaveform ((LowFrequencyOscillator::Waveform) waveform);
                        oscillator->setDepthAndOffset (depth, depth);
                    }

                    forEachPiece (length, pieces,
                                  [&] (size_t, int count)
                                  {
                                      std::vector<float> values ((size_t) count);
                                      rendered.render (values.data(), count);

                                      for (const float value : values)
                                      {
                                          const auto expected = std::bit_cast<std::uint32_t> (plain.next());
                                          ASSERT_EQ (std::bit_cast<std::uint32_t> (value), expected);
                                          ASSERT_EQ (std::bit_cast<std::uint32_t> (stepped.next()), expected);
                                          ASSERT_GE (value, rendered.getLeast());
                                      }

                                      ASSERT_EQ (rendered.getPhase(), plain.getPhase());
                                  });
                }
            }
        }
    }

    platform::setPortableKernelsOnly (false);
}
