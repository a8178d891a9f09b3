/*
 * Compares the fonts, colours and painted pixels that the main and the dialog look-and-feel give
 * to standard components. Typefaces are compared as shared objects, and fills by a single pixel of
 * a rendered component.
 */
#include "ui/look/styles/PopupAlertsLookAndFeel.h"

#include "support/views/ViewTest.h"

namespace
{
using LookAndFeels = support::ViewTest;

// Samples the middle of a button without text, so no letter covers the fill. The look is detached
// before returning because the caller's button may outlive it, and JUCE objects to a look
// destroyed while still in use.
juce::uint32 getButtonFill (juce::LookAndFeel& look, juce::TextButton& button, juce::Button::ButtonState state)
{
    button.setLookAndFeel (&look);
    button.setSize (120, 30);
    button.setState (state);
    const auto fill = support::getPixel (button, 60, 15);
    button.setLookAndFeel (nullptr);
    return fill;
}
} // namespace

TEST_F (LookAndFeels, MapTheDefaultFaceToTheEmbeddedInter)
{
    KorvexLookAndFeel main;
    const auto faceFor = [&] (int style) { return main.getTypefaceForFont (makeDefaultFont (12.0f, style)); };

    EXPECT_EQ (faceFor (juce::Font::plain), getInterSemiBoldTypeface());
    EXPECT_EQ (faceFor (juce::Font::italic), getInterItalicTypeface());
    // Bold wins where bold and italic are both asked for.
    EXPECT_EQ (faceFor (juce::Font::bold | juce::Font::italic), getInterBoldTypeface());
    EXPECT_EQ (DialogComponentsLookAndFeel().getTypefaceForFont (makeDefaultFont (12.0f)), getInterRegularTypeface());
    EXPECT_EQ (makeModuleFont().withHeight (40.0f).getTypefacePtr(), getInterBoldTypeface());

    const auto widthIn = [] (const juce::Typeface::Ptr& face) { return getTextWidth (makeFont (face), "Quillon"); };
    // Growing widths show that the faces really differ; one fallback font in all three places
    // would give equal widths.
    EXPECT_LT (widthIn (getInterRegularTypeface()), widthIn (getInterSemiBoldTypeface()));
    EXPECT_LT (widthIn (getInterSemiBoldTypeface()), widthIn (getInterBoldTypeface()));
    EXPECT_NEAR (getTextWidth (makeSegmentFont (18.0f), "0123456789"), 82.0f, 4.0f);
}

TEST_F (LookAndFeels, SizeComboBoxFontsByHeightAndLeaveOtherFacesToTheSystem)
{
    KorvexLookAndFeel main;
    DialogComponentsLookAndFeel dialogs;

    // At 30 high both looks agree, while at 20 the dialogs use the larger font.
    for (const auto& [height, mainFont, dialogFont] : { std::tuple { 30, 16.0f, 16.0f }, { 20, 12.4f, 14.1f } })
    {
        juce::ComboBox box;
        box.setSize (100, height);
        EXPECT_FLOAT_EQ (main.getComboBoxFont (box).getHeight(), mainFont) << height;
        EXPECT_FLOAT_EQ (dialogs.getComboBoxFont (box).getHeight(), dialogFont) << height;
    }

    auto lowerCase = makeDefaultFont (12.0f);
    lowerCase.setTypefaceName ("inter");
    const auto face = main.getTypefaceForFont (lowerCase);

    for (const auto& inter :
         { getInterRegularTypeface(), getInterSemiBoldTypeface(), getInterBoldTypeface(), getInterItalicTypeface() })
        EXPECT_NE (face, inter) << "The name is matched in its own case only";

    EXPECT_EQ (getInterBoldTypeface(), getInterBoldTypeface());

    // The casts give both entries one type, which the braced list needs to compile.
    for (juce::LookAndFeel* look : { (juce::LookAndFeel*) &main, (juce::LookAndFeel*) &dialogs })
    {
        EXPECT_EQ (look->findColour (juce::TextEditor::focusedOutlineColourId), juce::Colour (0xff717178));
        EXPECT_EQ (look->findColour (juce::ComboBox::focusedOutlineColourId), juce::Colour (0xff717178));
        EXPECT_EQ (look->findColour (juce::PopupMenu::highlightedBackgroundColourId), juce::Colour (0xe0333333));
    }
}

