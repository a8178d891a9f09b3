#pragma once

#include "ui/widgets/buttons/FilmStripToggleButton.h"
#include "ui/widgets/labels/AutoResizableLabel.h"
#include "ui/widgets/view/ComponentResizeHelper.h"

namespace Halden::juce_ext
{
class AudioApplication;
}

/** Shows and sets the program's routing: a label on a button, which opens the list of a combo box beneath it. */
class RoutingSelector
{
public:
    explicit RoutingSelector (Halden::juce_ext::AudioApplication&);

    void addTo (juce::Component& parent);
    void layout (Halden::juce_ext::ComponentResizeHelper&, juce::Point<int> centre, float buttonScale);
    void refresh();

private:
    int findRoutingItem() const;
    void routingChanged();

    Halden::juce_ext::AudioApplication& application;
    juce::ComboBox box;
    FilmStripToggleButton button;
    AutoResizableLabel label { "Stereo" };

    /** While the box shows another item than this one, the user's choice is still on its way to routingChanged. */
    int synchronisedIndex = 0;
};
