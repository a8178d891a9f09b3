#include "ui/panels/space/ResponseSelector.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "ui/look/Fonts.h"
#include "ui/panels/controls/PanelColours.h"
#include "ui/panels/controls/TransparentButton.h"
#include "ui/widgets/ControlStates.h"
#include "ui/widgets/labels/LabelWithClickCallback.h"

namespace
{
constexpr int unitY = 82;
constexpr int typeY = 104;
constexpr int timeY = 126;
constexpr int rowHeight = 22;
constexpr float lineHeight = 18.0f;

struct Column
{
    int x, width;
};

constexpr Column captionColumn { 44, 52 };
constexpr Column previousColumn { 73, 20 };
constexpr Column valueColumn { 142, 118 };
constexpr Column nextColumn { 210, 20 };

constexpr juce::Point menuCentre { 115, 130 };
constexpr int menuWidth = 200;
constexpr int menuHeight = 24;

constexpr float screenKerning = 0.08f;
constexpr float segmentThickening = 0.08f; // of the font's height
constexpr float minHorizontalScale = 0.8f;
constexpr float unavailableAlpha = 0.6f;

class ScreenLabel final : public juce::Label
{
public:
    explicit ScreenLabel (const juce::String& text = {}) : Label ({}, text) { setInterceptsMouseClicks (false, false); }

    void paint (juce::Graphics& g) override
    {
        const auto font = makeSegmentFont (lineHeight * (float) getHeight() / rowHeight);

        // The face's characters almost touch, and its blank is too narrow to part words.
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (font.withExtraKerningFactor (screenKerning), getText().replace (" ", "  "), 0, 0,
                              (float) getWidth(), (float) getHeight(), juce::Justification::centredLeft, 1,
                              minHorizontalScale);

        // Drawn as text, the diagonal segments are thinner than a pixel, and "R" reads as "P".
        juce::Path segments;
        glyphs.createPath (segments);
        g.setColour (PanelColours::readout);
        g.fillPath (segments);
        g.strokePath (segments,
                      juce::PathStrokeType (segmentThickening * font.getHeight(), juce::PathStrokeType::beveled));
    }
};

/** Not in the segment face, whose angle brackets hardly read as arrows. */
class ScreenArrow final : public LabelWithClickCallback
{
public:
    ScreenArrow (const juce::String& name, const juce::String& text) : LabelWithClickCallback (name, text)
    {
        setColour (textColourId, PanelColours::readout);
        setBorderSize ({});
        setJustificationType (juce::Justification::centred);
    }

    void resized() override
    {
        setFont (makeFont (getInterBoldTypeface(), lineHeight * (float) getHeight() / rowHeight));
    }
};
} // namespace

ResponseSelector::ResponseSelector (KorvexProfilerAudioProcessor& owner, PanelForm panelForm, const char* key,
                                    ResponseCatalogue responses)
    : PanelView (owner, panelForm, "ResponseSelector"),
      modelKey (key),
      catalogue (std::move (responses)),
      modelMenu (add (std::make_unique<ComboBoxWithClickCallback>(), menuCentre.x, menuCentre.y, menuWidth, menuHeight))
{
    modelMenu.setVisible (false);
    modelMenu.onClick = [this] { rebuildModelMenu(); };
    modelMenu.onChange = [this] { applyMenuChoice(); };

    unitValue = &addRow ("UNIT", unitY, [this] { modelMenu.showPopup(); });
    typeValue = &addRow ("TYPE", typeY, [this] { modelMenu.showPopup(); });
    timeValue = &addRow ("TIME", timeY, [this] { juce::NullCheckedInvocation::invoke (onTimeClicked); });

    addArrows ("UNIT", unitY, &ResponseCatalogue::stepUnit);
    addArrows ("TYPE", typeY, &ResponseCatalogue::stepType);

    if (catalogue.hasLengths())
        lengthArrows = addArrows ("TIME", timeY, &ResponseCatalogue::stepLength);

    refreshModelDisplay();
    finishConstruction();
}

void ResponseSelector::refreshView()
{
    if (getEntryText (modelKey) != shownModelName)
        refreshModelDisplay();
}

juce::Label& ResponseSelector::addRow (const juce::String& name, int y, std::function<void()> onClick)
{
    add (std::make_unique<ScreenLabel> (name + ":  "), captionColumn.x, y, captionColumn.width, rowHeight);

    auto& button = add (std::make_unique<TransparentButton> (name), valueColumn.x, y, valueColumn.width, rowHeight);
    button.onClick = std::move (onClick);

    return add (std::make_unique<ScreenLabel>(), valueColumn.x, y, valueColumn.width, rowHeight);
}

std::array<juce::Label*, 2> ResponseSelector::addArrows (const juce::String& name, int y, Step step)
{
    const auto addArrow = [&] (const char* text, Column column, int direction)
    {
        auto& arrow =
            add (std::make_unique<ScreenArrow> (name + " " + text, text), column.x, y, column.width, rowHeight);
        arrow.onClick = [this, step, direction]
        { writeModel ((catalogue.*step) (getEntryText (modelKey), direction)); };
        return &arrow;
    };

    return { addArrow ("<", previousColumn, -1), addArrow (">", nextColumn, 1) };
}

void ResponseSelector::rebuildModelMenu()
{
    const auto current = catalogue.describe (getEntryText (modelKey));
    int currentId = 0;

    modelMenu.clear (juce::dontSendNotification);
    menuItems.clear();

    for (const auto& unit : catalogue.getUnits())
    {
        juce::PopupMenu types;
        bool holdsCurrent = false;

        for (const auto& type : catalogue.getTypes (unit))
        {
            menuItems.push_back ({ unit, type, {} });
            types.addItem ((int) menuItems.size(), type);

            if (unit == current.unit && type == current.type)
            {
                currentId = (int) menuItems.size();
                holdsCurrent = true;
            }
        }

        modelMenu.getRootMenu()->addSubMenu (unit, types, true, nullptr, holdsCurrent);
    }

    // The box ticks its selected item.
    modelMenu.setSelectedId (currentId, juce::dontSendNotification);
}

void ResponseSelector::applyMenuChoice()
{
    if (const int index = modelMenu.getSelectedId() - 1; juce::isPositiveAndBelow (index, menuItems.size()))
    {
        const auto& item = menuItems[(size_t) index];
        writeModel (catalogue.choose (item.unit, item.type, getEntryText (modelKey)));
    }
}

void ResponseSelector::writeModel (const ResponseCatalogue::Model& model)
{
    if (! model || *model == getEntryText (modelKey))
        return;

    korvex.setProgramMetadataWithUndo (modelKey, *model);
    refreshModelDisplay();
}

void ResponseSelector::refreshModelDisplay()
{
    shownModelName = getEntryText (modelKey);

    const auto choice = catalogue.describe (shownModelName);
    unitValue->setText (choice.unit, juce::dontSendNotification);
    typeValue->setText (choice.type, juce::dontSendNotification);

    if (! catalogue.hasLengths())
        return;

    const bool hasChoiceOfLength = catalogue.getLengths (choice).size() != 1;
    setTimeText (choice.length);
    timeValue->setAlpha (hasChoiceOfLength ? 1.0f : unavailableAlpha);

    for (auto* arrow : lengthArrows)
        setEnabledWithAlpha (*arrow, hasChoiceOfLength, unavailableAlpha);
}
