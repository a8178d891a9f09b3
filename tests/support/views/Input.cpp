#include "support/views/Input.h"

#include "support/MessageLoop.h"
#include "support/views/Children.h"

#include <gtest/gtest.h>

namespace support
{
namespace
{
constexpr int dragSteps = 8;
constexpr juce::int64 msBetweenGestures = 2000;

/** Events carry a clock of their own, so that a busy machine cannot split a double click or join two clicks. */
struct Pointer
{
    juce::Component::SafePointer<juce::Component> window;
    juce::Point<int> screenPosition;
    juce::int64 timeMs = juce::Time::currentTimeMillis();
};

Pointer& getPointer()
{
    static Pointer pointer;
    return pointer;
}

/** Every new window makes JUCE ask the display which buttons are down, and the display knows nothing of ours. */
struct ModifierSource : juce::ComponentPeer
{
    static void set (int flags)
    {
        getNativeRealtimeModifiers = nullptr;
        juce::ModifierKeys::currentModifiers = flags;
    }
};

juce::ComponentPeer* getPointersPeer()
{
    const auto& window = getPointer().window;
    return window != nullptr ? window->getPeer() : nullptr;
}

void sendMouseEvent (int flags)
{
    auto& pointer = getPointer();
    ModifierSource::set (flags);

    // After a window has gone, any other takes the release of the button.
    auto* peer = getPointersPeer() != nullptr ? getPointersPeer() : juce::ComponentPeer::getPeer (0);

    if (peer != nullptr)
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                peer->globalToLocal (pointer.screenPosition.toFloat()), flags,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                ++pointer.timeMs);

    ModifierSource::set (flags);
}

void moveToScreenPosition (juce::Point<int> screenPosition)
{
    getPointer().screenPosition = screenPosition;

    // Hover tests ask the display where the pointer is.
    juce::Desktop::setMousePosition (screenPosition);
    sendMouseEvent (juce::ModifierKeys::currentModifiers.getRawFlags());
}

void startGesture (juce::Component& target, Position position)
{
    getPointer().timeMs += msBetweenGestures;
    moveMouse (target, position);
}

juce::Component* findOpenMenu()
{
    auto* modal = juce::Component::getCurrentlyModalComponent();
    return modal != nullptr && modal->getName() == "menu" ? modal : nullptr;
}

std::vector<juce::AccessibilityHandler*> findItemsOf (juce::Component* menu)
{
    std::vector<juce::AccessibilityHandler*> items;

    if (menu != nullptr)
        for (auto* child : menu->getChildren())
            if (auto* handler = child->getAccessibilityHandler();
                handler != nullptr && handler->getTitle().isNotEmpty())
                items.push_back (handler);

    return items;
}

std::vector<juce::AccessibilityHandler*> findMenuItems()
{
    return findItemsOf (findOpenMenu());
}
} // namespace

void moveMouse (juce::Component& target, Position position)
{
    ASSERT_TRUE (target.isShowing()) << "The mouse cannot reach \"" << target.getName() << "\"";

    getPointer().window = target.getTopLevelComponent();
    moveToScreenPosition (target.localPointToGlobal (position.value_or (target.getLocalBounds().getCentre())));
    pumpPendingMessages();
}

void pressMouse (juce::Component& target, Position position, int flags)
{
    startGesture (target, position);
    sendMouseEvent (flags);
    pumpPendingMessages();
}

void releaseMouse()
{
    sendMouseEvent (juce::ModifierKeys::currentModifiers.withoutMouseButtons().getRawFlags());
    ModifierSource::set (0);
    pumpPendingMessages();
}

void click (juce::Component& target, Position position, int flags)
{
    // No time passes between the two, or a menu that the press opens could take the release as a choice.
    startGesture (target, position);
    sendMouseEvent (flags);
    releaseMouse();
}

void rightClick (juce::Component& target, Position position)
{
    click (target, position, rightButton);
}

void doubleClick (juce::Component& target, Position position, int flags)
{
    click (target, position, flags);
    sendMouseEvent (flags);
    releaseMouse();
}

