#include "ui/panels/space/ResponseSelector.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "ui/look/Fonts.h"
#include "ui/panels/controls/PanelColours.h"
#include "ui/panels/controls/TransparentButton.h"
#include "ui/widgets/ControlStates.h"
#include "ui/widgets/labels/LabelWithClickCallback.h"

namespace
{
constexpr int unitY = 76;
constexpr int typeY = 97;
constexpr int timeY = 119;
constexpr int rowHeight = 24;
constexpr int arrowHeight = 16;
constexpr float lineHeight = 18.0f;

struct Column
{
    int x, width;
};

constexpr Column captionColumn { 51, 70 };
constexpr Column previousColumn { 86, 28 };
constexpr Column nextColumn { 206, 28 };
constexpr Column reverbValueColumn { 140, 110 };
constexpr Column delayValueColumn { 150, 130 };
constexpr int valueButtonX = 135;

constexpr juce::Point menuCentre { 115, 130 };
constexpr int menuWidth = 200;
constexpr int menuHeight = 24;

// A menu item's id tells its category and its place in it.
constexpr int idsPerCategory = 1000;
constexpr int firstItemId = 1001;

constexpr float screenKerning = 0.08f;
constexpr float segmentThickening = 0.08f; // of the font's height
constexpr float minHorizontalScale = 0.95f;
constexpr float unavailableAlpha = 0.6f;

/** Draws a screen text in the segment face, at the panel's scale as the label's design height tells it. */
void drawScreenText (juce::Graphics& g, const juce::Label& label, int designHeight, juce::Justification justification,
                     float designRightReserve = 0.0f)
{
    const float scale = (float) label.getHeight() / (float) designHeight;
    const auto font = makeSegmentFont (lineHeight * scale);

    // Inside the label's border, so that a value starts clear of the arrow at its row's left end; a value also
    // stops where the arrow at the right end begins.
    auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds()).toFloat();
    area.setRight (std::min (area.getRight(), (float) label.getWidth() - designRightReserve * scale));

    // The face's characters almost touch, and its blank is too narrow to part words.
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font.withExtraKerningFactor (screenKerning), label.getText().replace (" ", "  "), area.getX(),
                          area.getY(), area.getWidth(), area.getHeight(), justification, 1, minHorizontalScale);

    // Drawn as text, the diagonal segments are thinner than a pixel, and "R" reads as "P".
    juce::Path segments;
    glyphs.createPath (segments);
    g.setColour (PanelColours::readout);
    g.fillPath (segments);
    g.strokePath (segments, juce::PathStrokeType (segmentThickening * font.getHeight(), juce::PathStrokeType::beveled));
}

class ScreenLabel final : public juce::Label
{
public:
    explicit ScreenLabel (const juce::String& text = {}, int rightReserve = 0)
        : Label ({}, text),
          designRightReserve ((float) rightReserve)
    {
        setInterceptsMouseClicks (false, false);
    }

    void paint (juce::Graphics& g) override
    {
        drawScreenText (g, *this, rowHeight, juce::Justification::centredLeft, designRightReserve);
    }

private:
    const float designRightReserve;
};

class ScreenArrow final : public LabelWithClickCallback
{
public:
    ScreenArrow (const juce::String& name, const juce::String& text) : LabelWithClickCallback (name, text) {}

    void paint (juce::Graphics& g) override { drawScreenText (g, *this, arrowHeight, juce::Justification::centred); }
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
    const auto value = catalogue.hasLengths() ? reverbValueColumn : delayValueColumn;
    add (std::make_unique<ScreenLabel> (name + ":  "), captionColumn.x, y, captionColumn.width, rowHeight);

    auto& button = add (std::make_unique<TransparentButton> (name), valueButtonX, y, value.width, rowHeight);
    button.onClick = std::move (onClick);

    const bool hasArrows = name != "TIME" || catalogue.hasLengths();
    const int valueRight = value.x + value.width / 2, arrowLeft = nextColumn.x - nextColumn.width / 2;
    return add (std::make_unique<ScreenLabel> (juce::String(), hasArrows ? std::max (0, valueRight - arrowLeft) : 0),
                value.x, y, value.width, rowHeight);
}

std::array<juce::Label*, 2> ResponseSelector::addArrows (const juce::String& name, int y, Step step)
{
    const auto addArrow = [&] (const char* text, Column column, int direction)
    {
        auto& arrow =
            add (std::make_unique<ScreenArrow> (name + " " + text, text), column.x, y, column.width, arrowHeight);
        arrow.onClick = [this, step, direction]
        { writeModel ((catalogue.*step) (getEntryText (modelKey), direction)); };
        return &arrow;
    };

    return { addArrow ("<", previousColumn, -1), addArrow (">", nextColumn, 1) };
}

void ResponseSelector::rebuildModelMenu()
{
    const auto current = catalogue.describe (getEntryText (modelKey));
    int currentId = -1;

    modelMenu.clear (juce::dontSendNotification);
    menuItems.clear();

    int category = 0;

    for (const auto& unit : catalogue.getUnits())
    {
        juce::PopupMenu types;
        bool holdsCurrent = false;
        int index = 0;

        for (const auto& type : catalogue.getTypes (unit))
        {
            if (index == idsPerCategory - 1)
                break;

            const int id = idsPerCategory * category + index++ + firstItemId;
            menuItems[id] = ResponseCatalogue::Choice { unit, type, {} };
            types.addItem (id, type);

            if (unit == current.unit && type == current.type)
            {
                currentId = id;
                holdsCurrent = true;
            }
        }

        modelMenu.getRootMenu()->addSubMenu (unit, types, true, nullptr, holdsCurrent);
        ++category;
    }

    // The box ticks its selected item.
    modelMenu.setSelectedId (currentId, juce::dontSendNotification);
}

void ResponseSelector::applyMenuChoice()
{
    if (const auto item = menuItems.find (modelMenu.getSelectedId()); item != menuItems.end())
        writeModel (catalogue.choose (item->second.unit, item->second.type, getEntryText (modelKey)));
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
