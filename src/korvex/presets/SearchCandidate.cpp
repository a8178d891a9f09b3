/*
 * Prepares the text that a search compares with: a trimmed, lower-case name for each item, and one
 * long line for a trace.
 */
#include "korvex/presets/SearchCandidate.h"

#include "korvex/presets/search/SearchText.h"
#include "korvex/product/keys/ProgramKeys.h"

SearchCandidate::SearchCandidate (std::string sectionName, std::string name, std::string textToSearch)
    : section (std::move (sectionName)),
      itemName (std::move (name)),
      searchText (std::move (textToSearch)),
      matchName (toSearchQuery (itemName))
{
}

std::string makeTraceSearchText (const std::string& section, const Halden::Program& program)
{
    using namespace ProgramKeys;
    auto text = section + " " + program.getName();

    for (const auto* key : { traceCategory, tracePreamp, traceCompressor, traceMasterEq, traceEffect, traceNotes })
        text += " " + program.getMetadataText (key);

    // Lowered once, after the joining. An attribute without text would still add its blank.
    return toSearchCase (std::move (text));
}
