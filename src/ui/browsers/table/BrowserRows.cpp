/*
 * Keeps a browser's rows once and works on indices into them: sort fills an order of all rows, and
 * filter copies that order into the shown list and strikes out what does not match. The calls
 * therefore go assign, sort, filter, and a new order reaches the shown rows only through the next
 * filter. Each filter column has its distinct texts numbered in advance, so a selection is tested
 * once per text instead of once per row.
 */
#include "ui/browsers/table/BrowserRows.h"

#include "korvex/presets/search/SearchText.h"
#include "korvex/product/keys/PresetBrowserUtils.h"

#include <numeric>
#include <unordered_map>

namespace
{
constexpr int nameColumnId = 1;

bool hasAnyValue (const juce::String& cellText, const juce::StringArray& selectedValues)
{
    return std::ranges::any_of (splitCellValues (cellText),
                                [&] (const auto& value) { return selectedValues.contains (value); });
}
} // namespace

juce::StringArray splitCellValues (const juce::String& cellText)
{
    auto values = juce::StringArray::fromTokens (cellText, PresetBrowserUtils::valueSeparator, {});
    values.trim();
    return values;
}

BrowserRows::BrowserRows (const std::vector<std::pair<int, juce::String>>& filterColumns)
{
    for (const auto& [id, title] : filterColumns)
        columns.try_emplace (id);
}

void BrowserRows::assign (std::vector<BrowserRow> newRows, const ItemTest& isFavourite)
{
    // The old indices and the old sort key go first: the indices belong to rows that are about to
    // vanish, and an unchanged key would make the next sort return early.
    shown.clear();
    order.clear();
    sortedBy.reset();
    entries.clear();
    entries.reserve (newRows.size());

    for (auto& row : newRows)
    {
        std::string text;

        // The NUL after each cell keeps a query from matching across two cells: "ab" is not found
        // in a row with the cells "a" and "b".
        for (const auto& cell : row.cells)
            text.append (cell.toRawUTF8()).push_back ('\0');

        // The favourite cell is added after the search text has been built, so its "1" or "0" is
        // not part of that text.
        row.cells.emplace_back();
        entries.push_back ({ std::move (row), toSearchCase (std::move (text)) });
    }

    updateFavourites (isFavourite);
    indexFilterColumns();
}

void BrowserRows::indexFilterColumns()
{
    for (auto& [id, column] : columns)
    {
        std::unordered_map<juce::String, size_t> indices;
        column = {};

        for (const auto& entry : entries)
        {
            // Cells with the texts A, B, A give the texts {A, B} and the row numbers {0, 1, 0},
            // because try_emplace keeps the number a text already has.
            const auto [found, isNew] = indices.try_emplace (entry.row.getText (id), column.texts.size());

            if (isNew)
                column.texts.push_back (found->first);

            column.textOfRow.push_back (found->second);
        }
    }
}

void BrowserRows::updateFavourites (const ItemTest& isFavourite)
{
    const juce::String yes ("1"), no ("0");

    for (auto& [row, searchText] : entries)
    {
        const auto& text = isFavourite (row.item) ? yes : no;

        // A changed heart spoils the kept order only if the rows are sorted by this last column;
        // the reset makes the next sort run in full.
        if (std::exchange (row.cells.back(), text) != text && sortedBy && sortedBy->first == (int) row.cells.size())
            sortedBy.reset();
    }
}

void BrowserRows::sort (int columnId, bool ascending)
{
    if (std::exchange (sortedBy, std::pair (columnId, ascending)) == std::pair (columnId, ascending))
        return;

    order.resize (entries.size());
    // Sorting starts from the source order, so the stable sort leaves rows that tie in both column
    // and name in that order, in either direction.
    std::iota (order.begin(), order.end(), size_t { 0 });

    if (columnId == 0)
        return;

    const auto comesFirst = [&] (size_t first, size_t second)
    {
        const auto &a = entries[first].row, &b = entries[second].row;
        auto result = a.getText (columnId).compareNatural (b.getText (columnId));

        if (result == 0)
            result = a.getText (nameColumnId).compareNatural (b.getText (nameColumnId));

        return ascending ? result < 0 : result > 0;
    };

    std::ranges::stable_sort (order, comesFirst);
}

void BrowserRows::filter (const juce::String& searchText, const Selections& selections, const ItemTest& isListed)
{
    const auto query = toSearchCase (searchText.toStdString());

    const auto isLeftOut = [&] (size_t index)
    {
        const auto& [row, text] = entries[index];
        // An empty query is found at position 0 and keeps the row. The favourite cell is compared
        // whole, so the search text "1" also finds the favourites.
        const auto isFound = text.find (query) != std::string::npos || row.cells.back() == searchText;
        return ! isFound || ! isListed (row.item);
    };

    shown = order;
    std::erase_if (shown, isLeftOut);

    for (const auto& [id, selectedValues] : selections)
    {
        const auto& column = columns.at (id);
        std::vector<bool> isAccepted;

        for (const auto& text : column.texts)
            isAccepted.push_back (hasAnyValue (text, selectedValues));

        std::erase_if (shown, [&] (size_t index) { return ! isAccepted[column.textOfRow[index]]; });
    }
}

bool BrowserRows::anyOf (const ItemTest& test) const
{
    return std::ranges::any_of (entries, [&] (const Entry& entry) { return test (entry.row.item); });
}

const BrowserRow* BrowserRows::getShown (int index) const
{
    return juce::isPositiveAndBelow (index, getNumShown()) ? &entries[shown[(size_t) index]].row : nullptr;
}

void BrowserRows::forEachShownText (const std::function<void (int, const juce::String&)>& visit) const
{
    for (const auto& [id, column] : columns)
    {
        std::vector<bool> isVisited (column.texts.size());

        for (const auto index : shown)
        {
            if (const auto text = column.textOfRow[index]; ! isVisited[text])
            {
                isVisited[text] = true;
                visit (id, column.texts[text]);
            }
        }
    }
}
