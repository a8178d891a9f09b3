/*
 * Supplies the mark, the follower text and the follow button's state, and carries out a follow or
 * unfollow request. The request changes the user's record only after a reply without an error, and
 * the caller's onChanged can then refresh what is shown from that record.
 */
#include "ui/exchange/profiles/ProfileElements.h"

#include "halden/juce_ext/Conversions.h"
#include "ui/exchange/common/ExchangeRequests.h"
#include "ui/look/images/CustomImageCache.h"

namespace
{
constexpr int lowestVerifiedLevel = 10;
constexpr juce::uint32 checkMarkColour = 0xff2196f5;
} // namespace

std::unique_ptr<juce::Drawable> makeCheckMark (int checkMarkLevel)
{
    if (checkMarkLevel < lowestVerifiedLevel)
        return nullptr;

    const auto* drawing =
        CustomImageCache::getRecolouredDrawable ("checked.svg", juce::Colours::black, juce::Colour (checkMarkColour));

    if (drawing == nullptr)
        return nullptr;

    // The drawing stays with the cache, and a component can have just one parent, so each caller
    // gets a copy of its own.
    auto mark = drawing->createCopy();
    mark->setInterceptsMouseClicks (false, false);
    return mark;
}

juce::String describeFollowers (const LumenUserInfo& user)
{
    return juce::String (user.followerCount) + " Followers";
}

void setTextAndTooltip (juce::Button& button, const juce::String& text)
{
    button.setButtonText (text);
    button.setTooltip (text);
}

void showFollowState (juce::Button& button, const LumenUserInfo& user)
{
    // An unknown follow state counts as not following, here and in toggleFollowing, so the text
    // and the action agree.
    const bool isFollowed = user.following.value_or (false);

    setTextAndTooltip (button, isFollowed ? "Following" : "Follow");
    // Sending no notification keeps this update from being taken for a click by the button's
    // listeners.
    button.setToggleState (isFollowed, juce::dontSendNotification);
}

void toggleFollowing (juce::Component& view, LumenUserInfo& user, LumenMainComponent& window,
                      std::function<void()> onChanged)
{
    // The direction is settled once, so the request and the later change to the record can't
    // disagree.
    const bool shouldFollow = ! user.following.value_or (false);

    const auto job = [name = Halden::juce_ext::toJuceString (user.name), shouldFollow] (const LumenClient& client)
    {
        int statusCode = 0;
        return shouldFollow ? client.followUser (name, statusCode) : client.unfollowUser (name, statusCode);
    };

    const auto onReply = [safeView = juce::Component::SafePointer (&view), &user, shouldFollow,
                          onChanged = std::move (onChanged)] (const juce::String& errorText)
    {
        // This check must come before any use of the user, since that reference points into the
        // view and dies with it.
        if (safeView == nullptr)
            return;

        if (errorText.isNotEmpty())
            return showActionError (*safeView.getComponent(), "User Follow Action Failed", errorText);

        user.following = shouldFollow;
        user.followerCount += shouldFollow ? 1 : -1;
        onChanged();
    };

    runExchangeRequest (window.manager, window, "Loading", job, onReply, false);
}
