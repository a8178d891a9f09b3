#include "ui/widgets/buttons/ExchangeWidget.h"

#include "ui/look/Drawing.h"
#include "ui/look/ExchangeColours.h"

namespace
{
constexpr float hoverAlpha = 0.24f;
constexpr float pressedAlpha = 0.4f;
constexpr float highlightInset = 2.0f;
constexpr int sizePerCornerRadius = 6;

constexpr juce::uint32 discColour = 0xff333333;
constexpr float discInset = 0.8f;
} // namespace

void FilmStripLMButton::setRoundedHighlight()
{
    highlightShape = HighlightShape::roundedRectangle;
    repaint();
}

void FilmStripLMButton::mouseExit (const juce::MouseEvent& event)
{
    TwoFrameButton::mouseExit (event);
    repaint();
}

void FilmStripLMButton::paintButton (juce::Graphics& g, bool, bool isPressed)
{
    drawFrameAndHighlight (g, isPressed, highlightShape);
}

void FilmStripLMButton::drawFrameAndHighlight (juce::Graphics& g, bool isPressed, HighlightShape shape) const
{
    g.setOpacity (isEnabled() ? 1.0f : Drawing::disabledAlpha);
    drawFrame (g, isPressed);

    if (! highlightOnHover || ! isMouseOver())
        return;

    const auto bounds = getLocalBounds().toFloat();
    g.setColour (
        Drawing::fadedIfDisabled (juce::Colours::white.withAlpha (isPressed ? pressedAlpha : hoverAlpha), *this));

    if (shape == HighlightShape::ellipse)
        g.fillEllipse (bounds.reduced (highlightInset));
    else
        g.fillRoundedRectangle (bounds, (float) (std::min (getWidth(), getHeight()) / sizePerCornerRadius));
}

ExchangeWidget::ExchangeWidget (const CachedResampledImage* image, bool shouldHighlightWhenOn, bool isInverted,
                                const juce::String& name)
    : FilmStripLMButton (image, isInverted, name),
      highlightWhenOn (shouldHighlightWhenOn)
{
}

void ExchangeWidget::paintButton (juce::Graphics& g, bool, bool isPressed)
{
    const bool isLit = highlightWhenOn && getToggleState() && isEnabled();
    g.setColour (Drawing::fadedIfDisabled (isLit ? getLumenLabelHoverColour() : juce::Colour (discColour), *this));
    g.fillEllipse (getLocalBounds().toFloat().reduced (discInset));

    drawFrameAndHighlight (g, isPressed, HighlightShape::ellipse);
}

std::shared_ptr<ExchangeWidget> makeExchangeWidget (const CachedResampledImage* image, bool highlightWhenOn,
                                                    bool inverted, const char* name)
{
    return std::make_shared<ExchangeWidget> (image, highlightWhenOn, inverted, name);
}

std::unique_ptr<ExchangeWidget> makeOwnedExchangeWidget (const CachedResampledImage* image, bool highlightWhenOn,
                                                         bool inverted, const char* name)
{
    return std::make_unique<ExchangeWidget> (image, highlightWhenOn, inverted, name);
}