void drag (juce::Component& target, juce::Point<int> offset, Position start, int flags)
{
    pressMouse (target, start, flags);
    const auto origin = getPointer().screenPosition;

    for (int step = 1; step <= dragSteps; ++step)
    {
        moveToScreenPosition (origin + offset * step / dragSteps);
        pumpPendingMessages();
    }

    releaseMouse();
}

void turnWheel (juce::Component& target, float deltaY, Position position, int keyFlags)
{
    startGesture (target, position);
    ModifierSource::set (keyFlags);

    if (auto* peer = getPointersPeer())
        peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse,
                                peer->globalToLocal (getPointer().screenPosition.toFloat()), ++getPointer().timeMs,
                                { 0.0f, deltaY, false, false, false });

    ModifierSource::set (0);
    pumpPendingMessages();
}

void pressKey (juce::Component& anyInWindow, const juce::KeyPress& key)
{
    auto* peer = anyInWindow.getPeer();
    ASSERT_NE (peer, nullptr) << "\"" << anyInWindow.getName() << "\" is in no window";

    const juce::Component::SafePointer<juce::Component> window (&peer->getComponent());

    // Buttons watch the real keyboard for their shortcuts, so a key that nothing has used is handed to them here.
    if (! peer->handleKeyPress (key) && window != nullptr)
        for (auto* button : findChildren<juce::Button> (*window))
            if (button->isRegisteredForShortcut (key) && ! button->isCurrentlyBlockedByAnotherModalComponent())
                button->triggerClick();

    // A key posts a click, whose handler may end a modal state, whose callback is posted in turn.
    pumpPendingMessages();
    pumpPendingMessages();
}

void pressKey (juce::Component& anyInWindow, int keyCode)
{
    pressKey (anyInWindow, juce::KeyPress (keyCode));
}

void typeText (juce::Component& anyInWindow, const juce::String& text)
{
    auto& window = *anyInWindow.getTopLevelComponent();

    for (const auto character : text)
        pressKey (window, juce::KeyPress ((int) character, {}, character));
}

bool waitForKeyboardFocus (juce::Component& component)
{
    // The window that a closed one handed the focus back to may get it from the system only after a new one has
    // asked for it: the new one asks again now and then, as a user would click into it.
    int numPolls = 0;

    return pumpUntil (
        [&]
        {
            if (component.hasKeyboardFocus (true))
                return true;

            if (++numPolls % 250 == 0)
                component.grabKeyboardFocus();

            return false;
        });
}

juce::StringArray getMenuItems()
{
    juce::StringArray texts;

    for (auto* item : findMenuItems())
        texts.add (item->getTitle());

    return texts;
}

juce::StringArray getEnabledMenuItems()
{
    juce::StringArray texts;

    for (auto* item : findMenuItems())
        if (item->getActions().contains (juce::AccessibilityActionType::press))
            texts.add (item->getTitle());

    return texts;
}

bool chooseMenuItem (const juce::String& text)
{
    // The item is looked for again in its own menu: a sub-menu that the pointer opens on its way takes the modal
    // state from that menu.
    const juce::Component::SafePointer<juce::Component> menu (findOpenMenu());

    const auto findItem = [&text, &menu]() -> juce::AccessibilityHandler*
    {
        for (auto* item : findItemsOf (menu.getComponent()))
            if (item->getTitle() == text && item->getActions().contains (juce::AccessibilityActionType::press))
                return item;

        return nullptr;
    };

    auto* item = findItem();

    if (item == nullptr)
        return false;

    // The pointer rests on the item, as a user's would: a menu that sees it resting on another for a moment opens
    // that one's sub-menu in place of the chosen one's.
    moveMouse (item->getComponent());
    item = findItem();

    if (item == nullptr || ! item->getActions().invoke (juce::AccessibilityActionType::press))
        return false;

    // The menu's end is posted, then the item's action, then a combo box's change.
    for (int round = 0; round < 3; ++round)
        pumpPendingMessages();

    return true;
}
} // namespace support
