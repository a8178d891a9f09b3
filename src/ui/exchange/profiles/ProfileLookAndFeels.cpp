/*
 * Draws the buttons and text fields of the profile pages, with pill shapes for buttons and rounded
 * boxes for fields. Colours come from the component or from the defaults set in the constructors,
 * and the drawing methods then adjust them for focus, hover, press and disabled states. Properties
 * set on a button can shrink its font or put a second pill behind its text. Corners and outlines
 * of fields follow the scale of the host around them, while pills follow their own height.
 */
#include "ui/exchange/profiles/ProfileLookAndFeels.h"

#include "ui/look/Drawing.h"
#include "ui/look/DrawingProperties.h"
#include "ui/look/Fonts.h"
#include "ui/look/styles/TraceLumenLookAndFeel.h"
#include "ui/widgets/view/AutoScaling.h"
#include "ui/widgets/view/EditorRoot.h"

namespace
{
constexpr float pillCornerProportion = 0.45f;
constexpr float fontProportion = 0.6f;
constexpr float fieldCornerSize = 9.0f;

constexpr float focusedSaturation = 1.3f, unfocusedSaturation = 0.9f;
constexpr float downAlphaGain = 3.5f, highlightedAlphaGain = 2.0f;
constexpr float followHighlightedAlpha = 0.85f;

constexpr float plateWidthProportion = 0.9f, plateHeightProportion = 0.8f;
constexpr float plateAlpha = 0.8f, activePlateAlpha = 0.45f;

// A button without the property gets 1, which leaves its sizes unchanged.
float getFontProportion (const juce::Button& button)
{
    return DrawingProperty::getFloat (button, DrawingProperty::textButtonFontProportion).value_or (1.0f);
}

float getScaleAround (juce::Component& component)
{
    // A component outside any scaling host is drawn at scale 1.
    const auto* scaled = findHost<AutoScalingHelper> (&component);
    return scaled != nullptr ? (float) scaled->getScale() : 1.0f;
}
} // namespace

void fillProfilePill (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    g.setColour (colour);
    // Just under half the height, so the ends are nearly semicircles: a height of 40 gives a
    // radius of 18.
    g.fillRoundedRectangle (area, area.getHeight() * pillCornerProportion);
}

TraceLumenUserProfileLookAndFeel::TraceLumenUserProfileLookAndFeel()
{
    setColour (juce::TextButton::buttonColourId, juce::Colour (0x0bffffff));
    setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    // The colour is read once here, so a later change in the other look and feel doesn't reach
    // this one.
    setColour (juce::ScrollBar::thumbColourId,
               Halden::Singleton<TraceLumenLookAndFeel>::getInstance()->findColour (juce::ScrollBar::thumbColourId));
}

void TraceLumenUserProfileLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                             const juce::Colour& colour, bool isHighlighted,
                                                             bool isDown)
{
    const auto area = button.getLocalBounds().toFloat();
    // Saturation shows focus on coloured buttons only. White or grey has none to multiply and
    // looks the same either way.
    const float saturation = button.hasKeyboardFocus (true) ? focusedSaturation : unfocusedSaturation;
    const float alphaGain = isDown ? downAlphaGain : (isHighlighted ? highlightedAlphaGain : 1.0f);
    const auto base = Drawing::fadedIfDisabled (colour.withMultipliedSaturation (saturation), button);

    // The gain makes a faint fill stronger: an alpha of 11 becomes 22 on hover and about 39 when
    // pressed. A fill that is already opaque stays so.
    fillProfilePill (g, area, base.withMultipliedAlpha (alphaGain));

    // The colour must be stored as a 64-bit integer. A missing property or one of another type,
    // even a plain int, draws no plate.
    if (const auto& plateColour = button.getProperties()[fillTextBackgroundColour]; plateColour.isInt64())
    {
        // At 100 by 40 with a font proportion of 1 the plate is 90 by 32. A smaller font lowers
        // the plate along with the text.
        const auto plate =
            area.withSizeKeepingCentre (area.getWidth() * plateWidthProportion,
                                        area.getHeight() * plateHeightProportion * getFontProportion (button));
        const float alpha = isHighlighted || isDown ? activePlateAlpha : plateAlpha;

        // The cast keeps the low 32 bits as the colour, and withAlpha replaces whatever alpha was
        // stored. The plate turns more transparent on hover or press, which lets the stronger fill
        // show through.
        fillProfilePill (g, plate, juce::Colour ((juce::uint32) (juce::int64) plateColour).withAlpha (alpha));
    }
}

juce::Font TraceLumenUserProfileLookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    return makeFont (getInterRegularTypeface(), (float) buttonHeight * fontProportion * getFontProportion (button));
}

void TraceLumenUserProfileLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height,
                                                                 juce::TextEditor& editor)
{
    Drawing::fillRounded (g, { width, height }, editor.findColour (juce::TextEditor::backgroundColourId),
                          fieldCornerSize * getScaleAround (editor));
}

void TraceLumenUserProfileLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height,
                                                              juce::TextEditor& editor)
{
    if (! editor.isEnabled())
        return;

    const float scale = getScaleAround (editor);
    // A read-only field can hold the focus, for copying text, but keeps its ordinary outline.
    const bool isBeingEdited = editor.hasKeyboardFocus (true) && ! editor.isReadOnly();

    g.setColour (editor.findColour (isBeingEdited ? juce::TextEditor::focusedOutlineColourId
                                                  : juce::TextEditor::outlineColourId));
    // A stroke lies half on each side of its path, so the inset of half its thickness keeps it
    // inside the field. At scale 2 the line is 2 pixels thick, inset by 1, with corners of 18.
    g.drawRoundedRectangle (juce::Rectangle (width, height).toFloat().reduced (scale / 2), fieldCornerSize * scale,
                            scale);
}

TraceLumenUserProfileFollowBtnLookAndFeel::TraceLumenUserProfileFollowBtnLookAndFeel()
{
    // The "on" colours apply while the button's toggle state is set, which turns a white pill with
    // dark text into a dark one with white text.
    setColour (juce::TextButton::buttonColourId, juce::Colours::white);
    setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff222222));
    setColour (juce::TextButton::textColourOffId, juce::Colour (0xff272727));
    setColour (juce::TextButton::textColourOnId, juce::Colours::white);
}

void TraceLumenUserProfileFollowBtnLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                                      const juce::Colour& colour, bool isHighlighted,
                                                                      bool)
{
    // Hover counts only on an enabled button, because a disabled one takes the disabled alpha
    // instead. The pressed state is ignored.
    const float enabledAlpha = isHighlighted ? followHighlightedAlpha : 1.0f;

    fillProfilePill (g, button.getLocalBounds().toFloat(),
                     colour.withMultipliedAlpha (button.isEnabled() ? enabledAlpha : Drawing::disabledAlpha));
}
