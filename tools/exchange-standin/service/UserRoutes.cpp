/*
 * Serves user profiles and the follow relation between users. That relation is kept once, as ids
 * in the follower's followedIds: follow changes it, getFollowees reads it forwards, and
 * getFollowers searches all users for it backwards. Profiles go out through describe, which shapes
 * them for whoever is asking.
 */
#include "exchange-standin/service/ExchangeService.h"

namespace standin
{
// Counts are worked out afresh on each call, so no stored totals need updating when follows or
// items change.
Json ExchangeService::describe (const User& user, const User& viewer)
{
    const auto isFollower = [&user] (const User& other) { return other.followedIds.contains (user.id); };

    Json json { { "name", user.name },
                { "user_type", user.type },
                { "user_checkmark", user.checkmark },
                { "num_followers", std::ranges::count_if (catalogue.users, isFollower) },
                { "num_followees", user.followedIds.size() },
                { "preset_count", std::ranges::count (catalogue.items, user.id, &Item::ownerId) },
                { "bio", user.biography },
                { "image", user.picture },
                { "image_url", getFileAddress (user.picture) } };

    // Compares addresses, not ids: a copy of the viewer would be described as somebody else,
    // without the monetization fields.
    if (&user == &viewer)
        json.update (
            { { "accumulation_status", user.monetisation }, { "show_dashboard", user.monetisation == "enabled" } });
    else
        json["is_following"] = isFollower (viewer);

    return json;
}

Reply ExchangeService::getUserInfo (const Call& call)
{
    return answer (describe (call.user, call.user));
}

Reply ExchangeService::updateProfile (const Call& call)
{
    const auto parts = call.request.getFormParts();

    if (parts.empty())
        return refuse (422, "A multipart form is required");

    // Parts with other names are ignored, and of two with the same name the last wins.
    for (const auto& part : parts)
    {
        if (part.name == "bio")
            call.user.biography = part.content;

        if (part.name == "profile_pic")
            call.user.picture = catalogue.addFile (part.content);
    }

    return getUserInfo (call);
}

// Finds the text anywhere in a name, in either case: "RO" finds "Hero". Users without a name are
// left out.
Reply ExchangeService::searchUsers (const Call& call)
{
    const juce::String text (call.request.getParameter ("search"));
    auto matches = Json::array();

    for (const auto& user : catalogue.users)
        if (! user.name.empty() && juce::String (user.name).containsIgnoreCase (text))
            matches.push_back ({ { "name", user.name }, { "id", user.id } });

    return answer (matches);
}

Reply ExchangeService::follow (const Call& call)
{
    const auto* other = catalogue.findUser (&User::name, call.segment);

    if (other == nullptr)
        return refuse (404, "No such user");

    // The path gives a name, but the id is stored. Any verb other than POST unfollows.
    if (call.request.verb == "POST")
        call.user.followedIds.insert (other->id);
    else
        call.user.followedIds.erase (other->id);

    return answer (Json::object());
}

Reply ExchangeService::getFollowers (const Call& call)
{
    const auto* subject = catalogue.findUser (&User::name, call.segment);

    if (subject == nullptr)
        return refuse (404, "No such user");

    auto users = Json::array();

    // Described for the caller, so "is_following" tells whether the caller follows this user, not
    // whether the subject does.
    for (const auto& user : catalogue.users)
        if (user.followedIds.contains (subject->id))
            users.push_back (describe (user, call.user));

    return answer (users);
}

Reply ExchangeService::getFollowees (const Call& call)
{
    const auto* subject = catalogue.findUser (&User::name, call.segment);

    if (subject == nullptr)
        return refuse (404, "No such user");

    auto users = Json::array();

    // Each id must still belong to a user, as the result is dereferenced unchecked. follow stores
    // only ids of users it has found.
    for (const auto& id : subject->followedIds)
        users.push_back (describe (*catalogue.findUser (&User::id, id), call.user));

    return answer (users);
}

Reply ExchangeService::enableMonetisation (const Call& call)
{
    // describe compares with this exact word to show the dashboard.
    call.user.monetisation = "enabled";
    return answer ({ { "url", getAddress() + "/pages/payouts" } });
}
} // namespace standin
