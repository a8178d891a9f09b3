#pragma once

#include "ui/browsers/table/BrowserDescription.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A browser's column headers: three clicks sort up, down and not at all, a double click on a border fits a column,
    and the menu keeps layouts in the settings file. */
class BrowserTableHeader final : public juce::TableHeaderComponent
{
public:
    BrowserTableHeader (juce::TableListBox& owner, const BrowserDescription&);

    /** From the instance's layout; without one from the saved default; without that as from the factory. */
    void setUpColumns (const TableSettings::Columns& instanceLayout);
    TableSettings::Columns getColumnStates() const;

    void columnClicked (int columnId, const juce::ModifierKeys&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void addMenuItems (juce::PopupMenu&, int clickedColumnId) override;
    void reactToMenuItem (int command, int clickedColumnId) override;
    void showColumnChooserMenu (int clickedColumnId) override;

private:
    void setFactoryColumns();
    void appendColumn (int id, int width);
    int getFactoryWidth (int id) const;
    bool isResizable (int id) const { return id > 0 && id != description.getFavouriteColumnId(); }
    void saveAsDefault() const;

    juce::TableListBox& table;
    const BrowserDescription description;
    const std::shared_ptr<KorvexGlobalSettings> settings = KorvexGlobalSettings::getInstance();
};
