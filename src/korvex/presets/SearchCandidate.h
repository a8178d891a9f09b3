#pragma once

#include "halden/core/programs/Program.h"

#include <string>

/** One preset or trace as the global search sees it. */
struct SearchCandidate
{
    SearchCandidate (std::string sectionName, std::string name, std::string textToSearch);

    std::string section; ///< the bank or the pack
    std::string itemName;
    std::string searchText; ///< lower case; what the query's words are matched against
    std::string matchName;  ///< the item's name in lower case, trimmed
};

using ArtistPackSearchEntry = SearchCandidate;

/** The section, the program's name and its six trace attributes, joined by blanks, in lower case. */
std::string makeTraceSearchText (const std::string& section, const Halden::Program& program);
