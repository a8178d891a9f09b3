#pragma once

#include "ui/widgets/buttons/FilmStripToggleButton.h"
#include "ui/widgets/labels/AutoResizableLabel.h"

/** A small tab at the analyser's top edge that names a choice and opens its menu. Item ids count from 1. */
class AnalyserSelector : public juce::Component
{
public:
    enum class Slot
    {
        corner,
        besideCorner
    };

    /** The font's height is a proportion of the tab's. */
    AnalyserSelector (const juce::String& title, const juce::StringArray& items, float fontScale);

    /** Takes its bounds from the parent's size. Its top lies above the parent. */
    void placeInParent (Slot);

    void setCaption (const juce::String& text) { label.setText (text, juce::dontSendNotification); }
    void setLit (bool isLit);
    void setItemEnabled (int id, bool isEnabled) { box.setItemEnabled (id, isEnabled); }

    /** Tells nobody. Repeating the last id does nothing, so a choice whose callback is still to come survives. */
    void showItem (int id);

    std::function<void (int id)> onChoice;

    void resized() override;

private:
    FilmStripToggleButton button;
    AutoResizableLabel label;
    juce::ComboBox box;
    int shownId = 0;
};
