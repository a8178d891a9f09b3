#pragma once

#include "korvex/settings/BrowserLayouts.h"
#include "ui/browsers/filter/BrowserFilterComponent.h"
#include "ui/browsers/filter/BrowserFilterViewport.h"
#include "ui/browsers/table/BrowserDescription.h"
#include "ui/browsers/table/BrowserRows.h"
#include "ui/browsers/table/BrowserSearchField.h"
#include "ui/browsers/table/ItemTable.h"
#include "ui/widgets/buttons/CloseButtonX.h"
#include "ui/widgets/labels/AutoResizableLabel.h"
#include "ui/widgets/view/AudioApplicationEditor.h"

class BrowserTableHeader;

/** What the four browsers share: a sortable table with hearts, narrowed by a search field and a strip of filter lists.

    Changes of the library only mark the rows as stale. They are rebuilt when next needed, so many changes cost one
    rebuild and a hidden browser costs none. The search text and the layouts are kept when it is destroyed.
*/
class TableBrowser : public Halden::juce_ext::AudioApplicationEditor,
                     public juce::ActionListener,
                     public juce::ActionBroadcaster,
                     protected ItemTableModel,
                     private juce::ChangeListener,
                     private juce::KeyListener,
                     private BrowserFilterListComponent::Listener
{
public:
    static constexpr int designWidth = 1154, designHeight = 438;

    ~TableBrowser() override;

    /** Starts afresh, for showing it with a cleared search: the loaded item is selected at the next refresh. */
    virtual void prepareForShow();

    /** The search text comes back when the empty field next gets the focus. */
    virtual void resetSearchAndFilter();

    /** Without apply, the rows stay as they are until they are next filtered. */
    void resetFilterSelection (bool apply);

    void setSearchText (const juce::String& text) { searchField.setSearchText (text); }

    /** Searches for the text, and shows it in the field. */
    void setSearchFieldText (const juce::String& text);

    /** Selects the first such row, now and whenever the shown rows change. */
    void selectPreset (const std::string& folder, const std::string& name, bool resetFirst = false);
    void selectItem (const BrowserItem& item, bool resetFirst);

    /** Loads and selects the shown row after or before the selected one, going round at the ends. */
    virtual void stepPreset (bool next);

    const BrowserRows& getRows() const { return rows; }

    void actionListenerCallback (const juce::String& message) override;
    void refreshView() override;
    void afterVisibilityChanged() override;
    void layoutComponents() override;
    void paint (juce::Graphics&) override;

protected:
    TableBrowser (const BrowserContext&, BrowserDescription);

    virtual std::vector<BrowserRow> collectRows() const = 0;
    virtual void showRowMenu (const BrowserItem&) = 0;

    /** Narrows the rows before the search and the filters do. */
    virtual bool isListed (const BrowserItem&) const { return true; }

    /** At each refresh: brings the rows up to date, and chooses between the table and a message. */
    virtual void updateContent();

    /** What to select on showing. */
    virtual std::optional<BrowserItem> getLoadedItem() const;

    virtual void loadItem (const BrowserItem& item) { library.load (item); }
    virtual void close() { setVisible (false); }

    void favouriteToggled (const BrowserItem&, bool favourite, bool notify) override;

    /** Pack presets' marks may have changed elsewhere: a sign-in, the database or the exchange. */
    virtual void favouritesArrived();

    bool isFavourite (const BrowserItem& item) const override { return library.isFavourite (item); }
    bool isHighlighted (const BrowserItem& item) const override { return library.isLoaded (item); }

    void invalidateRows() { rowsAreStale = true; }
    void rebuildRowsIfStale();
    void applyFilterAndSearch (RefillFlags);
    void selectLoadedItemAtNextRefresh();
    void clearSearchText() { searchField.putTextAside(); }

    void showTable();
    void loadAndSelectRow (int row);

    /** In place of the table and its controls. */
    void showMessage (const juce::String& text);

    const BrowserContext context;
    const BrowserLibrary library;

private:
    const BrowserRow* getRow (int index) const override { return rows.getShown (index); }
    int getNumRows() override { return rows.getNumShown(); }
    void cellClicked (int row, int columnId, const juce::MouseEvent&) override;
    void cellDoubleClicked (int row, int, const juce::MouseEvent&) override { loadRow (row); }
    void returnKeyPressed (int row) override { loadRow (row); }
    void sortOrderChanged (int columnId, bool ascending) override;
    int getColumnAutoSizeWidth (int columnId) override;

    using Component::keyPressed;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { invalidateRows(); }
    void filterSelectionChanged (int, const juce::StringArray&) override;
    void filterColumnChanged (int columnId) override;

    void setUpButtons();
    void toggleFilterView();
    void showControls (bool shouldShow);
    void updateFilterLists (RefillFlags);
    void selectStoredItem();
    void loadRow (int row);
    void updateFavourites();
    BrowserLayouts::Layout& getInstanceLayout() const { return context.layouts.byBrowser[description.browser]; }

    const BrowserDescription description;
    BrowserRows rows;
    BrowserItem itemToSelect, highlightedItem;
    bool rowsAreStale = true, isSelectPending = true, isFilterVisible = false;
    int outsideFavouriteChanges = 0;

    AutoResizableLabel messageLabel;
    BrowserSearchField searchField;
    BrowserTableHeader* header = nullptr; // the table owns it
    BrowserFilterComponent filterStrip;
    BrowserFilterViewport filterViewport;
    juce::DrawableButton filterButton { "buttonShowFilterComponent", juce::DrawableButton::ImageFitted };
    juce::DrawableButton resetFilterButton { "buttonResetFilterSelection", juce::DrawableButton::ImageFitted };
    CloseButtonX closeButton { "Close Browser" };
};
