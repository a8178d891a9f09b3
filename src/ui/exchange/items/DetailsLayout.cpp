/*
 * Arranges the contents of a details popup. The popup, its close button and the widgets come from
 * the caller and are only referred to, while the labels and the text editor are owned here.
 * setLines or setParagraph fills in the text and sizes the popup; resized and paint then work in a
 * design space 850 units wide. This is not a component itself, so the popup has to pass those two
 * calls on.
 */
#include "ui/exchange/items/DetailsLayout.h"

#include "halden/juce_ext/Conversions.h"
#include "ui/look/ExchangeColours.h"

namespace
{
// Inside a popup, the design units are half as long as the window's.
constexpr int designWidth = 850;
// The popup is therefore 850 / 2 = 425 window units wide.
constexpr int unitsPerWindowUnit = 2;

const juce::Rectangle<int> closeButtonArea { 810, 13, 29, 29 };
const juce::Rectangle<int> pictureArea { 30, 30, 245, 245 };
const juce::Rectangle<int> authorArea { 305, 30, 485, 55 };
const juce::Rectangle<int> nameArea { 305, 95, 485, 35 };
const juce::Rectangle<int> firstWidgetArea { 310, 140, 49, 49 };
constexpr int widgetPitch = 59;

constexpr int dividerUnderWidgets = 209, dividerUnderName = 150;
constexpr int headingGap = 15, textGap = 10, textIndent = 8, bottomMargin = 20;
constexpr float authorFontHeight = 52, nameFontHeight = 32, headingFontHeight = 30, textFontHeight = 28;

// A lineHeight of 35 is textFontHeight times lineSpacing, 28 * 1.25, so it has to change along
// with them.
constexpr int heightWithoutLines = 313, lineHeight = 35;
constexpr int paragraphHeight = 426;
constexpr float lineSpacing = 1.25f;
// White with an alpha of 0xd1, or 209 of 255, which is about 82% opaque.
constexpr juce::uint32 textColour = 0xd1ffffff;
} // namespace

DetailsLayout::DetailsLayout (UserImageHelperButton& owner, juce::Button& button,
                              std::vector<juce::Component*> itemWidgets)
    : popup (owner),
      closeButton (button),
      widgets (std::move (itemWidgets))
{
    for (auto* label : { &authorLabel, &nameLabel, &headingLabel })
    {
        label->setColour (juce::Label::textColourId, getLumenWhiteColour());
        popup.addAndMakeVisible (label);
    }

    textEditor.setReadOnly (true);
    textEditor.setIndents (0, 0);
    textEditor.setLineSpacing (lineSpacing);
    textEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    textEditor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    textEditor.setColour (juce::TextEditor::textColourId, juce::Colour (textColour));
    popup.addAndMakeVisible (textEditor);

    // The callback keeps a pointer to this layout, which must exist as long as the button can be
    // clicked.
    closeButton.onClick = [this] { popup.exitModalState (0); };
    popup.addAndMakeVisible (closeButton);
}

void DetailsLayout::setNames (const std::string& author, const std::string& name)
{
    authorLabel.setText (Halden::juce_ext::toJuceString (author), juce::dontSendNotification);
    nameLabel.setText (Halden::juce_ext::toJuceString (name), juce::dontSendNotification);
    nameLabel.setTooltip (nameLabel.getText());
    // With a minimum scale of 1 a long name is cut short instead of being squeezed; the tooltip
    // still gives it in full.
    nameLabel.setMinimumHorizontalScale (1.0f);
}

void DetailsLayout::setLines (const juce::String& heading, const juce::String& lines, int numLines,
                              std::optional<int> maxLinesShown)
{
    headingLabel.setText (heading, juce::dontSendNotification);
    // Word wrap is off, so a long line still takes one row and the height can be worked out from
    // numLines.
    textEditor.setMultiLine (true, false);
    // A newline left at the end would add an empty row that numLines does not count.
    textEditor.setText (lines.trimCharactersAtEnd ("\n"), false);

    // For 8 lines and a limit of 5 the height is 313 + 35 * 5 = 488 design units, or 244 window
    // units. Without a limit it is 593, and the integer division gives 296.
    const int height = heightWithoutLines + lineHeight * std::min (numLines, maxLinesShown.value_or (numLines));
    popup.setSize (designWidth / unitsPerWindowUnit, height / unitsPerWindowUnit);
}

void DetailsLayout::setParagraph (const juce::String& heading, const juce::String& paragraph)
{
    headingLabel.setText (heading, juce::dontSendNotification);
    textEditor.setMultiLine (true, true);
    textEditor.setScrollbarsShown (false);
    textEditor.setText (paragraph, false);

    // The wrapped text is not measured: the popup is 426 / 2 = 213 window units high for a
    // paragraph of whatever length.
    popup.setSize (designWidth / unitsPerWindowUnit, paragraphHeight / unitsPerWindowUnit);
}

DesignScale DetailsLayout::getScale() const
{
    return { popup, designWidth };
}

int DetailsLayout::getDividerY() const
{
    // Without widgets the divider moves up by 209 - 150 = 59 units, and the heading and text
    // follow, since they are placed from it.
    return widgets.empty() ? dividerUnderName : dividerUnderWidgets;
}

void DetailsLayout::paint (juce::Graphics& g) const
{
    const auto scale = getScale();
    const auto borderColour = popup.findColour (juce::AlertWindow::outlineColourId);

    g.setColour (borderColour);
    // The height is set after scaling, so the line stays 1 unit thick at every scale.
    g.fillRect (scale (nameArea.withY (getDividerY())).toNearestInt().withHeight (1));
    popup.drawRoundUserImage (g, scale (pictureArea), borderColour);
}

void DetailsLayout::resized()
{
    const auto scale = getScale();
    authorLabel.setFont (scale.bold (authorFontHeight));
    nameLabel.setFont (scale.bold (nameFontHeight));
    headingLabel.setFont (scale.italic (headingFontHeight));
    // setFont would affect only text inserted later; this also changes the text that is already
    // there.
    textEditor.applyFontToAllText (scale.regular (textFontHeight));

    scale.place (closeButton, closeButtonArea);
    scale.place (authorLabel, authorArea);
    scale.place (nameLabel, nameArea);

    auto widgetArea = firstWidgetArea;

    for (auto* widget : widgets)
    {
        widget->setBounds (scale (widgetArea).toNearestInt());
        widgetArea.translate (widgetPitch, 0);
    }

    const auto headingArea = nameArea.withY (getDividerY() + headingGap);
    // Converts the popup's real height back to design units, so that the text fills what is left.
    // At 418 units with widgets, it runs from 209 + 15 + 35 + 10 = 269 down to 418 - 20 = 398.
    const int textBottom = scale.toDesign (popup.getHeight()) - bottomMargin;
    scale.place (headingLabel, headingArea);
    scale.place (
        textEditor,
        headingArea.withTrimmedLeft (textIndent).withY (headingArea.getBottom() + textGap).withBottom (textBottom));
}
