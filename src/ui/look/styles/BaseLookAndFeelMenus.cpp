/*
 * Draws popup menus and tooltips, with colours looked up in the look and feel itself, since no
 * component is passed in. A menu item is laid out by cutting pieces off one rectangle: the icon
 * column on the left, then the submenu arrow on the right. The order of these cuts matters,
 * because text and shortcut share what is left.
 */
#include "ui/look/Drawing.h"
#include "ui/look/styles/BaseLookAndFeel.h"

namespace
{
constexpr float menuFontHeight = 14.0f;
constexpr int minComboItemHeight = 20;
constexpr int menuSideMargin = 5;
constexpr int menuTextRightMargin = 3;
// Limits the font in low items: 13 pixels of content allow a font height of 10.
constexpr float itemHeightPerFontHeight = 1.3f;
constexpr float separatorAlpha = 0.3f;

constexpr float shortcutHeightProportion = 0.75f;
constexpr float shortcutHorizontalScale = 0.95f;
constexpr float shortcutAlpha = 0.7f;

constexpr float tooltipFontHeight = 13.0f;
constexpr float maxTooltipWidth = 400.0f;

void drawSeparator (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour textColour)
{
    g.setColour (textColour.withAlpha (separatorAlpha));
    // Leaves a line one pixel high at the middle of the item, however tall the item is.
    g.fillRect (area.reduced (menuSideMargin, 0).withY (area.getCentreY()).withHeight (1));
}

/** Draws at the right end of the area, and removes the room that it takes. */
void drawSubMenuArrow (juce::Graphics& g, juce::Rectangle<int>& area, float fontAscent)
{
    const float height = 0.6f * fontAscent;
    // The strip is as wide as the arrow is high, and the arrow fills 0.6 of it. An ascent of 10
    // gives a height of 6 and a width of 3.6, which leaves a small gap on the right.
    const auto x = (float) area.removeFromRight ((int) height).getX();
    const auto y = (float) area.getCentreY();

    g.strokePath (Drawing::makeChevron ({ x, y - height / 2 }, { x + 0.6f * height, y }, { x, y + height / 2 }),
                  juce::PathStrokeType (2.0f));
}
} // namespace

juce::Font BaseLookAndFeel::getPopupMenuFont()
{
    return makeDefaultFont (menuFontHeight);
}

void BaseLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto colour = findColour (juce::PopupMenu::backgroundColourId);

    // An opaque menu has been filled with white, which rounded corners would let through.
    if (colour.isOpaque() || ! juce::Desktop::canUseSemiTransparentWindows())
        g.fillAll (colour.withAlpha (1.0f));
    else
        Drawing::fillRounded (g, { width, height }, colour);
}

juce::PopupMenu::Options BaseLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // Items are as tall as the box, which in a small window is too little to read.
    const auto options = LookAndFeel_V4::getOptionsForComboBoxPopupMenu (box, label);
    // A box 16 high gets items of 20, and one 30 high keeps 30.
    return options.withStandardItemHeight (std::max (minComboItemHeight, options.getStandardItemHeight()));
}

void BaseLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                         bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                         const juce::String& text, const juce::String& shortcutKeyText,
                                         const juce::Drawable* icon, const juce::Colour* textColour)
{
    using juce::PopupMenu;

    if (isSeparator)
    {
        drawSeparator (g, area, findColour (PopupMenu::textColourId));
        return;
    }

    // An inactive item is never lit, even under the mouse.
    const bool isLit = isHighlighted && isActive;
    const float alpha = isActive ? 1.0f : Drawing::disabledAlpha;
    const auto usualColour = findColour (isLit ? PopupMenu::highlightedTextColourId : PopupMenu::textColourId);
    // The alpha is multiplied in, so a translucent colour stays translucent and fades further when
    // the item is inactive.
    const auto colour = (textColour != nullptr ? *textColour : usualColour).withMultipliedAlpha (alpha);

    // Keeps a pixel free on each side, so that the highlights of neighbouring items do not touch.
    auto content = area.reduced (1);

    if (isLit)
        Drawing::fillRounded (g, content, findColour (PopupMenu::highlightedBackgroundColourId));

    // The full margin of 5 needs an item at least 100 wide; one 60 wide gets 3.
    content.reduce (std::min (menuSideMargin, area.getWidth() / 20), 0);

    const auto menuFont = getPopupMenuFont();
    const float maxFontHeight = (float) content.getHeight() / itemHeightPerFontHeight;
    // An item 22 high has 20 pixels of content, which would allow about 15, so the font stays at
    // 14. One 15 high has 13 and gets 10.
    const auto font = menuFont.withHeight (std::min (menuFont.getHeight(), maxFontHeight));
    g.setColour (colour);
    g.setFont (font);

    // This column is cut off even without an icon or a tick, so that ticked and unticked texts
    // line up.
    const auto iconArea = content.removeFromLeft (juce::roundToInt (maxFontHeight)).toFloat();

    if (icon != nullptr)
    {
        // Small icons keep their size and are centred, large ones shrink to fit. The alpha is
        // passed in because a drawing has colours of its own and does not take the one set above.
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                          alpha);
        // Extra room after an icon, so the text of such an item starts further right than in items
        // without one.
        content.removeFromLeft (juce::roundToInt (maxFontHeight * 0.5f));
    }
    else if (isTicked)
    {
        // Reached only without an icon: an item that has both shows the icon and no tick.
        const auto tick = getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea.reduced (iconArea.getWidth() / 5, 0), true));
    }

    // Uses the ascent of the full-size menu font, so the arrow does not shrink along with the text
    // of low items.
    if (hasSubMenu)
        drawSubMenuArrow (g, content, menuFont.getAscent());

    content.removeFromRight (menuTextRightMargin);
    g.drawFittedText (text, content, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        // Derived from the font already fitted to the item, so the shortcut stays smaller than the
        // text: 10.5 beside 14.
        g.setFont (font.withHeight (font.getHeight() * shortcutHeightProportion)
                       .withHorizontalScale (shortcutHorizontalScale));
        // Multiplying keeps the fading of inactive items, which setting the alpha outright would
        // lose.
        g.setColour (colour.withMultipliedAlpha (shortcutAlpha));
        g.drawText (shortcutKeyText, content, juce::Justification::centredRight, true);
    }
}

void BaseLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const juce::Rectangle<int> area (width, height);
    Drawing::fillRounded (g, area, findColour (juce::TooltipWindow::backgroundColourId));
    Drawing::outlineRounded (g, area, findColour (juce::TooltipWindow::outlineColourId));

    juce::AttributedString styledText;
    styledText.setJustification (juce::Justification::centred);
    styledText.append (text, makeDefaultFont (tooltipFontHeight, juce::Font::bold),
                       findColour (juce::TooltipWindow::textColourId));

    juce::TextLayout layout;
    // Wraps the text at 400 at most and evens out the lines, so that the last one is not left with
    // a single word. The layout is made anew at each repaint.
    layout.createLayoutWithBalancedLineLengths (styledText, maxTooltipWidth);
    layout.draw (g, area.toFloat());
}
