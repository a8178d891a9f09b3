#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Shows a text's length against the most that may be sent, in red when it is over. */
class CharCounterComponent : public juce::Component
{
public:
    static constexpr int limit = 100;

    CharCounterComponent();

    void update (const juce::String& text);
    void reset() { update ({}); }
    bool isOverLimit() const { return count > limit; }

    void setFont (const juce::Font& font) { label.setFont (font); }
    void resized() override { label.setBounds (getLocalBounds()); }

private:
    juce::Label label;
    int count = 0;
};
