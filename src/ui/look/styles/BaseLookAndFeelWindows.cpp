#include "ui/look/Drawing.h"
#include "ui/look/styles/BaseLookAndFeel.h"
#include "ui/look/styles/BaseLookAndFeelDocumentWindowButton.h"

namespace
{
constexpr int alertMargin = 25;
constexpr int alertButtonDrop = 40;
constexpr int alertButtonHeight = 35;
constexpr int alertTextTop = 30;
constexpr int alertTextBottomMargin = 20;
constexpr float alertTitleHeight = 17.0f;
constexpr float alertMessageHeight = 16.0f;
constexpr float alertCaptionHeight = 14.0f;

constexpr float windowCornerRadius = 10.0f;
constexpr float windowTitleHeight = 18.0f;
constexpr int closeButtonMargin = 3;
constexpr int titleIconMargin = 2;

/** Lines in a unit square. */
juce::Path makeGlyph (std::initializer_list<juce::Line<float>> lines)
{
    constexpr float thickness = 0.15f;
    juce::Path glyph;

    for (const auto& line : lines)
        glyph.addLineSegment (line, thickness);

    return glyph;
}

/** Two overlapping frames. */
juce::Path makeRestoreGlyph()
{
    juce::Path frames;
    frames.startNewSubPath (45.0f, 100.0f);
    frames.lineTo (0.0f, 100.0f);
    frames.lineTo (0.0f, 0.0f);
    frames.lineTo (100.0f, 0.0f);
    frames.lineTo (100.0f, 45.0f);
    frames.addRectangle (45.0f, 45.0f, 100.0f, 100.0f);

    juce::Path glyph;
    juce::PathStrokeType (30.0f).createStrokedPath (glyph, frames);
    return glyph;
}
} // namespace

juce::AlertWindow* BaseLookAndFeel::createAlertWindow (const juce::String& title, const juce::String& message,
                                                       const juce::String& button1, const juce::String& button2,
                                                       const juce::String& button3, juce::MessageBoxIconType iconType,
                                                       int numButtons, juce::Component* associatedComponent)
{
    auto* window = LookAndFeel_V2::createAlertWindow (title, message, button1, button2, button3, iconType, numButtons,
                                                      associatedComponent);

    // This comes first, because a change of look and feel lays the window out afresh.
    if (&window->getLookAndFeel() != this)
        window->setLookAndFeel (this);

    window->setBounds (window->getBounds().expanded (alertMargin));

    for (auto* child : window->getChildren())
        if (dynamic_cast<juce::TextButton*> (child) != nullptr)
            child->setBounds (child->getBounds().translated (alertMargin, alertButtonDrop));

    return window;
}

void BaseLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>&,
                                    juce::TextLayout& textLayout)
{
    Drawing::drawPopupFrame (g, alert);

    textLayout.recalculateSize();

    const auto inside = alert.getLocalBounds().reduced (1);
    const juce::Rectangle<int> textArea (inside.getCentreX() - (int) (textLayout.getWidth() * 0.5f), alertTextTop,
                                         (int) textLayout.getWidth(),
                                         inside.getHeight() - getAlertWindowButtonHeight() - alertTextBottomMargin);
    textLayout.draw (g, textArea.toFloat());
}

int BaseLookAndFeel::getAlertWindowButtonHeight()
{
    return alertButtonHeight;
}

juce::Font BaseLookAndFeel::getAlertWindowTitleFont()
{
    return makeDefaultFont (alertTitleHeight, juce::Font::bold);
}

juce::Font BaseLookAndFeel::getAlertWindowMessageFont()
{
    return makeFont (getInterRegularTypeface(), alertMessageHeight);
}

juce::Font BaseLookAndFeel::getAlertWindowFont()
{
    return makeFont (getInterRegularTypeface(), alertCaptionHeight);
}

void BaseLookAndFeel::drawResizableWindowBorder (juce::Graphics& g, int, int, const juce::BorderSize<int>& border,
                                                 juce::ResizableWindow& window)
{
    if (border.isEmpty())
        return;

    juce::Path shape;
    shape.addRoundedRectangle (window.getLocalBounds(), windowCornerRadius);
    g.reduceClipRegion (shape);
    g.fillAll (getSchemeColour (ColourScheme::menuBackground));
    Drawing::outlineRounded (g, window.getLocalBounds(), getSchemeColour (ColourScheme::outline), windowCornerRadius);
}

void BaseLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int width,
                                                  int height, int, int, const juce::Image* icon, bool)
{
    g.fillAll (getSchemeColour (ColourScheme::menuBackground));
    g.setColour (juce::Colours::white);
    g.setFont (makeDefaultFont (windowTitleHeight, juce::Font::bold));

    if (auto* closeButton = window.getCloseButton())
        closeButton->setBounds (width - height - closeButtonMargin, closeButtonMargin, height, height);

    const int textX = icon != nullptr ? height + 2 * titleIconMargin : 0;

    if (width - textX - height - 2 * closeButtonMargin > 0)
        g.drawText (window.getName(), textX, 0, width, height, juce::Justification::centred, true);

    if (icon != nullptr)
        g.drawImage (*icon, juce::Rectangle<int> (height, height).reduced (titleIconMargin).toFloat(),
                     juce::RectanglePlacement::centred);
}

juce::Button* BaseLookAndFeel::createDocumentWindowButton (int buttonType)
{
    const auto makeButton = [this] (const char* name, const juce::Path& normalShape, const juce::Path& toggledShape)
    {
        return new BaseLookAndFeelDocumentWindowButton (
            name, juce::Colours::white, getSchemeColour (ColourScheme::highlightedFill),
            getSchemeColour (ColourScheme::menuBackground), normalShape, toggledShape);
    };

    const auto cross = makeGlyph ({ { 0.0f, 0.0f, 1.0f, 1.0f }, { 1.0f, 0.0f, 0.0f, 1.0f } });
    const auto minus = makeGlyph ({ { 0.0f, 0.5f, 1.0f, 0.5f } });
    const auto plus = makeGlyph ({ { 0.5f, 0.0f, 0.5f, 1.0f }, { 0.0f, 0.5f, 1.0f, 0.5f } });

    switch (buttonType)
    {
        case juce::DocumentWindow::closeButton: return makeButton ("close", cross, cross);
        case juce::DocumentWindow::minimiseButton: return makeButton ("minimise", minus, minus);
        case juce::DocumentWindow::maximiseButton: return makeButton ("maximise", plus, makeRestoreGlyph());
        default: return nullptr;
    }
}
