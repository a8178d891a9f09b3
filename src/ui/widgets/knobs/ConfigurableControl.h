#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A control's configuration menu and the click that opens it. While the menu is empty, no click does. */
class ConfigurableControl
{
public:
    /** Decides the state of each item just before the menu opens. */
    struct ConfigurationMenuItemStatusChecker
    {
        using Predicate = std::function<bool (int itemId, const juce::String& itemText)>;

        Predicate isEnabled; // Without it, every item is.
        Predicate isTicked;  // Without it, none is.
    };

    virtual ~ConfigurableControl() = default;

    static int getDefaultTriggerModifiers() { return juce::ModifierKeys::rightButtonModifier; }

    /** The menu opens on a click with exactly these juce::ModifierKeys flags. */
    void setTriggerModifiers (int flags) { triggerModifiers = flags; }

    void addMenuItem (const juce::String& text, std::function<void()> action)
    {
        menu.addItem (text, std::move (action));
    }
    void clearMenu() { menu.clear(); }
    const juce::PopupMenu& getConfigurationMenu() const { return menu; }

    /** The checker is not owned, and may be null. */
    void setMenuItemStatusChecker (const ConfigurationMenuItemStatusChecker* checker) { statusChecker = checker; }

    bool isConfigurationTrigger (juce::ModifierKeys modifiers) const;
    virtual void showConfigurationMenu (juce::Rectangle<int> screenArea);
    void updateMenuItemStatus();

private:
    int triggerModifiers = getDefaultTriggerModifiers();
    juce::PopupMenu menu;
    const ConfigurationMenuItemStatusChecker* statusChecker = nullptr;
};
