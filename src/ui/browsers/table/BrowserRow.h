#pragma once

#include "ui/browsers/BrowserLibrary.h"

/** One item with the texts of its cells, in the order of the column ids, which start at 1. */
struct BrowserRow
{
    BrowserRow (BrowserItem rowItem, std::initializer_list<juce::String> firstCells, const TraceTexts& traceTexts)
        : item (std::move (rowItem))
    {
        cells.reserve (firstCells.size() + traceTexts.size() + 1);
        cells.insert (cells.end(), firstCells);
        cells.insert (cells.end(), traceTexts.begin(), traceTexts.end());
    }

    const juce::String& getText (int columnId) const { return cells[(size_t) columnId - 1]; }

    BrowserItem item;
    std::vector<juce::String> cells;
};
