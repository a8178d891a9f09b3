#pragma once

#include "ui/look/Fonts.h"
#include "ui/look/styles/CommonColoursLookAndFeel.h"

/** Draws every font that asks for the default sans-serif face, or for "Inter", with the embedded Inter faces. */
class FontsLookAndFeel : public CommonColoursLookAndFeel
{
public:
    enum class DefaultFace
    {
        regular,
        semiBold
    };

    explicit FontsLookAndFeel (DefaultFace);

    juce::Typeface::Ptr getDefaultTypeface() const;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;

private:
    const bool semiBold;
};
