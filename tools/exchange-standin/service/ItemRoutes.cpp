/*
 * Answers the requests that list, download, bookmark, upload and delete items. search and discover
 * bring their input into one JSON form, which findPage filters with matches, orders with sortItems
 * and cuts to a page; describe then turns an Item into JSON as one viewer sees it. Uploads and
 * deletions change catalogue.items directly, while downloads and bookmarks are noted in the
 * calling user's sets. Items in a folder stay out of the lists and appear through their folder.
 */
#include "exchange-standin/service/ExchangeService.h"

namespace standin
{
namespace
{
constexpr auto releaseDate = "2025-12-01T12:00:00";
constexpr int largestPageSize = 100;

bool matches (const Item& item, const User& owner, const Json& query, const User& viewer)
{
    const auto userName = query.value ("user_name", ""), entityType = query.value ("entity_type", "");

    // An absent or empty filter lets an item pass. Owner and viewer are compared by address, which
    // works because both refer to entries of catalogue.users. The search runs over name and owner
    // together, so "vocal mara" finds Warm Vocal by mara_vale. The sort key desc_bookmarked also
    // filters, leaving just the viewer's bookmarks.
    return item.folderId.empty() && (! item.hidden || &owner == &viewer) && (userName.empty() || userName == owner.name)
           && (entityType.empty() || entityType == item.entityType)
           && juce::String (item.name + " " + owner.name).containsIgnoreCase (juce::String (query.value ("search", "")))
           && (! query.value ("featured", false) || item.featured)
           && (! query.value ("from_followed_users", false) || viewer.followedIds.contains (owner.id))
           && (query.value ("sort", "") != "desc_bookmarked" || viewer.bookmarkedIds.contains (item.id));
}

void sortItems (std::vector<const Item*>& oldestFirst, const std::string& key)
{
    // The list arrives oldest first, so a key that ends in datetime needs no sorting; other keys,
    // the empty one included, order by downloads. Counts of 37, 74 and 10 become 10, 37, 74, and
    // the reversal below makes that 74, 37, 10, with the newer item first among equals.
    if (! key.ends_with ("datetime"))
        std::ranges::stable_sort (oldestFirst, {}, &Item::downloadCount);

    if (! key.starts_with ("asc"))
        std::ranges::reverse (oldestFirst);
}
} // namespace

Json ExchangeService::describe (const Item& item, const User& viewer)
{
    // The item's owner must be in the catalogue, since the result is dereferenced at once.
    const auto& owner = *catalogue.findUser (&User::id, item.ownerId);
    auto children = Json::array();

    for (const auto* child : catalogue.getChildren (item))
        children.push_back ({ { "id", child->id }, { "name", child->name }, { "entity_type", child->entityType } });

    return { { "id", item.id },
             { "name", item.name },
             { "entity_type", item.entityType },
             { "entity_metadata", item.metadata },
             { "download_count", item.downloadCount },
             { "like_count", 0 },
             { "created_at", releaseDate },
             { "user_name", owner.name },
             { "user_type", owner.type },
             { "user_checkmark", owner.checkmark },
             { "image", owner.picture },
             { "image_url", getFileAddress (owner.picture) },
             { "liked", false },
             { "downloaded", viewer.downloadedIds.contains (item.id) },
             { "bookmarked", viewer.bookmarkedIds.contains (item.id) },
             { "belongs", &owner == &viewer },
             { "children_presets", children } };
}

Json ExchangeService::findPage (const Json& query, const User& viewer)
{
    std::vector<const Item*> found;

    for (const auto& item : catalogue.items)
        if (matches (item, *catalogue.findUser (&User::id, item.ownerId), query, viewer))
            found.push_back (&item);

    sortItems (found, query.value ("sort", ""));

    // Page numbers below 1 count as 1, and the page size is held to 1 to 100, so the division
    // below never meets zero and page - 1 cannot wrap.
    const auto page = static_cast<size_t> (std::max (1, query.value ("page", 1)));
    const auto pageSize = static_cast<size_t> (std::clamp (query.value ("page_size", 1), 1, largestPageSize));

    // The page count rounds up: 49 matches at 20 a page give 68 / 20 = 3 pages, and no matches
    // give 0. Page 3 then covers indices 40 to 48, and a page past the end has an empty items
    // array.
    Json result { { "current_page", page },
                  { "page_size", pageSize },
                  { "total_pages", (found.size() + pageSize - 1) / pageSize },
                  { "items", Json::array() } };

    for (auto i = (page - 1) * pageSize; i < std::min (page * pageSize, found.size()); ++i)
        result["items"].push_back (describe (*found[i], viewer));

    if (const auto* author = catalogue.findUser (&User::name, query.value ("user_name", "")))
        result["user_info"] = describe (*author, viewer);

    return result;
}

Reply ExchangeService::search (const Call& call)
{
    // Both numbers are required, because std::stoi throws on text without one. The URL spells
    // page-size with a hyphen, the JSON query with an underscore.
    Json query { { "page", std::stoi (call.request.getParameter ("page")) },
                 { "page_size", std::stoi (call.request.getParameter ("page-size")) } };

    for (const auto* flag : { "featured", "from_followed_users" })
        query[flag] = call.request.getParameter (flag) == "true";

    for (const auto* text : { "sort", "search", "user_name", "entity_type" })
        query[text] = call.request.getParameter (text);

    return answer (findPage (query, call.user));
}

Reply ExchangeService::discover (const Call& call)
{
    const auto body = Json::parse (call.request.body);
    auto pages = Json::array(), features = Json::array(), creators = Json::array();

    for (const auto& query : body.at ("preset_requests"))
        pages.push_back (findPage (query, call.user));

    for (const auto& pack : catalogue.packs)
    {
        features.push_back (describe (pack));
        features.back().update ({ { "item_type", "downloadable_pack" }, { "show_release_date", true } });
    }

    // No sort key is given, so the most downloaded come first; in the catalogue as generated that
    // is the folder with 120.
    auto featuredPage = findPage ({ { "featured", true }, { "page_size", largestPageSize } }, call.user);

    for (const auto& item : featuredPage["items"])
        features.push_back ({ { "item_type", "preset" },
                              { "title", item["name"] },
                              { "release_date", releaseDate },
                              { "image", item["image"] },
                              { "image_url", item["image_url"] },
                              { "preset", item } });

    for (const auto& user : catalogue.users)
        if (! user.name.empty())
            creators.push_back (describe (user, call.user));

    return answer ({ { "preset_results", pages }, { "discover_items", features }, { "top_creators", creators } });
}

Reply ExchangeService::download (const Call& call)
{
    auto* item = catalogue.findItem (call.segment);

    if (item == nullptr || (item->hidden && item->ownerId != call.user.id))
        return refuse (404, "No such item");

    // insert reports whether the id is new, so a second POST by the same user does not count
    // again, and a GET never counts.
    if (call.request.verb == "POST" && call.user.downloadedIds.insert (item->id).second)
        ++item->downloadCount;

    if (item->entityType != Catalogue::folderType)
        return answer ({ { "url", getFileAddress (item->file) } });

    // A folder is generated and uploaded without a file of its own, so it answers with its
    // children's addresses, under urls instead of url.
    auto addresses = Json::array();

    for (const auto* child : catalogue.getChildren (*item))
        addresses.push_back (getFileAddress (child->file));

    return answer ({ { "urls", addresses } });
}

Reply ExchangeService::bookmark (const Call& call)
{
    if (catalogue.findItem (call.segment) == nullptr)
        return refuse (404, "No such item");

    if (call.request.verb == "POST")
        call.user.bookmarkedIds.insert (call.segment);
    else
        call.user.bookmarkedIds.erase (call.segment);

    return answer (Json::object());
}

Item* ExchangeService::findOwnItem (const Call& call, const std::string& name, const std::string& entityType)
{
    const auto folderId = call.request.getFormValue ("preset_folder_id");

    // Owner, name, type and folder together identify an item, so the same name may appear again in
    // another folder or with another type.
    for (auto& item : catalogue.items)
        if (item.ownerId == call.user.id && item.name == name && item.entityType == entityType
            && item.folderId == folderId)
            return &item;

    return nullptr;
}

Reply ExchangeService::upload (const Call& call)
{
    const auto& form = call.request;

    Item uploaded { .ownerId = call.user.id,
                    .name = form.getFormValue ("name"),
                    .entityType = form.getFormValue ("entity_type"),
                    .metadata = Json::parse (form.getFormValue ("entity_metadata")),
                    .folderId = form.getFormValue ("preset_folder_id"),
                    .hidden = form.getFormValue ("hidden") == "true" };

    const auto* folder = catalogue.findItem (uploaded.folderId);
    auto* existing = findOwnItem (call, uploaded.name, uploaded.entityType);

    if (! form.getFormValue ("impersonate_user_id").empty()
        || (! uploaded.folderId.empty() && (folder == nullptr || folder->ownerId != call.user.id)))
        return refuse (403, "You may upload only to your own profile.");

    if (form.verb == "POST" && existing != nullptr)
        return refuse (409, "A trace named '" + uploaded.name + "' already exists for your user.");

    if (form.verb == "PUT" && existing == nullptr)
        return refuse (404, "No such item");

    // The refusals come before this point, so a rejected upload leaves no file behind. A replaced
    // item keeps its id and its place in the list, which keeps bookmarks and the order by age
    // intact.
    uploaded.id = existing != nullptr ? existing->id : catalogue.makeId();
    uploaded.file = catalogue.addFile (form.getFormValue ("preset_file"));

    if (existing != nullptr)
        *existing = uploaded;
    else
        catalogue.items.push_back (uploaded);

    return answer (describe (uploaded, call.user), 201);
}

Reply ExchangeService::uploadFolder (const Call& call)
{
    const auto& form = call.request;

    const Item folder { .id = catalogue.makeId(),
                        .ownerId = call.user.id,
                        .name = form.getFormValue ("name"),
                        .entityType = Catalogue::folderType,
                        .metadata = Json::parse (form.getFormValue ("entity_metadata")),
                        .hidden = form.getFormValue ("hidden") == "true" };

    if (! form.getFormValue ("impersonate_user_id").empty())
        return refuse (403, "You may upload only to your own profile.");

    if (findOwnItem (call, folder.name, folder.entityType) != nullptr)
        return refuse (409, "A pack named '" + folder.name + "' already exists for your user.");

    // The parts gather in a local list, so a missing field, on which at() throws, leaves no
    // half-filled folder among the items.
    std::list<Item> uploaded { folder };

    for (const auto& part : Json::parse (form.getFormValue ("presets")))
        uploaded.push_back ({ .id = catalogue.makeId(),
                              .ownerId = call.user.id,
                              .name = part.at ("name"),
                              .entityType = part.at ("entity_type"),
                              .metadata = part.at ("entity_metadata"),
                              .file = catalogue.addFile (form.getFormValue (part.at ("file_parameter_name"))),
                              .folderId = folder.id,
                              .hidden = folder.hidden });

    // splice moves the nodes and empties uploaded, so the reply is made from folder, which was
    // copied in.
    catalogue.items.splice (catalogue.items.end(), uploaded);
    return answer (describe (folder, call.user), 201);
}

Reply ExchangeService::deleteItem (const Call& call)
{
    const auto* item = catalogue.findItem (call.segment);

    if (item == nullptr)
        return refuse (404, "No such item");

    if (item->ownerId != call.user.id)
        return refuse (403, "You may delete only your own items.");

    // Deleting a folder takes its children along. The test compares with the segment, not with
    // item, because item may already be destroyed when later elements are visited.
    catalogue.items.remove_if ([&] (const Item& other)
                               { return other.id == call.segment || other.folderId == call.segment; });
    return answer (Json::object());
}
} // namespace standin
