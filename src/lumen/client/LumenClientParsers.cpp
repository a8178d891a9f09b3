#include "lumen/client/LumenClient.h"

#include "lumen/client/ReplyReading.h"

using namespace ReplyReading;

namespace
{
std::optional<LumenMonetisationState> findMonetisationState (const std::string& text)
{
    static constexpr std::pair<std::string_view, LumenMonetisationState> states[] = {
        { "non_eligible", LumenMonetisationState::nonEligible },       { "eligible", LumenMonetisationState::eligible },
        { "request_pending", LumenMonetisationState::requestPending }, { "enabled", LumenMonetisationState::enabled },
        { "manual_suspend", LumenMonetisationState::manualSuspend },
    };

    for (const auto& [name, state] : states)
        if (name == text)
            return state;

    return std::nullopt;
}

std::optional<bool> readStrictBool (const juce::var& value)
{
    return value.isBool() ? std::optional (static_cast<bool> (value)) : std::nullopt;
}

std::vector<LumenEntityChild> readChildren (const juce::var& array)
{
    std::vector<LumenEntityChild> children;

    if (array.isArray())
        for (const auto& child : *array.getArray())
            if (isObject (child))
                children.push_back (
                    { readText (child, "id"), readText (child, "name"), readText (child, "entity_type") });

    return children;
}
} // namespace

LumenEntity LumenClient::parseEntity (const juce::var& object)
{
    return { .id = readText (object, "id"),
             .name = readText (object, "name"),
             .entityType = readText (object, "entity_type"),
             .downloadCount = object["download_count"],
             .likeCount = object["like_count"],
             .entityMetadata = object["entity_metadata"],
             .userName = readText (object, "user_name"),
             .userType = readText (object, "user_type"),
             .userCheckmark = object["user_checkmark"],
             .createdAt = readText (object, "created_at"),
             .liked = object["liked"],
             .downloaded = object["downloaded"],
             .belongs = object["belongs"],
             .bookmarked = object["bookmarked"],
             .image = readText (object, "image"),
             .imageUrl = readText (object, "image_url"),
             .children = readChildren (object["children_presets"]) };
}

LumenUserInfo LumenClient::parseUserInfo (const juce::var& object)
{
    return { .name = readText (object, "name"),
             .userType = readText (object, "user_type"),
             .userCheckmark = object["user_checkmark"],
             .followerCount = object["num_followers"],
             .followeeCount = object["num_followees"],
             .presetCount = object["preset_count"],
             .image = readText (object, "image"),
             .biography = readText (object, "bio"),
             .imageUrl = readText (object, "image_url"),
             .following = readStrictBool (object["is_following"]),
             .showDashboard = readStrictBool (object["show_dashboard"]).value_or (false),
             .monetisationState = findMonetisationState (readText (object, "accumulation_status")) };
}

juce::String LumenClient::parsePage (const juce::var& object, LumenPage& page)
{
    page.currentPage = object["current_page"];
    page.pageSize = object["page_size"];
    page.totalPages = object["total_pages"];

    const auto readItem = [&page] (const juce::var& item)
    {
        page.items.add (parseEntity (item));
        return juce::String();
    };

    const auto error = readObjects (object["items"], readItem);

    if (error.isEmpty() && isObject (object["user_info"]))
        page.userInfo = std::make_shared<LumenUserInfo> (parseUserInfo (object["user_info"]));

    return error;
}

juce::String LumenClient::parseUserList (const juce::var& array, juce::Array<LumenUserInfo>& users)
{
    const auto readUser = [&users] (const juce::var& user)
    {
        users.add (parseUserInfo (user));
        return juce::String();
    };

    return readObjects (array, readUser, "Failed parsing response");
}
