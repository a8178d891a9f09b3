#pragma once

#include "ui/exchange/common/DesignScale.h"
#include "ui/exchange/common/UserImageHelper.h"

/** The face of every details popup: a large picture, an author and a name, the item's widgets if it has any, and under
    a line a heading with a read-only text. */
class DetailsLayout
{
public:
    /** Adds all of them to the popup. The close button ends its modal state. */
    DetailsLayout (UserImageHelperButton& popup, juce::Button& closeButton, std::vector<juce::Component*> widgets);

    void setNames (const std::string& author, const std::string& name);

    /** These also give the popup its design size: by the number of lines, or a fixed one for a text that wraps. */
    /** With a limit, the popup grows with the lines only up to that many; the rest scroll. */
    void setLines (const juce::String& heading, const juce::String& lines, int numLines,
                   std::optional<int> maxLinesShown = std::nullopt);
    void setParagraph (const juce::String& heading, const juce::String& paragraph);

    void paint (juce::Graphics&) const;
    void resized();

private:
    DesignScale getScale() const;
    int getDividerY() const;

    UserImageHelperButton& popup;
    juce::Button& closeButton;
    const std::vector<juce::Component*> widgets;
    juce::Label authorLabel { "Author" }, nameLabel { "Name" }, headingLabel;
    juce::TextEditor textEditor;
};
