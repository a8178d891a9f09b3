#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Opens a menu at the mouse once the click that asked for it has been handled. A menu that opened while the button
    was still down would take its release, if a busy machine handled that a quarter of a second late, as a choice of
    the item under the pointer. The callback gets the result, 0 for a dismissed menu, unless the owner is gone. */
inline void openMenuAtMouse (juce::PopupMenu menu, juce::Component& owner, std::function<void (int)> onClosed = {})
{
    juce::MessageManager::callAsync (
        [menu = std::move (menu), safeOwner = juce::Component::SafePointer (&owner), onClosed]() mutable
        {
            if (safeOwner == nullptr)
                return;

            menu.showMenuAsync (juce::PopupMenu::Options().withDeletionCheck (*safeOwner),
                                [safeOwner, onClosed] (int id)
                                {
                                    if (safeOwner != nullptr && onClosed != nullptr)
                                        onClosed (id);
                                });
        });
}

/** Opens a menu at the mouse. The callback gets the chosen id, unless the menu is dismissed or its owner is gone. */
inline void showMenuAtMouse (const juce::PopupMenu& menu, juce::Component& owner, std::function<void (int)> onChosen)
{
    openMenuAtMouse (menu, owner,
                     [onChosen] (int id)
                     {
                         if (id != 0)
                             onChosen (id);
                     });
}

inline void showOneItemMenu (const juce::String& text, juce::Component& owner, std::function<void()> action)
{
    juce::PopupMenu menu;
    menu.addItem (1, text);
    showMenuAtMouse (menu, owner, [action] (int) { action(); });
}
