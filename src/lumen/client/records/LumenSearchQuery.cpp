/*
 * Turns a caller's query into the service's terms, then writes those terms either as a JSON object
 * or as parameters of a web address. The constructor does all the translation: the sort order
 * becomes a sort key plus two flags, and empty texts become absent values. Both writers read only
 * the finished members and leave an absent text out altogether, so it never arrives as an empty
 * filter.
 */
#include "lumen/client/records/LumenSearchQuery.h"

namespace
{
// Several orders share a key: newest, fromFollowedUsers and featured all give "desc_datetime", and
// the flags set in the constructor tell them apart. Standard, mostPopular and a number outside the
// enum reach the last return.
const char* getSortKey (LumenSortOrder order)
{
    switch (order)
    {
        case LumenSortOrder::mostRelevant: return "desc_relevance";
        case LumenSortOrder::leastRelevant: return "asc_relevance";
        case LumenSortOrder::newest:
        case LumenSortOrder::fromFollowedUsers:
        case LumenSortOrder::featured: return "desc_datetime";
        case LumenSortOrder::oldest: return "asc_datetime";
        case LumenSortOrder::liked: return "desc_liked";
        case LumenSortOrder::bookmarked: return "desc_bookmarked";
        case LumenSortOrder::hottest: return "desc_hotness";
        case LumenSortOrder::standard:
        case LumenSortOrder::mostPopular: break;
    }

    return "desc_popularity";
}

std::optional<juce::String> unlessEmpty (const juce::String& text)
{
    return text.isEmpty() ? std::nullopt : std::optional (text);
}

juce::String toText (bool flag)
{
    // The address gets the words true and false, where toVar() stores real booleans.
    return flag ? "true" : "false";
}
} // namespace

// Leaves groupFolders at its default of true; a caller who wants otherwise sets it before writing
// the parameters out.
LumenSearchParams::LumenSearchParams (const LumenSearchQuery& query, const juce::String& product)
    : productType (product),
      entityType (unlessEmpty (query.entityType)),
      userName (unlessEmpty (query.userName)),
      search (unlessEmpty (query.searchText)),
      fromFollowedUsers (query.sortOrder == LumenSortOrder::fromFollowedUsers),
      featured (query.sortOrder == LumenSortOrder::featured),
      sort (getSortKey (query.sortOrder)),
      page (query.page),
      pageSize (query.pageSize)
{
}

juce::var LumenSearchParams::toVar() const
{
    juce::DynamicObject::Ptr object (new juce::DynamicObject);
    object->setProperty ("product_type", productType);

    if (entityType)
        object->setProperty ("entity_type", *entityType);

    if (userName)
        object->setProperty ("user_name", *userName);

    if (search)
        object->setProperty ("search", *search);

    object->setProperty ("group_folders", groupFolders);
    object->setProperty ("from_followed_users", fromFollowedUsers);
    object->setProperty ("featured", featured);
    object->setProperty ("sort", sort);
    object->setProperty ("page", page);
    object->setProperty ("page_size", pageSize);
    // The var takes its own reference, so the object outlives the local pointer.
    return object.get();
}

juce::URL LumenSearchParams::addToQuery (juce::URL address) const
{
    // The service spells the page size with a hyphen in a query, and with an underscore in JSON.
    address = address.withParameter ("product_type", productType)
                  .withParameter ("group_folders", toText (groupFolders))
                  .withParameter ("page", juce::String (page))
                  .withParameter ("page-size", juce::String (pageSize))
                  .withParameter ("from_followed_users", toText (fromFollowedUsers))
                  .withParameter ("featured", toText (featured))
                  .withParameter ("sort", sort);

    if (search)
        address = address.withParameter ("search", *search);

    if (userName)
        address = address.withParameter ("user_name", *userName);

    if (entityType)
        address = address.withParameter ("entity_type", *entityType);

    return address;
}
