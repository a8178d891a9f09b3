/*
 * Answers requests about packs, documents, announcements, settings, usage and chat from the
 * catalogue and the calling user's record. Most handlers take a Call, which carries the request,
 * the user and a path segment, and end in answer or refuse. Two pairs work together: markSeen
 * stores the ids that getAnnouncements looks up, and getProductData hands out the token that chat
 * demands.
 */
#include "exchange-standin/service/ExchangeService.h"

#include "lumen/support/LumenClock.h"

namespace standin
{
namespace
{
// Only reported to the client with the product data; nothing here counts it down.
constexpr int productDataLifetimeSeconds = 60;

// Name and Markdown text. getDocument searches this table, so a new entry is served without
// further code.
constexpr std::pair<const char*, const char*> documents[] = {
    { "ce_artist_agreement",
      "# Creator terms\n\nThese terms come from a test service and bind nobody.\n\n## Your traces\n\n"
      "- You keep the rights to what you upload.\n- Upload only what you have traced yourself.\n\n"
      "## Payments\n\nNo money changes hands here." },
    { "ce_faq", "# Questions about monetization\n\n## How do creators earn?\n\nBy the time for which others play their "
                "traces.\n\n"
                "## Can I stop?\n\nYes, at any time." },
};
} // namespace

// Both metadata keys read here must exist, as a const Json cannot add a missing one, and the date
// must be a string without a time: "2024-05-01" becomes "2024-05-01T12:00:00".
Json ExchangeService::describe (const Pack& pack)
{
    return { { "id", pack.id },
             { "title", pack.name },
             { "description", pack.metadata["description"] },
             { "release_date", pack.metadata["release_date"].get<std::string>() + "T12:00:00" },
             { "image", pack.picture },
             { "image_url", getFileAddress (pack.picture) },
             { "version", pack.version },
             { "entity_metadata", pack.metadata } };
}

Reply ExchangeService::getMagicLink (const Call&)
{
    return answer ({ { "url", getAddress() + "/pages/dashboard" } });
}

Reply ExchangeService::getDocument (const Call& call)
{
    for (const auto& [name, contents] : documents)
        if (call.request.getParameter ("name") == name)
            return answer ({ { "id", name }, { "name", name }, { "contents", contents }, { "version", 1 } });

    return refuse (404, "No such document");
}

Reply ExchangeService::getPacks (const Call&)
{
    auto packs = Json::array();

    for (const auto& pack : catalogue.packs)
    {
        packs.push_back (describe (pack));
        packs.back()["_filename_in_bucket"] = "pack_" + pack.id;
    }

    return answer (packs);
}

// Gives the archive's address, not its bytes. The path segment must equal the pack's id exactly.
Reply ExchangeService::downloadPack (const Call& call)
{
    const auto pack = std::ranges::find (catalogue.packs, call.segment, &Pack::id);
    return pack != catalogue.packs.end() ? answer ({ { "url", getFileAddress (pack->archive) } })
                                         : refuse (404, "No such pack");
}

// Packs come first, then featured folders. Both look up their ids in the same set of the user, so
// markSeen need not know which kind it is given.
Reply ExchangeService::getAnnouncements (const Call& call)
{
    auto announcements = Json::array();

    for (const auto& pack : catalogue.packs)
    {
        announcements.push_back (describe (pack));
        // Adds to the pack's own description, whereas a folder's goes under "preset" below.
        announcements.back().update ({ { "notification_type", "downloadable_pack" },
                                       { "filename_in_bucket", "pack_" + pack.id },
                                       { "seen", call.user.seenIds.contains (pack.id) } });
    }

    for (const auto& item : catalogue.items)
        if (item.featured && item.entityType == Catalogue::folderType)
            announcements.push_back ({ { "notification_type", "trace_pack" },
                                       { "id", item.id },
                                       { "title", item.name },
                                       { "preset", describe (item, call.user) },
                                       { "seen", call.user.seenIds.contains (item.id) } });

    return answer (announcements);
}

// Expects an array of objects, each with a string "id"; other fields are ignored, so announcements
// can be posted back whole.
Reply ExchangeService::markSeen (const Call& call)
{
    for (const auto& announcement : Json::parse (call.request.body))
        call.user.seenIds.insert (announcement.at ("id").get<std::string>());

    return answer (Json::object());
}

Reply ExchangeService::getProductData (const Call& call)
{
    if (call.request.getParameter ("namespace") != "assistant")
        return refuse (404, "No such namespace");

    const Json configuration {
        { "chatbotId", "assistant" }, { "token", chatToken }, { "endpointURL", getAddress() + "/chat" },
        { "model", "canned" },        { "user", "user" },     { "userInputHelper", "" }
    };

    // Milliseconds become seconds, to match the lifetime below. The time is that of the answer, so
    // the lifetime starts anew with each request.
    return answer ({ { "namespace", "assistant" },
                     { "value", configuration },
                     { "last_modified", LumenClock::getWallTimeMs() / 1000 },
                     { "expire_in_seconds", productDataLifetimeSeconds } });
}

// Merges the posted items into the user's stored ones key by key, the later timestamp winning. The
// answer holds each posted namespace in full, so the client also gets keys that it did not send.
Reply ExchangeService::syncConfig (const Call& call)
{
    auto merged = Json::array();

    for (const auto& posted : Json::parse (call.request.body))
    {
        const std::string name = posted.at ("name");
        // emplace leaves a namespace that exists as it is and yields its place either way, so
        // items refers to the stored object, not a copy.
        auto& items = *call.user.namespaces.emplace (name, Json::object()).first;

        // The key is checked first because items[key] would add a null, on which at throws. With 5
        // stored, a posted 5 changes nothing and a posted 6 replaces the item.
        for (const auto& [key, item] : posted.at ("items").items())
            if (! items.contains (key) || items[key].at ("timestamp") < item.at ("timestamp"))
                items[key] = item;

        merged.push_back ({ { "name", name }, { "items", items } });
    }

    return answer (merged);
}

// Reports gather in the catalogue, for all users together, in order of arrival and with repeats
// kept.
Reply ExchangeService::reportUsage (const Call& call)
{
    for (const auto& report : Json::parse (call.request.body))
        catalogue.usageReports.push_back (report);

    return answer (Json::object(), 201);
}

// Takes the bare request, with no user, and so checks the authorization header itself against the
// token from getProductData.
Reply ExchangeService::chat (const Request& request)
{
    if (request.getHeader ("authorization") != "Bearer " + chatToken)
        return refuse (401, "Not authenticated");

    // Only the first message counts; a body without one throws.
    const std::string question = Json::parse (request.body).at ("messages").at (0).at ("content");
    auto suggestions = Json::array();

    // Offers every preset whatever the question: "Lead" in the pack "Blues" gets the full name
    // "Blues - Lead".
    for (const auto& pack : catalogue.packs)
        for (const auto& name : pack.presetNames)
            suggestions.push_back ({ { "name", name }, { "full_name", pack.name + " - " + name } });

    return answer ({ { "text", "For \"" + question + "\" I would start with one of these:\n```json\n"
                                   + suggestions.dump() + "\n```\nThen set the input gain by ear." } });
}
} // namespace standin
