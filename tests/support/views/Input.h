#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// Mouse and key events that enter through a window's peer, as the system's do: so hit tests, covering components,
// modal states and the keyboard focus all apply. The target must be showing. Positions are in its coordinates, and
// default to its centre. Each function delivers the messages that its events have posted.
namespace support
{
using Position = std::optional<juce::Point<int>>;

constexpr int leftButton = juce::ModifierKeys::leftButtonModifier;
constexpr int rightButton = juce::ModifierKeys::rightButtonModifier;

/** With a button held, this drags. */
void moveMouse (juce::Component& target, Position position = {});

/** The flags are those of juce::ModifierKeys: a button, and any keys. */
void pressMouse (juce::Component& target, Position position = {}, int flags = leftButton);
void releaseMouse();

void click (juce::Component& target, Position position = {}, int flags = leftButton);
void rightClick (juce::Component& target, Position position = {});
void doubleClick (juce::Component& target, Position position = {}, int flags = leftButton);

/** Presses, moves by the offset in several steps, and releases. */
void drag (juce::Component& target, juce::Point<int> offset, Position start = {}, int flags = leftButton);

/** A notch is about 0.2; positive is away from the user. */
void turnWheel (juce::Component& target, float deltaY, Position position = {}, int keyFlags = 0);

/** These go to whatever has the keyboard focus in the component's window. */
void pressKey (juce::Component& anyInWindow, const juce::KeyPress& key);
void pressKey (juce::Component& anyInWindow, int keyCode);
void typeText (juce::Component& anyInWindow, const juce::String& text);

/** Delivers messages until the keyboard focus is inside the component. A new window gets it once the system has made
    that window the active one, on a busy machine a while after it opened: keys pressed before that go elsewhere. */
[[nodiscard]] bool waitForKeyboardFocus (juce::Component& component);

/** Picks an item of the open popup menu, a combo box's included, without its sub-menus. False when there is no such
    enabled item; the menu then stays open. */
[[nodiscard]] bool chooseMenuItem (const juce::String& text);

/** The texts of the open popup menu's items; empty when no menu is open. */
juce::StringArray getMenuItems();

/** Those of them that can be chosen, a sub-menu's included. */
juce::StringArray getEnabledMenuItems();
} // namespace support
