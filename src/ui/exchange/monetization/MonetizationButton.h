#pragma once

#include "ui/exchange/LumenMainComponent.h"
#include "ui/look/images/CachedResampledImage.h"

/** The green pill of the profile page that leads to the offer. */
class MonetizationButton final : public juce::Button
{
public:
    /** The icon is not owned, and may be null. */
    MonetizationButton (LumenMainComponent&, const juce::String& text, const juce::String& tooltip,
                        const CachedResampledImage* icon);

    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;
    void resized() override;

private:
    LumenMainComponent& window;
    juce::Label label;
    const CachedResampledImage* const icon;
};
