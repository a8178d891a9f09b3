#pragma once

#include <juce_core/juce_core.h>

#include <optional>

enum class LumenSortOrder
{
    standard = 0,
    mostRelevant = 1,
    leastRelevant = 2,
    newest = 3,
    oldest = 4,
    mostPopular = 5,
    fromFollowedUsers = 6,
    featured = 7,
    liked = 8,
    bookmarked = 9,
    hottest = 10
};

/** One query for a page of items. An empty text restricts nothing. */
struct LumenSearchQuery
{
    int page = 1;
    int pageSize = 0;
    LumenSortOrder sortOrder = LumenSortOrder::standard;
    juce::String searchText {};
    juce::String userName {};
    juce::String entityType {};
};

/** A query in the terms of the service. */
struct LumenSearchParams
{
    LumenSearchParams (const LumenSearchQuery& query, const juce::String& productType);

    juce::var toVar() const;
    juce::URL addToQuery (juce::URL address) const;

    juce::String productType;
    std::optional<juce::String> entityType;
    std::optional<juce::String> userName;
    std::optional<juce::String> search;
    bool groupFolders = true;
    bool fromFollowedUsers;
    bool featured;
    juce::String sort;
    int page;
    int pageSize;
};
