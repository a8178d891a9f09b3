/*
 * Builds a tile and a label for each module, then shows or hides these rows as the chain and the
 * filter change. The visible flag of a tile is the shared state: refreshView sets it, and
 * layoutTiles, getNeededHeight and addFirstVisibleModule read it. A layout ends in onLayout, which
 * lets the owner resize the list.
 */
#include "ui/editor/selector/ModuleTileList.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "ui/editor/selector/ModuleSnapshots.h"
#include "ui/look/Fonts.h"

#include <iostream>

namespace
{
constexpr int topMargin = 40; // Room for the search field, which lies over the list.
constexpr int tileWidth = 82;
constexpr int tileHeight = 150;
constexpr int tileGap = 13;

constexpr int labelX = 86;
constexpr int labelWidth = 98;
constexpr int labelHeight = 24;
constexpr int minLabelWidth = 10;
constexpr int minLabelHeight = 8;
constexpr float labelFontProportion = 0.5f;
constexpr juce::uint32 labelColour = 0xffd8d3d2;

std::vector<const ModuleDescription*> getModulesByName()
{
    std::vector<const ModuleDescription*> modules;

    for (const auto& module : ModuleDescriptions::getAll())
        modules.push_back (&module);

    // Natural order compares digits as numbers, so a name ending in 2 comes before the same name
    // ending in 10.
    std::ranges::sort (modules, [] (auto* a, auto* b) { return juce::String (a->name).compareNatural (b->name) < 0; });
    return modules;
}
} // namespace

ModuleSelectorComponent::ViewportChildComponent::Row::Row (const ModuleDescription& module,
                                                           const CachedResampledImage& snapshot,
                                                           juce::LookAndFeel& lookAndFeel)
    : tile (module, snapshot)
{
    label.setText (module.name, juce::dontSendNotification);
    label.setFontScaled (makeFont (getInterSemiBoldTypeface()), labelFontProportion);
    // A scale of 1 forbids squeezing the text horizontally to make it fit.
    label.setMinimumHorizontalScale (1.0f);
    label.setBorderSize ({}); // The longest name needs all the room up to the scroll bar.
    label.setJustificationType (juce::Justification::left);
    label.setInterceptsMouseClicks (false, false);
    // Not owned by the label. labelLookAndFeel is declared before the rows and so outlives them.
    label.setLookAndFeel (&lookAndFeel);
    label.setColour (juce::Label::textColourId, juce::Colour (labelColour));
}

ModuleSelectorComponent::ViewportChildComponent::ViewportChildComponent (KorvexProfilerAudioProcessor& owner,
                                                                         const juce::String& name)
    : AudioApplicationEditor (owner, name),
      plugin (owner)
{
    refreshDivisor = 4;

    // The first list in the process renders the panels here; a later one finds their pictures
    // stored, so its figure is much lower.
    const auto startMs = juce::Time::getMillisecondCounter();
    createRows();
    std::cout << "Module image generation took: " << juce::Time::getMillisecondCounter() - startMs << "ms\n";

    setDesignSize (designWidth, topMargin + numModules * (tileHeight + tileGap));
}

void ModuleSelectorComponent::ViewportChildComponent::createRows()
{
    for (const auto* module : getModulesByName())
    {
        const auto& snapshot = ModuleSnapshots::getModuleImage (module->id, plugin);
        // Each row has its own allocation, because the parent component keeps pointers to its tile
        // and label while the vector grows.
        auto& row = *rows.emplace_back (std::make_unique<Row> (*module, snapshot, labelLookAndFeel));

        row.tile.onDoubleClick = [this, module] { appendToChain (module->id); };
        addAndMakeVisible (row.tile);
        addAndMakeVisible (row.label);
    }
}

void ModuleSelectorComponent::ViewportChildComponent::applyFilter (const juce::String& text)
{
    filter = text;
    refreshView();
}

void ModuleSelectorComponent::ViewportChildComponent::addFirstVisibleModule()
{
    // Rows are stored in the order they are laid out, so the first visible one is the topmost.
    const auto first = std::ranges::find_if (rows, [] (const auto& row) { return row->tile.isVisible(); });

    if (first != rows.end())
        appendToChain ((*first)->tile.module);
}

void ModuleSelectorComponent::ViewportChildComponent::appendToChain (ModuleId module)
{
    // With a highest position of 3 the module goes to 4. Its tile is not hidden here but by the
    // next refreshView that finds its position is no longer 0.
    plugin.insertModule (module, plugin.getHighestModulePosition() + 1);
}

int ModuleSelectorComponent::ViewportChildComponent::getNeededHeight() const
{
    // In design pixels, two shown tiles need 40 + 2 * 163 + 13 = 379, and none still need 53,
    // which keeps room for the search field.
    const auto numShown = std::ranges::count_if (rows, [] (const auto& row) { return row->tile.isVisible(); });
    return topMargin + (int) numShown * (tileHeight + tileGap) + tileGap;
}

void ModuleSelectorComponent::ViewportChildComponent::refreshView()
{
    bool hasChanged = false;

    for (auto& row : rows)
    {
        // Position 0 means that the module is outside the chain.
        const bool isOffered =
            plugin.getModulePosition (row->tile.module) == 0 && row->tile.getName().containsIgnoreCase (filter);

        hasChanged = hasChanged || isOffered != row->tile.isVisible();
        row->tile.setVisible (isOffered);
        row->label.setVisible (isOffered);
    }

    // Laying out only on a change keeps repeated refreshes cheap. It has to follow the loop, since
    // layoutTiles skips hidden tiles and the owner's height depends on how many are shown.
    if (hasChanged)
        layoutTiles();
}

void ModuleSelectorComponent::ViewportChildComponent::layoutTiles()
{
    // Each length is cut to whole pixels on its own. At scale 0.75 a tile and its gap take 112 + 9
    // = 121 pixels against an exact 122.25, so rounding does not push the last tile past the
    // height computed from getNeededHeight.
    const auto scaled = [scale = getScale()] (int designLength) { return (int) (designLength * scale); };
    const int textWidth = std::max (minLabelWidth, scaled (labelWidth));
    const int textHeight = std::max (minLabelHeight, scaled (labelHeight));
    int y = scaled (topMargin);

    for (auto& row : rows)
    {
        if (! row->tile.isVisible())
            continue;

        row->tile.setBounds (0, y, scaled (tileWidth), scaled (tileHeight));
        row->label.setBounds (scaled (labelX), y + (row->tile.getHeight() - textHeight) / 2, textWidth, textHeight);
        y += scaled (tileHeight) + scaled (tileGap);
    }

    if (onLayout)
        onLayout();
}
