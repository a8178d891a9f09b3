#include "halden/dsp/InPieces.h"
#include "halden/dsp/delay/LowFrequencyOscillator.h"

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
