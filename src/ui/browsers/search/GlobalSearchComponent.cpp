#include "ui/browsers/search/GlobalSearchComponent.h"

#include "korvex/presets/search/SearchText.h"
#include "ui/look/Fonts.h"
#include "ui/look/images/CustomImageCache.h"

namespace
{
constexpr int componentWidth = 681, fieldX = 140, fieldWidth = 400, fieldHeight = 34;
constexpr int popupTop = fieldHeight + 6, listHeight = 400, filterBarHeight = 47, bottomInset = 10;
} // namespace

GlobalSearchComponent::GlobalSearchComponent (LumenManager& lumenManager)
    : AutoScalingMixin ("GlobalSearchComponent"),
      popup (SearchColours::background, (float) bottomInset),
      tree (sections, [this] { closeAndClear(); }),
      discoverSearch (lumenManager, *this,
                      [this] (auto rows) { setSectionResults (SearchSections::discover, std::move (rows), 0.0); })
{
    setInterceptsMouseClicks (false, true);
    setUpField();

    filterBar.onSelectionChange = [this] { rebuildResultTree(); };
    tree.setLookAndFeel (&fieldLook);
    tree.addKeyListener (this);

    popup.setAlwaysOnTop (true);
    popup.addAndMakeVisible (filterBar);
    popup.addAndMakeVisible (tree);
    addChildComponent (popup);

    setDesignSize (componentWidth, fieldHeight);
}

GlobalSearchComponent::~GlobalSearchComponent()
{
    // Losing the focus closes the popup, which must happen while the members exist.
    giveAwayKeyboardFocus();
    tree.setLookAndFeel (nullptr);
    field.setLookAndFeel (nullptr);
}

void GlobalSearchComponent::setUpField()
{
    using Field = IconTextEditor;

    field.setName ("Search");
    field.setLookAndFeel (&fieldLook);
    field.setIcon (CustomImageCache::getDrawable ("IconSearch.svg"), juce::Colours::black);
    field.setClearButton (CustomImageCache::getDrawable ("IconReset.svg"), juce::Colours::black);
    field.setFont (makeFont (getInterBoldTypeface()));
    field.setPlaceholderText ("Quick search...");
    field.setPlaceholderColour (SearchColours::text);
    field.setBorder ({ 0, 2, 0, 0 });
    field.setFontProportion (0.522f);

    field.setColour (Field::backgroundColourId, SearchColours::background);
    field.setColour (Field::textColourId, SearchColours::text);
    field.setColour (Field::highlightedTextColourId, SearchColours::accent);
    field.setColour (Field::highlightColourId, SearchColours::highlight);
    field.setColour (juce::CaretComponent::caretColourId, SearchColours::accent.withAlpha (0.5f));
    field.setColour (Field::focusedIconColourId, SearchColours::accent);
    field.setColour (Field::iconColourId, SearchColours::text);
    field.setColour (Field::clearButtonColourId, SearchColours::text);
    field.setOpaque (false);

    field.onTextChange = [this] { textChanged(); };
    field.onReturnKey = [this] { moveFocusToTree(); };
    field.onEscapeKey = field.onClear = [this] { closeAndClear(); };
    field.addKeyListener (this);
    addAndMakeVisible (field);
}

std::string GlobalSearchComponent::getSearchText() const
{
    return toSearchQuery (field.getText().toStdString());
}

void GlobalSearchComponent::textChanged()
{
    const auto query = getSearchText();

    storeSection (SearchSections::discover, {}, 0.0);
    tree.setQuery (query);
    discoverSearch.setQuery (query);

    if (localSearch && ! query.empty())
        localSearch (query,
                     [this] (auto name, auto rows, double score) { storeSection (name, std::move (rows), score); });

    rebuildResultTree();

    if (onTextChange)
        onTextChange();
}

void GlobalSearchComponent::setSectionResults (const std::string& name, std::vector<GlobalSearchResultRow> rows,
                                               double score)
{
    // The exchange answers late, when the arrow keys may already have reached a row.
    const auto* selected = tree.getSelectedItem (0);
    const auto selectedId = selected != nullptr ? selected->getItemIdentifierString() : juce::String();

    storeSection (name, std::move (rows), score);
    rebuildResultTree();

    if (auto* sameItem = tree.findItemFromIdentifierString (selectedId))
        sameItem->setSelected (true, true);
}

void GlobalSearchComponent::storeSection (const std::string& name, std::vector<GlobalSearchResultRow> rows,
                                          double score)
{
    GlobalSearchResultRow::sortByRank (rows);
    sections[name] = { std::move (rows), score };
}

void GlobalSearchComponent::rebuildResultTree()
{
    // Sections are kept when nothing was found in them: the bar stays while a text is searched.
    filterBar.setVisible (! sections.empty());
    filterBar.updateFilterButtons (sections);
    tree.rebuild (filterBar.getSelectedSection());

    popup.setVisible (true);
    setDesignSize (componentWidth, popupTop + getFilterBarHeight() + listHeight);

    if (! isCurrentlyModal (false))
        enterModalState (true);
}

void GlobalSearchComponent::closeAndClear()
{
    popup.setVisible (false);
    sections.clear();
    tree.clear();
    tree.setQuery ({});
    discoverSearch.setQuery ({});
    field.setText ({}, false);

    exitModalState (0);
    setDesignSize (componentWidth, fieldHeight);
}

int GlobalSearchComponent::getFilterBarHeight() const
{
    return filterBar.isVisible() ? filterBarHeight : 0;
}

void GlobalSearchComponent::resized()
{
    const auto treeTop = getFilterBarHeight();

    setScaledChildBounds (field, fieldX, 0, fieldWidth, fieldHeight);
    setScaledChildBounds (popup, 0, popupTop, componentWidth, treeTop + listHeight);
    setScaledChildBounds (filterBar, 0, 0, componentWidth, filterBarHeight);
    setScaledChildBounds (tree, MyTreeView::sideInset, treeTop, componentWidth - MyTreeView::sideInset,
                          listHeight - bottomInset);
}

void GlobalSearchComponent::focusOfChildComponentChanged (FocusChangeType cause)
{
    // The field must not take the host's keys just because the window was opened or another view was hidden.
    if (cause == focusChangedDirectly)
        giveAwayKeyboardFocus();

    if (! hasKeyboardFocus (true))
        closeAndClear();
}

void GlobalSearchComponent::moveFocusToTree()
{
    if (auto* first = tree.getFirstSection())
    {
        tree.grabKeyboardFocus();
        first->setSelected (true, true);
        tree.scrollToKeepItemVisible (first);
    }
}

bool GlobalSearchComponent::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    if (origin == &field && key.isKeyCode (juce::KeyPress::downKey))
    {
        moveFocusToTree();
        return true;
    }

    const auto isLeavingAtTop =
        key.isKeyCode (juce::KeyPress::upKey) && tree.getSelectedItem (0) == tree.getFirstSection();

    if (origin == &tree && (isLeavingAtTop || key.isKeyCode (juce::KeyPress::escapeKey)))
    {
        field.grabKeyboardFocus();
        field.moveCaretToEnd();
        return true;
    }

    return false;
}
