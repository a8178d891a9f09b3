/*
 * Checks a vertical level meter by the rows it paints in each colour, and a clip lamp by its
 * latch. The meter is 10 by 100 pixels, so one row stands for a hundredth of full scale and an
 * expected row count reads as a percentage. Levels go in through the setters, and the results are
 * read from rendered pixels, child components or reported state.
 */
#include "ui/widgets/meters/ImageClippingIndicator.h"
#include "ui/widgets/meters/VectorVerticalMeter.h"

#include "ui/widgets/Fixtures.h"

using namespace support;

namespace
{
struct Meters : WindowTest
{
    Meters() { meter.setSize (10, 100); }

    int countRows (juce::Colour colour) { return countPixels (render (meter), colour, 2) / meter.getWidth(); }

    // Declared before the meter, whose initialiser reads it.
    const juce::Colour lit = juce::Colours::lime;
    VectorVerticalMeter meter { lit, juce::Colours::black, 72 };
};
} // namespace

TEST_F (Meters, FillToTheLevelWithABandUpToThePeak)
{
    struct Case
    {
        float peak, level;
        int litRows, bandRows, clipRows;
    };

    meter.setShowPeakBand (true);

    for (const bool fromTop : { false, true })
    {
        meter.setFillsFromTop (fromTop);

        // A peak of 0.75 over a level of 0.5 gives 50 lit rows and 25 of band. A peak below the
        // level adds no band, and 1.2 turns all 100 rows red.
        for (const auto c :
             { Case { 0.0f, 0.0f, 0, 0, 0 }, Case { 0.25f, -1.0f, 0, 25, 0 }, Case { 1.0f, 1.0f, 100, 0, 0 },
               Case { 1.2f, 1.2f, 0, 0, 100 }, Case { 0.25f, 0.5f, 50, 0, 0 }, Case { 0.75f, 0.5f, 50, 25, 0 } })
        {
            meter.setLevels (c.peak, 0.0f, c.level);
            EXPECT_EQ (countRows (lit), c.litRows);
            EXPECT_EQ (countRows (juce::Colour (0xff006600)), c.bandRows);
            EXPECT_EQ (countRows (juce::Colours::red), c.clipRows);
        }

        // The row counts are the same in both directions, so this pixel at the filling end is what
        // tells them apart.
        EXPECT_EQ (getPixel (meter, 5, fromTop ? 0 : 99), lit.getARGB());
    }
}

TEST_F (Meters, SnapASingleLevelToTheirSegments)
{
    // With 72 segments, 0.52 is 37.44 segments and shows as 37/72; 3.0 is held to 1, and NaN shows
    // as 0.
    for (const auto& [level, shown] :
         { std::pair { 0.505f, 0.5f }, { 0.52f, 37.0f / 72 }, { 3.0f, 1.0f }, { NAN, 0.0f } })
    {
        meter.setLevel (level);
        EXPECT_FLOAT_EQ (meter.getDisplayedLevel(), shown);
    }
}

TEST_F (Meters, HideAnImageMarkerThatFallsBelowTheBottom)
{
    meter.setMarkerImage (makeNumberedStrip (1, 10).getImage());
    meter.useImageMarker();
    meter.setShowPeakHoldMarker (true);

    meter.setLevelAndHold (0.2f, 0.5f);
    ASSERT_NE (findChild<juce::ImageComponent> (meter), nullptr);
    EXPECT_EQ (findChild<juce::ImageComponent> (meter)->getBounds().getCentreY(), 50);

    meter.setLevelAndHold (0.0f, 0.0f);
    EXPECT_EQ (findChild<juce::ImageComponent> (meter), nullptr);
}

TEST_F (Meters, ClipLampsLatchAboveFullScaleUntilOneIsClicked)
{
    const auto image = makeNumberedStrip (1, 10).getImage();
    ImageClippingIndicator left (image), right (image);
    left.link (right);
    right.setSize (10, 10);
    window->show (right);

    left.setLevel (1.0f);
    EXPECT_FALSE (left.isLatched());
    // Exactly 1.0 does not latch, the smallest excess does, and a later silence leaves the latch
    // set.
    left.setLevel (1.0001f);
    left.setLevel (0.0f);
    EXPECT_TRUE (left.isLatched());

    click (right);
    EXPECT_FALSE (left.isLatched());
}
