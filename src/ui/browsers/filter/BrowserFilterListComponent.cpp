/*
 * Shows the distinct values of one column as a list with a header, and tells a listener which of
 * them are selected. The owner fills it in three steps: clearValues opens a refill and drops the
 * selection, addValues collects values in that refill, and refreshList turns them into rows and
 * selects the remembered ones again. Selection changes end in selectedRowsChanged, which rebuilds
 * selectedValues and reports them. While no refill is open the last two steps do nothing, which is
 * how an active list keeps its rows.
 */
#include "ui/browsers/filter/BrowserFilterListComponent.h"

#include "ui/browsers/BrowserStyle.h"
#include "ui/browsers/TypeAhead.h"
#include "ui/browsers/table/BrowserRows.h"

namespace
{
constexpr int textMargin = 4;

// Cell texts that stand for no value get no row. Case does not matter, so "n/a" is dropped like
// "N/A".
bool isIgnored (const juce::String& value)
{
    constexpr std::array ignoredValues { "", "N/A", "NA", "-", "Unknown" };
    return std::ranges::any_of (ignoredValues, [&] (const char* ignored) { return value.equalsIgnoreCase (ignored); });
}
} // namespace

BrowserFilterListComponent::HeaderComponent::HeaderComponent (const juce::String& title) : Component (title)
{
    BrowserStyle::setIcon (resetButton, BrowserStyle::getIcon ("IconReset.svg", KorvexLookAndFeel::getAccentOrange()));
    resetButton.setTooltip ("Reset list selection");
    addChildComponent (resetButton);
    setSize (0, BrowserStyle::headerHeight);
}

bool BrowserFilterListComponent::HeaderComponent::isOnRightEdge (int x) const
{
    constexpr int edgeWidth = 5;
    return x >= getWidth() - edgeWidth;
}

juce::Font BrowserFilterListComponent::HeaderComponent::getFont() const
{
    return makeFont (getInterBoldTypeface(), 0.75f * (float) getHeight());
}

void BrowserFilterListComponent::HeaderComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::TableHeaderComponent::backgroundColourId));
    g.setColour (KorvexLookAndFeel::getPanelBlack());
    g.fillRect (getLocalBounds().removeFromBottom (1));
    g.setColour (juce::Colours::white);
    g.setFont (getFont());
    g.drawText (getName(), getLocalBounds().reduced (textMargin, 0), juce::Justification::centredLeft, true);
}

void BrowserFilterListComponent::HeaderComponent::resized()
{
    const auto size = proportionOfHeight (0.6f), margin = proportionOfHeight (0.2f);
    resetButton.setBounds (getWidth() - size - margin, margin, size, size);
}

void BrowserFilterListComponent::HeaderComponent::mouseMove (const juce::MouseEvent& event)
{
    updateCursor (isOnRightEdge (event.x));
}

// A resize can end with the mouse anywhere, so the cursor is worked out from the present position
// instead of waiting for the next mouseMove.
void BrowserFilterListComponent::HeaderComponent::setResizing (bool shouldBeResizing)
{
    isResizing = shouldBeResizing;
    updateCursor (isOnRightEdge (getMouseXYRelative().x));
}

void BrowserFilterListComponent::HeaderComponent::updateCursor (bool isNearRightEdge)
{
    setMouseCursor (isResizing || isNearRightEdge ? juce::MouseCursor::LeftRightResizeCursor
                                                  : juce::MouseCursor::NormalCursor);
}

BrowserFilterListComponent::BrowserFilterListComponent (int id, const juce::String& title, Listener& listenerToUse)
    : Component (title),
      columnId (id),
      listener (listenerToUse),
      listBox ("ListBox" + title, this)
{
    listBox.setMultipleSelectionEnabled (true);
    listBox.setColour (juce::ListBox::backgroundColourId, BrowserStyle::getOddRowColour());
    // getHeader() casts the list box's header to HeaderComponent without a check, so no other type
    // may be set here.
    listBox.setHeaderComponent (std::make_unique<HeaderComponent> (title));
    listBox.addKeyListener (this);
    BrowserStyle::lightenScrollBars (*listBox.getViewport());
    addAndMakeVisible (listBox);

    getHeader().resetButton.onClick = [this]
    {
        clearSelection();
        listener.filterColumnChanged (columnId);
    };
}

