#include "ui/widgets/knobs/ConfigurableControl.h"

namespace
{
constexpr int minMenuWidth = 128;
constexpr int maxMenuColumns = 28;
} // namespace

bool ConfigurableControl::isConfigurationTrigger (juce::ModifierKeys modifiers) const
{
    return menu.getNumItems() > 0 && modifiers.getRawFlags() == triggerModifiers;
}

void ConfigurableControl::showConfigurationMenu (juce::Rectangle<int> screenArea)
{
    updateMenuItemStatus();
    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withTargetScreenArea (screenArea)
                            .withMinimumWidth (minMenuWidth)
                            .withMaximumNumColumns (maxMenuColumns));
}

void ConfigurableControl::updateMenuItemStatus()
{
    if (statusChecker == nullptr)
        return;

    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
    {
        auto& item = items.getItem();
        item.isEnabled = ! statusChecker->isEnabled || statusChecker->isEnabled (item.itemID, item.text);
        item.isTicked = statusChecker->isTicked && statusChecker->isTicked (item.itemID, item.text);
    }
}
