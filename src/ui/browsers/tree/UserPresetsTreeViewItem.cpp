/*
 * Paints a folder's bar and turns clicks on it into opening, closing and calls to the listener.
 * Sizes are proportions of the item's width and height, so the drawing follows the tree's item
 * height. Painting and hit testing share getOptionsMarkArea(), which keeps the clickable area on
 * the drawn mark.
 */
#include "ui/browsers/tree/UserPresetsTreeViewItem.h"

#include "halden/juce_ext/Conversions.h"
#include "korvex/product/keys/PresetBrowserUtils.h"
#include "ui/browsers/BrowserStyle.h"

using Halden::juce_ext::toJuceString;

namespace
{
// Proportions of the item's height.
constexpr float barTop = 0.095f, barHeight = 0.81f, iconTop = 0.26f, iconSize = 0.48f, fontHeight = 0.35f;
constexpr float markFromRight = 0.5f, markTop = 0.27f, markSize = 0.46f;

constexpr float gapProportion = 0.01f, iconShrink = 1.1f, dotProportion = 0.2f;
const juce::Colour emptyFolderColour (0x66ffffff);

// Measured from the bar's right end, not the item's. At 1050 by 40 the margin is 23.3, so the mark
// starts at 1050 - 23.3 - 20 = 1006.7 and is 18.4 wide.
juce::Rectangle<float> getOptionsMarkArea (int width, int height)
{
    const auto w = (float) width, h = (float) height;
    return { w - w * UserPresetsTreeViewItem::sideMargin - markFromRight * h, markTop * h, markSize * h, markSize * h };
}

void paintOptionsMark (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto dot =
        juce::Rectangle<float>().withSize (dotProportion * area.getHeight(), dotProportion * area.getHeight());
    // Puts the outer dots flush with the area's ends: 18.4 high gives dots of 3.68 and centres
    // 7.36 apart.
    const auto spacing = (area.getHeight() - dot.getHeight()) / 2;
    g.setColour (juce::Colours::white);

    for (const auto offset : { -spacing, 0.0f, spacing })
        g.fillEllipse (dot.withCentre (area.getCentre().translated (0.0f, offset)));
}
} // namespace

UserPresetsTreeViewItem::UserPresetsTreeViewItem (BrowserItem folderItem, bool isFolderEmpty, const int& itemHeight,
                                                  Listener& listenerToUse)
    : item (std::move (folderItem)),
      isEmpty (isFolderEmpty),
      height (itemHeight),
      listener (listenerToUse)
{
}

juce::String UserPresetsTreeViewItem::getUniqueName() const
{
    return PresetBrowserUtils::bankItemPrefix + toJuceString (item.folder);
}

void UserPresetsTreeViewItem::setHighlighted (bool shouldBeHighlighted)
{
    if (std::exchange (isHighlighted, shouldBeHighlighted) != shouldBeHighlighted)
        repaintItem();
}

void UserPresetsTreeViewItem::itemClicked (const juce::MouseEvent& event)
{
    const auto onOptionsMark =
        getOptionsMarkArea (getItemPosition (false).getWidth(), height).contains (event.position);

    // The mark and the pop-up click leave the folder as it is. Otherwise it is toggled before the
    // listener is called, which then finds the new state.
    if (! onOptionsMark && ! event.mods.isPopupMenu())
        setOpen (! isOpen());

    listener.treeItemClicked (item, event, onOptionsMark);
}

void UserPresetsTreeViewItem::paintItem (juce::Graphics& g, int itemWidth, int itemHeight)
{
    const auto w = (float) itemWidth, h = (float) itemHeight;
    const auto margin = sideMargin * w, gap = std::floor (gapProportion * w);
    const juce::Rectangle<float> bar (margin, barTop * h, w - 2 * margin, barHeight * h);

    g.setColour (getBarColour());
    g.fillRoundedRectangle (bar, cornerSize);

    // Squares off the lower corners and reaches down to the item's edge, so that the bar joins the
    // table below. An empty folder has no rows to join and stays rounded.
    if (isOpen() && ! isEmpty)
        g.fillRect (bar.withTop (h / 2).withBottom (h));

    // Set before the icon is painted, because a silhouette is filled with the current colour.
    // Being empty takes precedence over the highlight.
    g.setColour (isEmpty ? emptyFolderColour : BrowserStyle::getItemColour (isHighlighted));

    const auto iconSide = (int) (iconSize * h / iconShrink);
    paintIcon (g, { (int) (margin + gap), (int) (iconTop * h), iconSide, iconSide });

    // The name ends where the options mark begins, which it would otherwise run under.
    const auto mark = getOptionsMarkArea (itemWidth, itemHeight);
    // Uses the icon's size before shrinking: at 1050 by 40 the icon is 17 wide, but the text
    // allows 19.2 for it and starts at 62.
    const auto textX = (int) (margin + gap + iconSize * h + gap);
    g.setFont (makeFont (getInterBoldTypeface(), fontHeight * h));
    g.drawFittedText (toJuceString (item.folder), textX, 0, juce::roundToInt (mark.getX()) - textX, itemHeight,
                      juce::Justification::centredLeft, 1);

    paintOptionsMark (g, mark);
}

void UserPresetsTreeViewItem::paintIcon (juce::Graphics& g, juce::Rectangle<int> area) const
{
    const auto* icon = CustomImageCache::getImage (isOpen() ? "IconFolderOpen.png" : "IconFolder.png");

    // The last argument has the image's alpha channel filled with the current colour, in place of
    // the image's own colours.
    if (const auto isSilhouette = isEmpty || isHighlighted)
        g.drawImage (icon->getImage(), area.toFloat(), juce::RectanglePlacement::centred, isSilhouette);
    else
        icon->drawWhole (g, area);
}
