#pragma once

#include "ui/browsers/table/BrowserRow.h"

/** All rows of a browser, and which of them are shown in what order. The order, the lower-case texts and each filter
    column's distinct texts are kept, so a keystroke or a click in a filter list costs one pass over the rows. */
class BrowserRows
{
public:
    using ItemTest = std::function<bool (const BrowserItem&)>;

    /** The selected values of each filter column that has any. */
    using Selections = std::map<int, juce::StringArray>;

    explicit BrowserRows (const std::vector<std::pair<int, juce::String>>& filterColumns);

    /** Gives each row a last cell, "1" for a favourite and "0" otherwise. Nothing is shown until the next filter. */
    void assign (std::vector<BrowserRow> newRows, const ItemTest& isFavourite);

    /** Changes only those cells: the shown rows stay where they are. */
    void updateFavourites (const ItemTest& isFavourite);

    /** In natural order, then by the first column; column 0 is the order of the source. Filter again afterwards. */
    void sort (int columnId, bool ascending);

    /** Shows the listed rows that contain the text in some cell, and have a selected value in each such column. */
    void filter (const juce::String& searchText, const Selections&, const ItemTest& isListed);

    bool anyOf (const ItemTest& test) const;
    int getNumShown() const { return (int) shown.size(); }

    /** Null outside the shown rows. */
    const BrowserRow* getShown (int index) const;

    /** Visits each text that a filter column has among the shown rows, once. */
    void forEachShownText (const std::function<void (int columnId, const juce::String&)>& visit) const;

private:
    struct Entry
    {
        BrowserRow row;
        std::string searchText; // the cells before the last in lower case, each followed by a NUL
    };

    struct FilterColumn
    {
        std::vector<juce::String> texts;
        std::vector<size_t> textOfRow;
    };

    void indexFilterColumns();

    std::vector<Entry> entries;
    std::map<int, FilterColumn> columns;
    std::vector<size_t> order, shown;
    std::optional<std::pair<int, bool>> sortedBy;
};

/** The comma-separated values of a cell, trimmed. */
juce::StringArray splitCellValues (const juce::String& cellText);
