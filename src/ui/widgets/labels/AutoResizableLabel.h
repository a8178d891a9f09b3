#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** A label whose font height is a fixed proportion of its own height: at first, all of it. Its border may follow its
    height too. */
class AutoResizableLabel : public juce::Label
{
public:
    explicit AutoResizableLabel (const juce::String& name = {}, const juce::String& text = {}) : Label (name, text) {}

    void setFontScaled (const juce::Font& font, float scale)
    {
        fontScale = scale;
        setFont (font.withHeight ((float) getHeight() * fontScale));
    }

    /** Sets the border for the label's height now, and keeps it in that proportion to the height from then on, so
        that a label which its view scales keeps the same room for its text. */
    void setBorderScaled (juce::BorderSize<int> border)
    {
        const auto height = (float) std::max (1, getHeight());
        borderProportions =
            juce::BorderSize<float> ((float) border.getTop() / height, (float) border.getLeft() / height,
                                     (float) border.getBottom() / height, (float) border.getRight() / height);
        setBorderSize (border);
    }

    void resized() override
    {
        setFontScaled (getFont(), fontScale);

        if (borderProportions)
        {
            const auto height = (float) getHeight();
            const auto scaled = [height] (float proportion) { return juce::roundToInt (proportion * height); };
            setBorderSize ({ scaled (borderProportions->getTop()), scaled (borderProportions->getLeft()),
                             scaled (borderProportions->getBottom()), scaled (borderProportions->getRight()) });
        }

        Label::resized();
    }

private:
    float fontScale = 1.0f;
    std::optional<juce::BorderSize<float>> borderProportions;
};
