#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Marks the plug-in editor among the components, so that the views inside it can find it without knowing its class. */
class EditorRoot
{
public:
    virtual ~EditorRoot() = default;
};

/** The component itself, or else its nearest parent, that is a Host. Null when there is none, or no component. */
template <typename Host>
Host* findHost (juce::Component* component)
{
    for (; component != nullptr; component = component->getParentComponent())
        if (auto* host = dynamic_cast<Host*> (component))
            return host;

    return nullptr;
}
