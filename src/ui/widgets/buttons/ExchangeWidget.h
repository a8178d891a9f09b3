#pragma once

#include "ui/widgets/buttons/TwoFrameButton.h"

#include <memory>

/** The icon buttons of the exchange views: highlighted under the mouse, and faded while disabled. */
class FilmStripLMButton : public TwoFrameButton
{
public:
    using TwoFrameButton::TwoFrameButton;

    /** Makes the highlight a rounded rectangle in place of an ellipse. */
    void setRoundedHighlight();
    void setHighlightOnHover (bool shouldHighlight) { highlightOnHover = shouldHighlight; }

    void mouseExit (const juce::MouseEvent&) override;
    void paintButton (juce::Graphics&, bool isHighlighted, bool isPressed) override;

protected:
    enum class HighlightShape
    {
        ellipse,
        roundedRectangle
    };

    void drawFrameAndHighlight (juce::Graphics&, bool isPressed, HighlightShape) const;

private:
    bool highlightOnHover = true;
    HighlightShape highlightShape = HighlightShape::ellipse;
};

/** An icon button on a dark disc, which can turn green while the button is on. */
class ExchangeWidget : public FilmStripLMButton
{
public:
    explicit ExchangeWidget (const CachedResampledImage* image, bool highlightWhenOn = false, bool inverted = false,
                             const juce::String& name = {});

    void paintButton (juce::Graphics&, bool isHighlighted, bool isPressed) override;

private:
    const bool highlightWhenOn;
};

std::shared_ptr<ExchangeWidget> makeExchangeWidget (const CachedResampledImage* image, bool highlightWhenOn,
                                                    bool inverted, const char* name);
std::unique_ptr<ExchangeWidget> makeOwnedExchangeWidget (const CachedResampledImage* image, bool highlightWhenOn,
                                                         bool inverted, const char* name);
