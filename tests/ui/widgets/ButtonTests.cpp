/*
 * Drives buttons and links with simulated mouse events and judges them mainly by the pixels they
 * draw. Switches use a strip whose frames carry their number in the blue channel, so the centre
 * pixel tells which frame is shown; the other widgets are checked by their colours, their font or
 * their click count.
 */
#include "ui/widgets/buttons/ExchangeWidget.h"
#include "ui/widgets/buttons/FilmStripToggleButton.h"
#include "ui/widgets/buttons/OutlinedButtons.h"
#include "ui/widgets/labels/ClickableLabel.h"

#include "ui/widgets/Fixtures.h"

using namespace support;

namespace
{
struct Buttons : WindowTest
{
    const CachedResampledImage strip = makeNumberedStrip (2, 40);
};
} // namespace

TEST_F (Buttons, ASwitchTakesClicksOnlyInItsHitRectangle)
{
    FilmStripToggleButton button (&strip, true);
    // The rectangle covers 10 to 29 both ways. The switch starts on; x = 9 misses it and leaves
    // frame 1, while (29, 29) is the last pixel inside and turns it off.
    button.setHitRectangle ({ 10, 10, 20, 20 });
    window->show (button);

    click (button, juce::Point (9, 15));
    EXPECT_EQ (getShownFrame (button), 1);
    click (button, juce::Point (29, 29));
    EXPECT_EQ (getShownFrame (button), 0);
}

TEST_F (Buttons, AMomentarySwitchFollowsThePress)
{
    FilmStripToggleButton button (&strip);
    button.setMomentary (true);
    window->show (button);

    pressMouse (button);
    EXPECT_EQ (getShownFrame (button), 1);
    releaseMouse();
    // The release leaves the toggle state on, yet frame 0 is drawn: a momentary switch paints the
    // press and not the state.
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (getShownFrame (button), 0);
}

TEST_F (Buttons, AnExchangeWidgetShowsItsStateInItsDisc)
{
    // The image is fully transparent, so the pixel at the centre is the disc that the widget draws
    // itself.
    const CachedResampledImage blank (juce::Image (juce::Image::ARGB, 60, 120, true));
    ExchangeWidget widget (&blank, true);
    window->show (widget);
    moveMouse (*window, juce::Point (700, 500));
    EXPECT_EQ (getPixel (widget, 30, 30), 0xff333333);

    moveMouse (widget);
    // White at 24 percent over the grey: 51 + 204 * 0.24 is about 100.
    EXPECT_NEAR (getPixel (widget, 30, 30) & 0xff, 0x33 + (255 - 0x33) * 0.24, 1.5);

    click (widget);
    // The pointer has to leave again, or the hover tint would alter the green.
    moveMouse (*window, juce::Point (700, 500));
    EXPECT_EQ (getPixel (widget, 30, 30), 0xff00e000);

    // Though still switched on, a disabled widget shows the grey disc, at half opacity.
    widget.setEnabled (false);
    EXPECT_NEAR (getPixel (widget, 30, 30) >> 24, 128, 1);
    EXPECT_NEAR ((getPixel (widget, 30, 30) >> 8) & 0xff, 0x33, 2);
}

TEST_F (Buttons, AFancyButtonTakesItsOnColourOnlyWhilePressed)
{
    FancyTextButton button;
    button.setSize (100, 40);
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::blue);
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colours::red);
    // Being toggled on is not enough for the red; the first sample must still be blue.
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (getPixel (button, 50, 20), 0xff0000ff);

    window->show (button);
    pressMouse (button);
    EXPECT_NEAR (getPixel (button, 50, 20) >> 16 & 0xff, 0xff, 3);
    releaseMouse();
}

TEST_F (Buttons, ALinkIsUnderlinedUnderTheMouseAndClicksOnlyWhenEnabled)
{
    ClickableLabel link (16.0f);
    int clicks = 0;
    link.onClick = [&] { ++clicks; };
    link.setSize (100, 30);
    window->show (link);

    click (link);
    link.setClickEnabled (false);
    click (link);

    // The pointer still rests on the link, so it stays underlined although the second click no
    // longer counts.
    EXPECT_EQ (clicks, 1);
    EXPECT_TRUE (link.getFont().isUnderlined());
    EXPECT_EQ (link.getFont().getTypefacePtr(), getInterSemiBoldTypeface());
}
