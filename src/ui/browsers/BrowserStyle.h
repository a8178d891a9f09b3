#pragma once

#include "ui/look/Fonts.h"
#include "ui/look/images/CustomImageCache.h"
#include "ui/look/styles/KorvexLookAndFeel.h"

/** What the tables, the filter lists and the tree have in common. */
namespace BrowserStyle
{
constexpr int rowHeight = 22, headerHeight = 20;

inline juce::Font getRowFont()
{
    return makeDefaultFont (14.0f);
}

inline juce::Colour getEvenRowColour()
{
    return KorvexLookAndFeel::getPanelDarkGrey().contrasting (0.1f);
}

inline juce::Colour getOddRowColour()
{
    return KorvexLookAndFeel::getPanelDarkGrey().contrasting (0.05f);
}

/** The loaded item stands out in the accent colour. */
inline juce::Colour getItemColour (bool isHighlighted)
{
    return isHighlighted ? KorvexLookAndFeel::getAccentOrange() : juce::Colours::white;
}

/** One of the black icons, in a colour. */
inline const juce::Drawable* getIcon (const std::string& name, juce::Colour colour)
{
    return CustomImageCache::getRecolouredDrawable (name, juce::Colours::black, colour);
}

/** Makes the button nothing but an icon; a toggle button gets another for its on state. */
inline void setIcon (juce::DrawableButton& button, const juce::Drawable* icon, const juce::Drawable* onIcon = nullptr)
{
    button.setImages (icon, nullptr, nullptr, nullptr, onIcon);
    button.setEdgeIndent (0);
    button.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
}

/** The usual scroll bars cannot be seen on the panels' grey. */
inline void lightenScrollBars (juce::Viewport& viewport)
{
    for (auto* bar : { &viewport.getHorizontalScrollBar(), &viewport.getVerticalScrollBar() })
        bar->setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff5a5a5a));
}

inline int getWidthOf (const juce::String& text, const juce::Font& font)
{
    return (int) std::ceil (getTextWidth (font, text));
}
} // namespace BrowserStyle
