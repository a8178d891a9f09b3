#pragma once

#include "ui/markup/MarkupDisplay.h"

/** Opens a web or mail address and refuses any other. A text with "@" and no scheme is a mail address. */
void launchUrlInBrowser (const juce::String& link);

/** One row of the display's column, built from its lines once and for all. */
class MarkupDisplay::Block : public juce::Component
{
public:
    virtual float getHeightRequired (float width) const = 0;
    virtual bool canExtendBeyondMargin() const { return false; }

    /** A link makes the whole block clickable. */
    void setLink (const juce::String& target) { link = target; }

    void mouseUp (const juce::MouseEvent& event) override { followIfClicked (link, event); }

protected:
    static constexpr float unlimitedSize = 1.0e7f;

    /** Does nothing for an empty target, or when the release ends a drag. */
    static void followIfClicked (const juce::String& target, const juce::MouseEvent& release);

    static juce::TextLayout layOut (const juce::AttributedString& text, float width);

private:
    juce::String link;
};
