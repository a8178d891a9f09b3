#include "ui/panels/space/ResponseSelector.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "ui/look/Drawing.h"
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

constexpr float minHorizontalScale = 0.95f;
constexpr float segmentThickening = 0.08f; // of the font's height
constexpr float unavailableAlpha = 0.6f;
constexpr int textIndent = 5; // a label's own border, in pixels at every size

/** Lays a line of the screen out where a label draws its text, as the face's segments. */
juce::Path makeSegments (const juce::Label& label, const juce::String& text, float squeezeLimit)
{
    const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds()).toFloat();
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (label.getFont(), text, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                          label.getJustificationType(), 1, squeezeLimit);
    juce::Path segments;
    glyphs.createPath (segments);
    return segments;
}

void paintSegments (juce::Graphics& g, const juce::Label& label, const juce::Path& segments)
{
    // Drawn as text, the diagonal segments are thinner than a pixel below full size, and "R" reads as "P".
    g.setColour (Drawing::fadedIfDisabled (label.findColour (juce::Label::textColourId), label));
    g.fillPath (segments);
    g.strokePath (segments, juce::PathStrokeType (segmentThickening * label.getFont().getHeight(),
                                                  juce::PathStrokeType::beveled));
}

/** A text of the screen, which lets clicks through to the value's button below it. */
class ScreenLabel final : public juce::Label
{
public:
    explicit ScreenLabel (const juce::String& text = {}) : Label ({}, text)
    {
        setInterceptsMouseClicks (false, false);
        setJustificationType (juce::Justification::left);
    }

    void paint (juce::Graphics& g) override
    {
        // With the face's own blanks between the words.
        const auto text = toSegmentText (getText());
        const auto area = getBorderSize().subtractedFrom (getLocalBounds()).toFloat();
        paintSegments (g, *this, makeSegments (*this, text, getSqueezeLimit (text, area.getWidth())));
    }

private:
    /** The face's ellipsis is blank, so a cut value would read as a whole shorter one: a value that would be cut at
        the label's own limit is squeezed until it fits, while it stays legible. */
    float getSqueezeLimit (const juce::String& text, float width) const
    {
        const auto limit = getMinimumHorizontalScale();
        const auto lineWidth = getTextWidth (getFont(), text);

        if (limit <= 0.0f || lineWidth * limit < width)
            return limit;

        // Just below the fitting squeeze, which the layout then takes exactly.
        return std::max (juce::Font::getDefaultMinimumHorizontalScaleFactor(), 0.99f * width / lineWidth);
    }
};

/** An arrow of the screen, in the cell where the face's "<" or ">" would stand. The face draws those as corner marks,
    so the arrow is a chevron across the cell, as thick as the face's segments. */
class ScreenArrow final : public LabelWithClickCallback
{
public:
    using LabelWithClickCallback::LabelWithClickCallback;

    void paint (juce::Graphics& g) override
    {
        const auto cell = makeSegments (*this, "8", getMinimumHorizontalScale()).getBounds();
        const auto thickness = segmentShare * cell.getHeight() + segmentThickening * getFont().getHeight();
        const auto area = cell.reduced (thickness / 2, thickness / 4);
        const bool pointsLeft = getText() == "<";
        const auto tip = pointsLeft ? area.getX() : area.getRight(), ends = pointsLeft ? area.getRight() : area.getX();

        juce::Path chevron;
        chevron.startNewSubPath (ends, area.getY());
        chevron.lineTo (tip, area.getCentreY());
        chevron.lineTo (ends, area.getBottom());

        g.setColour (Drawing::fadedIfDisabled (findColour (textColourId), *this));
        g.strokePath (chevron, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered));
    }

private:
    static constexpr float segmentShare = 0.13f; // of a character's height, as the face draws its segments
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
    addScreenText (
        add (std::make_unique<ScreenLabel> (name + ":  "), captionColumn.x, y, captionColumn.width, rowHeight));

    auto& button = add (std::make_unique<TransparentButton> (name), valueButtonX, y, value.width, rowHeight);
    button.onClick = std::move (onClick);

    // A long value would run under the arrow at its row's right end: it stops where the arrow begins.
    const bool hasArrows = name != "TIME" || catalogue.hasLengths();
    const int valueRight = value.x + value.width / 2, arrowLeft = nextColumn.x - nextColumn.width / 2;
    auto& label = add (std::make_unique<ScreenLabel>(), value.x, y, value.width, rowHeight);
    label.setMinimumHorizontalScale (minHorizontalScale);
    addScreenText (label, hasArrows ? std::max (0, valueRight - arrowLeft) : 0);
    return label;
}

void ResponseSelector::addScreenText (juce::Label& label, int rightReserve)
{
    label.setColour (juce::Label::textColourId, PanelColours::readout);
    screenTexts.push_back ({ &label, rightReserve });
}

void ResponseSelector::layoutComponents()
{
    PanelView::layoutComponents();

    const double scale = getScale();
    const auto font = makeSegmentFont (lineHeight * (float) scale);

    for (const auto& [label, rightReserve] : screenTexts)
    {
        label->setFont (font);

        if (rightReserve > 0)
            label->setBorderSize ({ 1, textIndent, 1, std::max (textIndent, (int) std::ceil (rightReserve * scale)) });
    }
}

std::array<juce::Label*, 2> ResponseSelector::addArrows (const juce::String& name, int y, Step step)
{
    const auto addArrow = [&] (const char* text, Column column, int direction)
    {
        auto& arrow =
            add (std::make_unique<ScreenArrow> (name + " " + text, text), column.x, y, column.width, arrowHeight);
        addScreenText (arrow);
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
