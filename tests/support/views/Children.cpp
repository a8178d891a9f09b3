/*
 * Reads the texts of components and compares them with a wanted one, which is how findByText in
 * the header picks its match. clickButton joins that search to a simulated mouse click.
 */
#include "support/views/Children.h"

#include "support/views/Input.h"

#include <gtest/gtest.h>

namespace support
{
juce::String getShownText (const juce::Component& component)
{
    if (const auto* button = dynamic_cast<const juce::Button*> (&component))
        return button->getButtonText();

    if (const auto* label = dynamic_cast<const juce::Label*> (&component))
        return label->getText();

    if (const auto* editor = dynamic_cast<const juce::TextEditor*> (&component))
        return editor->getText();

    if (const auto* box = dynamic_cast<const juce::ComboBox*> (&component))
        return box->getText();

    return {};
}

bool isKnownBy (juce::Component& component, const juce::String& text)
{
    // Only some component classes implement TooltipClient, so the cast gives null for the others
    // and the tooltip is then not compared.
    auto* tooltipClient = dynamic_cast<juce::TooltipClient*> (&component);

    return getShownText (component) == text || component.getName() == text || component.getTitle() == text
           || (tooltipClient != nullptr && tooltipClient->getTooltip() == text);
}

juce::StringArray getShownTexts (juce::Component& root)
{
    juce::StringArray texts;

    for (const auto* child : findChildren (root))
        texts.add (getShownText (*child));

    // Components without a text of their own add an empty string, which would clutter the list in
    // clickButton's failure message.
    texts.removeEmptyStrings();
    return texts;
}

void clickButton (juce::Component& root, const juce::String& text)
{
    auto* button = findByText<juce::Button> (root, text);
    // A failed ASSERT returns from this function alone: the calling test goes on, with its failure
    // recorded.
    ASSERT_NE (button, nullptr) << "No button \"" << text << "\" among: " << getShownTexts (root).joinIntoString (", ");
    click (*button);
}
} // namespace support
