/*
 * Builds a component for each block of a markup text and stacks them in a scrolling viewport. New
 * text is split into sources, createBlock picks a class for each, and resized asks every block for
 * its height to find where the next one starts. Blocks parse their text and read the style while
 * they are constructed, so new colours mean a rebuild from the stored markup.
 */
#include "ui/markup/MarkupDisplay.h"

#include "ui/markup/blocks/ImageBlock.h"
#include "ui/markup/blocks/TableBlock.h"
#include "ui/markup/blocks/TextBlocks.h"

namespace
{
constexpr float blockSpacing = 5.0f;

// Blocks reach this far into the next one, so that no descender is cut off.
constexpr int blockOverlap = 10;
} // namespace

MarkupDisplay::MarkupDisplay()
{
    addAndMakeVisible (viewport);
    // The false leaves ownership here: content is a member, which the viewport must not delete.
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (false, false, true, false);
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::nonHover);
}

MarkupDisplay::~MarkupDisplay() = default;

void MarkupDisplay::setMarkupString (const juce::String& markup)
{
    markupText = markup;
    blocks.clear();

    for (const auto& source : splitIntoBlocks (markupText))
    {
        auto& block = *blocks.emplace_back (createBlock (source));
        block.setLink (source.link);
        content.addAndMakeVisible (block);
    }

    // The display's own size has not changed, so the layout of the new blocks has to be started by
    // hand.
    resized();
}

void MarkupDisplay::setColours (const juce::StringPairArray& colours)
{
    style.palette = MarkupPalette (colours);
    setMarkupString (markupText);
}

std::unique_ptr<MarkupDisplay::Block> MarkupDisplay::createBlock (const BlockSource& source) const
{
    switch (source.kind)
    {
        case BlockKind::listItem: return std::make_unique<ListItem> (source.lines[0], style);
        case BlockKind::admonition: return std::make_unique<AdmonitionBlock> (source.lines[0], style);
        case BlockKind::image: return std::make_unique<ImageBlock> (source.lines[0], style.fileSource);
        case BlockKind::table: return std::make_unique<TableBlock> (source.lines, style);
        case BlockKind::text: break;
    }

    return std::make_unique<TextBlock> (source.lines, style);
}

void MarkupDisplay::paint (juce::Graphics& g)
{
    g.fillAll (style.backgroundColour);
}

void MarkupDisplay::resized()
{
    // Taken before the content gets its new height, so that the relative position survives: 250 of
    // 1000 pixels becomes 350 of 1400.
    const auto oldHeight = content.getHeight();
    const auto scrollFraction = oldHeight > 0 ? viewport.getViewPositionY() / (double) oldHeight : 0.0;
    const auto columnWidth = getWidth() - 2 * style.margin;
    auto y = style.margin;

    for (const auto& block : blocks)
    {
        // A height of 30.6 gives a step of 35, and a block inside the margins then gets 45 pixels.
        const auto step = (int) (block->getHeightRequired ((float) columnWidth) + blockSpacing);

        if (block->canExtendBeyondMargin())
            block->setBounds (0, y, getWidth(), step);
        else
            block->setBounds (style.margin, y, columnWidth, step + blockOverlap);

        y += step;
    }

    viewport.setBounds (getLocalBounds());
    content.setBounds (0, 0, getWidth(), y + style.margin);
    viewport.setViewPosition (0, (int) (content.getHeight() * scrollFraction));
}