TEST_F (LookAndFeels, SizeAButtonsFontByItsProperties)
{
    struct Case
    {
        const char* property;
        juce::var value;
        int buttonHeight;
        float fontHeight;
        bool isBold;
    };

    // The special font accepts the text "true" as well as the boolean, and its height depends on
    // the button: 9.3 at 20, 14 at 40. A proportion counts only as a floating-point value: 1.0
    // gives 60 at a height of 100, while the integer 1 leaves the usual 14.
    for (const auto& c :
         { Case { "Unrelated", 1, 40, 14.0f, false }, Case { "TextButtonSpecialFont", "true", 20, 9.3f, true },
           Case { "TextButtonSpecialFont", true, 40, 14.0f, true },
           Case { "TextButtonFontProportion", 1.0, 100, 60.0f, false },
           Case { "TextButtonFontProportion", 1, 100, 14.0f, false } })
    {
        juce::TextButton button;
        button.getProperties().set (c.property, c.value);
        const auto font = button.getLookAndFeel().getTextButtonFont (button, c.buttonHeight);

        EXPECT_NEAR (font.getHeight(), c.fontHeight, 0.001f) << c.property;
        EXPECT_EQ (font.isBold(), c.isBold) << c.property;
    }
}

TEST_F (LookAndFeels, FillButtonsByTheirState)
{
    using juce::Button;

    juce::TextButton button;
    DialogComponentsLookAndFeel dialog;
    EXPECT_EQ (getButtonFill (dialog, button, Button::buttonNormal), 0xffffffff);
    EXPECT_EQ (getButtonFill (dialog, button, Button::buttonOver), 0xff272727);
    EXPECT_EQ (getButtonFill (dialog, button, Button::buttonDown), 0xffcbcbcb);

    // Inversion swaps the fills of the normal and the hovered state.
    dialog.invertButtonColours = true;
    EXPECT_EQ (getButtonFill (dialog, button, Button::buttonNormal), 0xff272727);
    EXPECT_EQ (getButtonFill (dialog, button, Button::buttonOver), 0xffffffff);

    KorvexLookAndFeel main;
    EXPECT_NE (getButtonFill (main, button, Button::buttonDown), 0xff000000);
    // With this property a pressed button is plain black; without it the overlay changes the fill.
    button.getProperties().set (DrawingProperty::disableMouseOverlay, "true");
    EXPECT_EQ (getButtonFill (main, button, Button::buttonDown), 0xff000000);
    EXPECT_EQ (getDarkAccentColour().getARGB(), 0xff5a3513);
}

TEST_F (LookAndFeels, InvertedButtonsLastOnlyWhileSomeoneHoldsThem)
{
    {
        // The flag lives on an object that exists only while someone holds it. Meanwhile
        // getShared() returns that same object, and getSharedInstance() a different one. After the
        // block a new object starts with the flag off.
        const auto holder = DialogComponentsLookAndFeel::getShared();
        holder->invertButtonColours = true;

        EXPECT_TRUE (DialogComponentsLookAndFeel::getShared()->invertButtonColours);
        EXPECT_FALSE (DialogComponentsLookAndFeel::getSharedInstance()->invertButtonColours);
    }

    EXPECT_FALSE (DialogComponentsLookAndFeel::getShared()->invertButtonColours);
}

TEST_F (LookAndFeels, AFadersBarGrowsFromItsLowEnd)
{
    for (const bool isVertical : { true, false })
    {
        juce::Slider fader (isVertical ? juce::Slider::LinearVertical : juce::Slider::LinearHorizontal,
                            juce::Slider::NoTextBox);
        fader.setColour (juce::Slider::trackColourId, juce::Colours::red);
        fader.setSize (isVertical ? 40 : 300, isVertical ? 300 : 40);
        // A slider runs from 0 to 10 by default, so 5 fills half of the 300 pixels. The samples
        // lie 30 pixels from either end: the low one, at the bottom or left, falls in the bar, the
        // other outside it.
        fader.setValue (5.0);

        EXPECT_EQ (support::getPixel (fader, isVertical ? 20 : 30, isVertical ? 270 : 20), 0xffff0000);
        EXPECT_EQ (support::getPixel (fader, isVertical ? 20 : 270, isVertical ? 30 : 20), 0xff3c3c3c);
    }
}
