#pragma once

#include "korvex/settings/KorvexGlobalSettings.h"
#include "ui/browsers/filter/BrowserFilterListComponent.h"

class FilterHeaderGestures;

/** A browser's filter lists side by side, with an order, widths and visibility of their own. It is as wide as its
    visible lists. Column ids that no list has are ignored. */
class BrowserFilterComponent final : public juce::Component
{
public:
    using List = BrowserFilterListComponent;

    /** A table column's id and title. */
    using BrowserColumn = std::pair<int, juce::String>;

    /** It starts from the instance's layout, or else the saved default, and leaves its layout with the instance. */
    BrowserFilterComponent (std::vector<BrowserColumn>, List::Listener&, KorvexGlobalSettings::Browser,
                            BrowserFilterComponentSettings::Columns& instanceLayout);
    ~BrowserFilterComponent() override;

    /** A refill is these three, in this order. */
    void clearAllValues (RefillFlags);
    void addColumnValue (int columnId, const juce::String& cellText);
    void refreshAllLists();

    void setActiveColumn (int columnId);

    /** The selected values of each list that has any, by column id. */
    std::map<int, juce::StringArray> getSelections() const;
    /** Copies nothing: the browsers ask at every tick. */
    bool hasAnySelection() const;
    void clearAllSelections();

    /** Positions count the hidden lists too. */
    int getNumLists() const { return (int) lists.size(); }
    List& getList (int index) const { return *lists[(size_t) index]; }
    int indexOfColumn (int columnId) const;

    void moveColumn (int columnId, int newIndex);
    void setColumnWidth (int columnId, int width);
    void resizeColumnToFit (int columnId);
    void resizeAllColumnsToFit();
    void restoreFactoryLayout();

    bool isColumnVisible (int columnId) const;
    void setColumnVisible (int columnId, bool shouldBeVisible);
    int getNumVisibleColumns() const;
    FilterColumnState getColumnState (int index) const;
    void showMenu (int clickedColumnId);

    void resized() override;

private:
    List* findList (int columnId) const;
    void handleMenuResult (int command, int clickedColumnId);
    BrowserFilterComponentSettings::Columns getColumnStates() const;

    const std::vector<BrowserColumn> columns;
    const std::shared_ptr<KorvexGlobalSettings> settings = KorvexGlobalSettings::getInstance();
    BrowserFilterComponentSettings& savedDefault;
    BrowserFilterComponentSettings::Columns& store;
    const std::unique_ptr<FilterHeaderGestures> gestures;
    std::vector<std::unique_ptr<List>> lists;
};
