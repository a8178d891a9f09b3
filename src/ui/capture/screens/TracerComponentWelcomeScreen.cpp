/*
 * Fills the first page with a greeting and a button for each capture mode. What differs between
 * the buttons comes from modeButtonTable: the constructor makes them in the table's order, and
 * layoutComponents pairs button and entry by index, so the two orders must stay equal. A click
 * hands the entry's mode to the view's selectMode.
 */
#include "ui/capture/screens/TracerComponentWelcomeScreen.h"

#include "ui/look/DrawingProperties.h"
#include "ui/look/Fonts.h"
#include "ui/look/images/CustomImageCache.h"

namespace
{
struct ModeButton
{
    TraceMode mode;
    const char* text;
    const char* image;
    float textHeightProportion;
    int centreX;
};

// The centres lie 216 design pixels apart, which leaves gaps of 216 - 162 = 54 between the
// buttons.
constexpr ModeButton modeButtonTable[] {
    // The blanks break this text into two lines.
    { TraceMode::signalChain, "   Complete         Signal Chain", "Full Signal Chain Icon 2.0.png", 0.5f, 361 },
    { TraceMode::compressor, "Compressor", "Compressor Icon 2.0.png", 0.34f, 577 },
    { TraceMode::individualModel, "Individual Model", "Individual model Icon 2.0.png", 0.34f, 793 }
};

constexpr int buttonSize = 162, buttonCentreY = 315;
// Kept as they were first stored: in single precision, but for the thickness.
constexpr float borderRadiusProportion = 0.11f, fontProportion = 0.287f;
constexpr double borderThicknessProportion = 0.0187;
const juce::Colour faceColour { 0xff2b292a }, pressedFaceColour { 0xff2c2d2f }, borderColour { 0xff515151 };

constexpr int textLeft = 279, textWidth = 600;
constexpr int titleBaseline = 113, greetingBaseline = 141, promptBaseline = 187;
constexpr float promptFontHeight = 19;

std::unique_ptr<TextAndImageButton> makeButton (const ModeButton& description)
{
    auto button =
        std::make_unique<TextAndImageButton> (CustomImageCache::getImage (description.image), description.text);
    // layoutComponents gives a centre alone, so the size in design pixels has to be set here.
    button->setSize (buttonSize, buttonSize);

    button->setColour (juce::TextButton::textColourOffId, TracerStyle::textColour);
    button->setColour (juce::TextButton::textColourOnId, TracerStyle::accentColour);
    button->setColour (juce::TextButton::buttonColourId, faceColour);
    button->setColour (juce::TextButton::buttonOnColourId, pressedFaceColour);
    // TextButton has no outline colours of its own; JUCE's look and feel borrows the ComboBox ids
    // for a button's border.
    button->setColour (juce::ComboBox::outlineColourId, borderColour);
    button->setColour (juce::ComboBox::focusedOutlineColourId, TracerStyle::accentColour);

    auto& properties = button->getProperties();
    // Widening a float keeps its rounded value: 0.11f is stored as about 0.1099999994, not as
    // 0.11. The thickness is a double from the start and needs no cast.
    properties.set (DrawingProperty::textButtonUseTopProportionOnly, (double) description.textHeightProportion);
    properties.set (DrawingProperty::textButtonBorderRadiusHeightProportion, (double) borderRadiusProportion);
    properties.set (DrawingProperty::textButtonBorderThicknessHeightProportion, borderThicknessProportion);
    properties.set (DrawingProperty::textButtonFontProportion, (double) fontProportion);
    properties.set (DrawingProperty::textButtonSpecialFont, true);
    return button;
}
} // namespace

TracerComponentWelcomeScreen::TracerComponentWelcomeScreen (TracerComponent& owner)
    : TracerScreen (owner, "TracerComponentWelcomeScreen", 0)
{
    for (const auto& description : modeButtonTable)
    {
        auto& button = *modeButtons.emplace_back (makeButton (description));
        // The mode is copied into the closure, so a click does not depend on the loop's variable.
        button.onClick = [this, mode = description.mode] { view.selectMode (mode); };
        addAndMakeVisible (button);
    }

    setPageSize();
}

void TracerComponentWelcomeScreen::layoutComponents()
{
    // Relies on the constructor having added exactly one button for each table entry.
    for (std::size_t index = 0; index < modeButtons.size(); ++index)
        getResizeHelper().setScaledBounds (*modeButtons[index], modeButtonTable[index].centreX, buttonCentreY);
}

void TracerComponentWelcomeScreen::paintTexts (juce::Graphics& g)
{
    // The typeface getter is handed on as a function pointer and called in drawTextBlock, where
    // the font is made at the current scale. All three texts share one box and differ in font,
    // height and baseline.
    const auto drawCentred = [&] (auto getTypeface, float height, int baseline, const juce::String& text) {
        drawTextBlock (g, { getTypeface, height, textLeft, baseline, textWidth, juce::Justification::centred }, text);
    };

    drawCentred (getInterBoldTypeface, TracerStyle::titleFontHeight, titleBaseline, "Welcome");
    drawCentred (getInterRegularTypeface, TracerStyle::bodyFontHeight, greetingBaseline,
                 "Welcome to the Korvex Tracer.\nThis setup will walk you through each step of the Tracing process.");
    drawCentred (getInterBoldTypeface, promptFontHeight, promptBaseline, "Select your signal chain type:");
}