BrowserFilterListComponent::~BrowserFilterListComponent()
{
    listBox.removeKeyListener (this);
}

void BrowserFilterListComponent::clearValues (RefillFlags flags)
{
    if (isActive && ! flags.force && ! selectedValues.isEmpty())
        return;

    // The selection is copied before clearSelection, because that call empties selectedValues
    // through selectedRowsChanged.
    refill = Refill { {}, flags.forgetSelection ? juce::StringArray() : selectedValues };
    clearSelection();
}

void BrowserFilterListComponent::addValues (const juce::String& cellText)
{
    if (refill)
        for (const auto& value : splitCellValues (cellText))
            if (! isIgnored (value))
                refill->values.insert (value);
}

void BrowserFilterListComponent::refreshList()
{
    if (! refill)
        return;

    // The refill is closed before setSelectedRows calls out to the listener, and a second
    // refreshList without clearValues finds nothing to do.
    auto [newValues, remembered] = *std::exchange (refill, std::nullopt);
    // Remembered values get a row even when no cell holds them any more. The set drops duplicates
    // and sorts naturally, "Take 2" before "Take 10".
    newValues.insert (remembered.begin(), remembered.end());
    values.assign (newValues.begin(), newValues.end());
    // The list box must learn the new row count before rows are selected, since it discards
    // selected rows beyond the count it knows.
    listBox.updateContent();
    listBox.repaint();

    juce::SparseSet<int> rows;

    for (int row = 0; row < getNumRows(); ++row)
        if (remembered.contains (values[(size_t) row], true))
            rows.addRange ({ row, row + 1 });

    if (! rows.isEmpty())
        listBox.setSelectedRows (rows);
}

void BrowserFilterListComponent::selectedRowsChanged (int)
{
    selectedValues.clear();

    for (int index = 0; index < listBox.getNumSelectedRows(); ++index)
        selectedValues.add (values[(size_t) listBox.getSelectedRow (index)]);

    getHeader().resetButton.setVisible (! selectedValues.isEmpty());
    listener.filterSelectionChanged (columnId, selectedValues);
}

bool BrowserFilterListComponent::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Key listeners run before the list box's own handling, so the key is passed on by hand: the
    // selection moves first, then the listener is told. Returning true keeps the list box from
    // moving a second time.
    if (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::downKey))
    {
        listBox.keyPressed (key);
        listener.filterColumnChanged (columnId);
        return true;
    }

    if (! TypeAhead::isInitial (key))
        return false;

    if (const auto row = TypeAhead::findRow (key, getNumRows(), [this] (int index) { return values[(size_t) index]; });
        row >= 0)
    {
        listBox.selectRow (row);
        listener.filterColumnChanged (columnId);
    }

    return true;
}

// The widest of title and values wins. With a 10 px scroll bar, a 50 px value needs 50 + 10 + 8 =
// 68, more than the 64 of a 40 px title.
int BrowserFilterListComponent::getWidthToFit() const
{
    constexpr int roomBesideTitle = 24;
    const auto roomBesideValue = getLookAndFeel().getDefaultScrollbarWidth() + 2 * textMargin;
    auto width = BrowserStyle::getWidthOf (getName(), getHeader().getFont()) + roomBesideTitle;

    for (const auto& value : values)
        width = std::max (width, BrowserStyle::getWidthOf (value, BrowserStyle::getRowFont()) + roomBesideValue);

    return width;
}

void BrowserFilterListComponent::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool isSelected)
{
    if (! juce::isPositiveAndBelow (row, getNumRows()))
        return;

    if (isSelected)
        g.fillAll (getDarkAccentColour());

    g.setColour (juce::Colours::white);
    g.setFont (BrowserStyle::getRowFont());
    g.drawText (values[(size_t) row], textMargin, 0, width - textMargin, height, juce::Justification::centredLeft,
                true);
}

// The line is centred on x = 0, so only the right half of its 3 px lies inside the component.
void BrowserFilterListComponent::paintOverChildren (juce::Graphics& g)
{
    constexpr float edgeThickness = 3.0f;
    g.setColour (KorvexLookAndFeel::getPanelBlack());
    g.drawLine (0.0f, 0.0f, 0.0f, (float) getHeight(), edgeThickness);
}
