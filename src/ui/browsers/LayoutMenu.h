#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The commands that end the menus of the table headers and of the filter strips. Lower ids are column ids. */
namespace LayoutMenu
{
enum Command
{
    saveAsDefault = 1001,
    restoreFactorySettings,
    fitColumn,
    fitAllColumns
};

inline void addCommands (juce::PopupMenu& menu, bool isOnColumn, bool isColumnResizable)
{
    menu.addSeparator();
    menu.addItem (fitColumn, "Resize column to fit", isColumnResizable);
    menu.addItem (fitAllColumns, "Resize all to fit", isOnColumn);
    menu.addSeparator();
    menu.addItem (restoreFactorySettings, "Restore factory settings", isOnColumn);
    menu.addSeparator();
    menu.addItem (saveAsDefault, "Save as default settings", isOnColumn);
}
} // namespace LayoutMenu
