/*
 * Parses table rows into cells, sizes them, and paints them as one component inside a viewport
 * that moves sideways. Each cell measures its own content first; placeCells then takes the widest
 * cell of each column and the highest of each row, and gives every cell its area. Painting and
 * clicks use only those stored areas, so a resize moves the viewport but never lays out the cells
 * again. The inner viewport also forwards mouse events to the viewport around the whole page.
 */
#include "ui/markup/blocks/TableBlock.h"

#include "ui/markup/parsing/InlineMarkup.h"

namespace
{
/** Where each of a run of columns or rows starts, followed by where a further one would. */
std::vector<float> getStarts (const std::vector<float>& contentSizes, float origin, float padding)
{
    // Sizes 50 and 30 with origin 20 and padding 22 give 20, 92 and 144.
    std::vector<float> starts { origin };

    for (const auto size : contentSizes)
        starts.push_back (starts.back() + size + padding);

    return starts;
}
} // namespace

MarkupDisplay::TableBlock::TableBlock (const juce::StringArray& rows, const Style& style) : table (rows, style)
{
    addAndMakeVisible (viewport);
    // The table is a member of the block, so the viewport must not delete it.
    viewport.setViewedComponent (&table, false);
    viewport.setScrollBarsShown (false, false, false, true);
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::nonHover);
}

MarkupDisplay::TableBlock::Cell::Cell (CellSource source, const Style& style)
    : link (source.link),
      background (source.isHeader ? style.tableHeaderColour : style.tableCellColour)
{
    ImageReference reference;

    // Only a cell that consists entirely of an image reference can become a picture; braces amid
    // other text stay text.
    if (source.text.startsWith ("{{") && source.text.endsWith ("}}"))
    {
        reference = parseImageReference (source.text);

        if (style.fileSource != nullptr)
            image = style.fileSource->getDrawable (reference.fileName);

        // The text is what paint falls back to without an image, so the reason is shown behind the
        // reference itself.
        if (image == nullptr)
            source.text += style.fileSource != nullptr ? " File not found." : " No file source.";
    }

    text = parseAttributedString (source.text, source.isHeader ? style.font.boldened() : style.font, style.palette);
    const auto imageBounds = image != nullptr ? image->getDrawableBounds() : juce::Rectangle<float>();

    if (imageBounds.getWidth() > 0.0f && reference.maximumWidth > 0)
    {
        // The limit is the exact width here, even for a smaller picture: with a limit of 100, one
        // of 400 by 200 gets 100 by 50.
        width = (float) reference.maximumWidth;
        height = width * imageBounds.getHeight() / imageBounds.getWidth();
    }
    else
    {
        // Practically unlimited width keeps the text from wrapping, so the column grows to fit it.
        const auto layout = layOut (text, unlimitedSize);
        width = layout.getWidth();
        height = layout.getHeight();
    }
}

MarkupDisplay::TableBlock::Table::Table (const juce::StringArray& rows, const Style& style)
    : cellInset ((float) style.tableCellInset)
{
    size_t numRows = 0;

    for (const auto& row : rows)
    {
        size_t numColumns = 0;

        for (const auto& source : parseTableRow (row))
        {
            auto& cell = cells.emplace_back (source, style);
            cell.row = numRows;
            cell.column = numColumns++;
        }

        ++numRows;
    }

    placeCells (numRows, style);
}

void MarkupDisplay::TableBlock::Table::placeCells (size_t numRows, const Style& style)
{
    std::vector<float> columnWidths, rowHeights (numRows);

    for (const auto& cell : cells)
    {
        // Rows may differ in length, so the columns grow with the highest index met, and new ones
        // start at width 0.
        columnWidths.resize (std::max (columnWidths.size(), cell.column + 1));
        columnWidths[cell.column] = std::max (columnWidths[cell.column], cell.width);
        rowHeights[cell.row] = std::max (rowHeights[cell.row], cell.height);
    }

    const auto gap = (float) style.tableCellGap;
    const auto insets = 2.0f * cellInset;
    const auto lefts = getStarts (columnWidths, (float) style.margin, insets + gap);
    const auto tops = getStarts (rowHeights, 0.0f, insets + gap);

    for (auto& cell : cells)
        cell.area = { lefts[cell.column], tops[cell.row], columnWidths[cell.column] + insets,
                      rowHeights[cell.row] + insets };

    // The last start lies one gap below the last row. Two rows of height 20 with inset 10 and gap
    // 2 start at 0 and 42, the end is 84, and the height 82. The cap keeps the conversion to int
    // in range.
    contentHeight = std::min (tops.back() - gap, unlimitedSize);
    setSize ((int) std::min (lefts.back(), unlimitedSize), (int) contentHeight);
}

void MarkupDisplay::TableBlock::Table::paint (juce::Graphics& g)
{
    for (const auto& cell : cells)
    {
        const auto contentArea = cell.area.reduced (cellInset);
        g.setColour (cell.background);
        g.fillRect (cell.area);

        // The text may use the inset too: given exactly its own width, rounding could wrap its last word.
        if (cell.image != nullptr)
            cell.image->drawWithin (g, contentArea, juce::RectanglePlacement::centred, 1.0f);
        else
            cell.text.draw (g, contentArea.withRight (cell.area.getRight()));
    }
}

void MarkupDisplay::TableBlock::Table::mouseUp (const juce::MouseEvent& event)
{
    // The press picks the cell, not the release, and followIfClicked then turns down drags.
    for (const auto& cell : cells)
        if (cell.area.contains (event.mouseDownPosition))
            followIfClicked (cell.link, event);
}

void MarkupDisplay::TableBlock::InnerViewport::mouseDown (const juce::MouseEvent& event)
{
    passToPage (&Component::mouseDown, event);
    Viewport::mouseDown (event);
}

void MarkupDisplay::TableBlock::InnerViewport::mouseWheelMove (const juce::MouseEvent& event,
                                                               const juce::MouseWheelDetails& wheel)
{
    if (auto* page = findParentComponentOfClass<juce::Viewport>())
        page->mouseWheelMove (event.getEventRelativeTo (page), wheel);

    // The base class would hand an event that it cannot use to the page a second time.
    if (event.eventComponent == this)
        useMouseWheelMoveIfNeeded (event, wheel);
}

void MarkupDisplay::TableBlock::InnerViewport::passToPage (void (Component::*handler) (const juce::MouseEvent&),
                                                           const juce::MouseEvent& event)
{
    // The nearest viewport further out is the page. The handler is a virtual function of
    // Component, so the page's own override runs, with the position converted to its coordinates.
    // Without such a parent nothing happens.
    if (auto* page = findParentComponentOfClass<juce::Viewport>())
        (page->*handler) (event.getEventRelativeTo (page));
}
