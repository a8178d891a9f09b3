/*
 * Lays a search field over a scrolling list of module tiles and keeps the two in step. Typed text
 * goes through setFilterText to the list, which picks the tiles to show. Once the list has laid
 * them out it calls back into fitListHeight, which sizes both the list and the viewport. Return
 * adds the topmost match and resets the search.
 */
#include "ui/editor/selector/ModuleSelectorComponent.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "ui/editor/EditorGeometry.h"
#include "ui/editor/selector/ModuleTileList.h"
#include "ui/look/Fonts.h"
#include "ui/look/images/CustomImageCache.h"
#include "ui/look/styles/KorvexLookAndFeel.h"

namespace
{
constexpr int leftMargin = 10;
constexpr int viewportWidth = 181;

constexpr int fieldY = 5;
constexpr int fieldWidth = 150;
constexpr int fieldHeight = 22;
constexpr int fieldTextIndent = 2;
constexpr float fieldContentProportion = 0.65f;
constexpr float fieldMarginProportion = 0.06f;
} // namespace

ModuleSelectorComponent::ModuleSelectorComponent (KorvexProfilerAudioProcessor& owner, const juce::String& name)
    : AudioApplicationEditor (owner, name),
      searchLookAndFeel (std::make_unique<RoundedSearchBarLookAndFeel>()),
      tileList (std::make_unique<ViewportChildComponent> (owner, "ModuleSelectorViewportChildComponent"))
{
    refreshDivisor = 4;

    // The false leaves ownership with tileList. The viewport is declared after it and so is
    // destroyed first, while the list still exists.
    viewport.setViewedComponent (tileList.get(), false);
    viewport.setScrollBarsShown (true, false);
    viewport.setSize (viewportWidth, designHeight);
    addAndMakeVisible (viewport);

    setUpSearchField();
    addAndMakeVisible (searchField);

    tileList->onLayout = [this] { fitListHeight(); };
    setDesignSize (designWidth, designHeight);
}

// Defaulted here, where the nested classes held by unique_ptr are complete; the header merely
// declares them.
ModuleSelectorComponent::~ModuleSelectorComponent() = default;

void ModuleSelectorComponent::setUpSearchField()
{
    const auto accent = KorvexLookAndFeel::getAccentOrange();
    const auto background = KorvexLookAndFeel::getPanelDarkGrey();

    // The field does not own its look-and-feel, so searchLookAndFeel is declared before it and
    // outlives it.
    searchField.setLookAndFeel (searchLookAndFeel.get());
    searchField.setFont (makeFont (getInterSemiBoldTypeface()));
    searchField.setSelectAllWhenFocused (true);
    searchField.setIcon (CustomImageCache::getDrawable ("IconSearch.svg"), juce::Colours::black);
    searchField.setClearButton (CustomImageCache::getDrawable ("IconReset.svg"), juce::Colours::black);
    searchField.setIconProportion (fieldContentProportion);
    searchField.setFontProportion (fieldContentProportion);
    searchField.setClearButtonProportion (fieldContentProportion);
    searchField.setHorizontalMarginProportion (fieldMarginProportion);
    searchField.setBorder ({ 0, fieldTextIndent, 0, 0 });
    searchField.setPlaceholderText ("Search modules...");
    searchField.setPlaceholderColour (juce::Colours::white);
    searchField.setSize (fieldWidth, fieldHeight);

    searchField.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    searchField.setColour (juce::TextEditor::highlightedTextColourId, accent);
    searchField.setColour (juce::TextEditor::highlightColourId, background.contrasting (0.1f));
    searchField.setColour (juce::CaretComponent::caretColourId, accent.withAlpha (0.5f));
    searchField.setColour (juce::TextEditor::backgroundColourId, background);
    searchField.setColour (IconTextEditor::focusedIconColourId, accent);
    searchField.setColour (IconTextEditor::iconColourId, juce::Colours::white);
    searchField.setColour (IconTextEditor::clearButtonColourId, juce::Colours::white);

    searchField.onTextChange = [this] { setFilterText (searchField.getText()); };
    searchField.onReturnKey = [this] { addFirstVisibleModule(); };
    searchField.onFocusLost = [this] { searchField.setHighlightedRegion ({}); };

    searchField.onEscapeKey = [this]
    {
        searchField.setText ({});
        searchField.giveAwayKeyboardFocus();
    };
}

void ModuleSelectorComponent::setFilterText (const juce::String& text)
{
    // Compares trimmed text, so a space typed after "eq" changes neither the filter nor the scroll
    // position.
    if (text.trim() == filterText)
        return;

    filterText = text.trim();
    tileList->applyFilter (filterText);
    viewport.setViewPosition (0, 0);
}

void ModuleSelectorComponent::addFirstVisibleModule()
{
    // The module is added before the filter goes, since clearing it can bring back tiles that sort
    // higher. Return in an empty field adds nothing.
    if (! searchField.isEmpty())
        tileList->addFirstVisibleModule();

    searchField.clear();
    searchField.updateClearButtonVisibility();

    filterText.clear();
    tileList->clearFilter();
    viewport.setViewPosition (0, 0);
}

void ModuleSelectorComponent::tickView()
{
    tickChild (*tileList);
}

void ModuleSelectorComponent::layoutComponents()
{
    auto& helper = getResizeHelper();
    helper.setScaledBoundsXY (searchField, leftMargin, fieldY);
    helper.setScaledBoundsXY (viewport, leftMargin, 0);

    viewport.setScrollBarThickness ((int) (EditorGeometry::scrollBarThickness * getScale()));
    // Comes last because it keeps the viewport's width as just placed and replaces its height.
    fitListHeight();
}

// Shrinks the viewport to fit a short list and caps it at the design height, beyond which the list
// scrolls. At scale 1, two tiles need 379 pixels and get them all; three need 542, so the viewport
// stops at 439. If setSize makes the list lay itself out again, onLayout leads back here, but with
// an unchanged size, which JUCE ignores.
void ModuleSelectorComponent::fitListHeight()
{
    const int listHeight = (int) (tileList->getNeededHeight() * getScale());
    tileList->setSize (getWidth(), listHeight);
    viewport.setSize (viewport.getWidth(), std::min (listHeight, (int) (designHeight * getScale())));
}

void ModuleSelectorComponent::afterVisibilityChanged()
{
    if (isVisible())
        viewport.setViewPosition (0, 0);
}
