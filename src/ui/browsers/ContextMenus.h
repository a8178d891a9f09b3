#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Opens a menu at the mouse. The callback gets the chosen id, unless the menu is dismissed or its owner is gone. */
inline void showMenuAtMouse (juce::PopupMenu& menu, juce::Component& owner, std::function<void (int)> onChosen)
{
    const auto onClosed = [safeOwner = juce::Component::SafePointer (&owner), onChosen] (int id)
    {
        if (safeOwner != nullptr && id != 0)
            onChosen (id);
    };

    menu.showMenuAsync (juce::PopupMenu::Options().withDeletionCheck (owner), onClosed);
}

inline void showOneItemMenu (const juce::String& text, juce::Component& owner, std::function<void()> action)
{
    juce::PopupMenu menu;
    menu.addItem (1, text);
    showMenuAtMouse (menu, owner, [action] (int) { action(); });
}
