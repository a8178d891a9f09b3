#include "ui/browsers/search/MyTreeViewItem.h"

#include "halden/juce_ext/Conversions.h"
#include "korvex/presets/search/SearchText.h"
#include "ui/browsers/search/MyTreeView.h"
#include "ui/browsers/search/SearchLook.h"
#include "ui/look/Fonts.h"

using Halden::juce_ext::toJuceString;

namespace
{
constexpr double rowHeight = 24.0, headerHeight = rowHeight * 1.1;
constexpr float textIndent = 5.0f, rowFontHeight = 56.0f / 3, selectedBrightness = 0.4f, boldUnderlineThickness = 1.4f;
constexpr auto gapBeforeLabel = "  ";

// Proportions of the item's height.
constexpr float cornerSize = 0.22f, headerFontHeight = 15.0f / 22, underlineY = 0.91f;

/** Appends the text with the first occurrence of the query in the accent colour. */
void appendMarked (juce::AttributedString& line, std::string_view text, const std::string& query,
                   const juce::Font& font, juce::Colour colour)
{
    const auto [start, end] = findInSearchCase (text, query).value_or (std::pair { text.size(), text.size() });

    line.append (toJuceString (text.substr (0, start)), font, colour);
    line.append (toJuceString (text.substr (start, end - start)), font, SearchColours::accent);
    line.append (toJuceString (text.substr (end)), font, colour);
}
} // namespace

MyTreeViewItem::MyTreeViewItem (MyTreeView& owner, Kind itemKind, std::string itemTitle, std::string itemLabel,
                                std::function<void()> itemAction, double itemScore)
    : tree (owner),
      kind (itemKind),
      title (std::move (itemTitle)),
      label (std::move (itemLabel)),
      action (std::move (itemAction)),
      score (itemScore)
{
}

MyTreeViewItem& MyTreeViewItem::addSorted (std::unique_ptr<MyTreeViewItem> child)
{
    struct MyTreeViewItemSorter
    {
        static int compareElements (const TreeViewItem* first, const TreeViewItem* second)
        {
            const auto &a = static_cast<const MyTreeViewItem&> (*first),
                       &b = static_cast<const MyTreeViewItem&> (*second);

            if (a.score != b.score)
                return a.score > b.score ? -1 : 1;

            return a.getUniqueName().compareIgnoreCase (b.getUniqueName());
        }
    } sorter;

    auto& added = *child;
    addSubItemSorted (sorter, child.release());
    return added;
}

juce::String MyTreeViewItem::getUniqueName() const
{
    return toJuceString (title + "@" + label);
}

int MyTreeViewItem::getItemHeight() const
{
    return tree.scaled (kind == Kind::sectionHeader ? headerHeight : rowHeight);
}

void MyTreeViewItem::activate()
{
    if (kind == Kind::showMore)
        tree.expandLater (getParentItem()->getUniqueName());
    else if (action)
        tree.runLater (action);
    else if (mightContainSubItems())
        setOpen (! isOpen());
}

juce::Colour MyTreeViewItem::brightenedIfSelected (juce::Colour colour) const
{
    return isSelected() ? colour.brighter (selectedBrightness) : colour;
}

void MyTreeViewItem::paintOpenCloseButton (juce::Graphics& g, const juce::Rectangle<float>& area,
                                           juce::Colour background, bool isMouseOver)
{
    if (getNumSubItems() > 0)
        TreeViewItem::paintOpenCloseButton (g, area, background, isMouseOver);
}

void MyTreeViewItem::paintItem (juce::Graphics& g, int width, int height)
{
    const auto area = juce::Rectangle (width - tree.scaled (MyTreeView::sideInset), height).toFloat();

    if (isSelected())
    {
        g.setColour (SearchColours::highlight);
        g.fillRoundedRectangle (area, cornerSize * area.getHeight());
    }

    const auto isIndented = kind != Kind::childRow && ! title.empty();
    const auto textArea = area.withTrimmedLeft (isIndented ? (float) tree.scaled (textIndent) : 0.0f);

    if (kind == Kind::sectionHeader)
        paintHeaderText (g, textArea);
    else
        paintRowText (g, textArea);
}

void MyTreeViewItem::paintHeaderText (juce::Graphics& g, juce::Rectangle<float> area) const
{
    g.setColour (brightenedIfSelected (SearchColours::text));
    g.setFont (makeFont (getInterBoldTypeface(), headerFontHeight * area.getHeight()));
    g.drawText (toJuceString (title).toUpperCase(), area, juce::Justification::centredLeft);
}

void MyTreeViewItem::paintRowText (juce::Graphics& g, juce::Rectangle<float> area) const
{
    const auto scale = (float) tree.getScale();
    const auto bold = makeFont (getInterBoldTypeface(), rowFontHeight * scale);
    const auto regular = makeFont (getInterRegularTypeface(), rowFontHeight * scale);
    const auto titleColour = brightenedIfSelected (SearchColours::text);
    const auto labelColour = brightenedIfSelected (SearchColours::secondaryText);

    if (kind == Kind::showMore)
    {
        const auto hasTitle = ! title.empty();
        const auto left = area.getX() + (hasTitle ? 0.0f : getTextWidth (bold, gapBeforeLabel));
        const auto length = hasTitle ? getTextWidth (bold, title) : getTextWidth (regular, label);
        const auto y = underlineY * area.getHeight();

        g.setColour (hasTitle ? titleColour : labelColour);
        g.drawLine (left, y, left + length, y, hasTitle ? boldUnderlineThickness * scale : scale);
    }

    juce::AttributedString line;
    line.setJustification (juce::Justification::centredLeft);
    line.setWordWrap (juce::AttributedString::none);
    appendMarked (line, title, tree.getQuery(), bold, titleColour);
    line.append (gapBeforeLabel, bold, titleColour);
    appendMarked (line, label, tree.getQuery(), regular, labelColour);
    line.draw (g, area);
}
