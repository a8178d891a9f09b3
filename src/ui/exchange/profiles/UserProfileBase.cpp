#include "ui/exchange/profiles/UserProfileBase.h"

#include "halden/juce_ext/Conversions.h"
#include "ui/exchange/common/ExchangeRequests.h"
#include "ui/exchange/common/PanelAlerts.h"
#include "ui/exchange/profiles/ProfileElements.h"
#include "ui/exchange/profiles/UserProfilesList.h"

using Halden::juce_ext::toJuceString;

UserProfileBase::UserProfileBase (LumenUserInfo userInfo, LumenMainComponent& exchangeWindow)
    : UserImageHelperButton (exchangeWindow.manager, "User Profile - " + toJuceString (userInfo.name)),
      profileLookAndFeel (TraceLumenUserProfileLookAndFeel::getShared()),
      followLookAndFeel (getSharedTraceLumenUserProfileFollowBtnLookAndFeel()),
      user (std::move (userInfo)),
      window (exchangeWindow),
      nameLabel ("User Name", toJuceString (user.name)),
      checkMark (makeCheckMark (user.userCheckmark))
{
    setLookAndFeel (&profileLookAndFeel.get());
    followButton.setLookAndFeel (&followLookAndFeel.get());

    nameLabel.setJustificationType (juce::Justification::centredLeft);
    nameLabel.setTooltip (nameLabel.getText());
    setTextAndTooltip (followeesButton, juce::String (user.followeeCount) + " Following");
    showFollowers();

    followButton.onClick = [this] { performFollowOrUnfollow(); };
    followersButton.onClick = [this] { launchFollowersPopup(); };
    followeesButton.onClick = [this] { launchFolloweesPopup(); };

    setImageSource (user.image, user.imageUrl);
}

UserProfileBase::~UserProfileBase()
{
    setLookAndFeel (nullptr);
}

void UserProfileBase::showFollowers()
{
    setTextAndTooltip (followersButton, describeFollowers (user));
    showFollowState (followButton, user);
}

void UserProfileBase::performFollowOrUnfollow()
{
    toggleFollowing (*this, user, window, [this] { showFollowers(); });
}

void UserProfileBase::launchUsersPopup (const juce::String& title, UserListRequest request)
{
    const auto job = [name = toJuceString (user.name), request] (const LumenClient& client)
    {
        LumenUserListResponse reply;
        reply.errorText = std::invoke (request, client, name, reply);
        return reply;
    };

    const auto onReply = [self = SafePointer (this), &view = window, title] (const LumenUserListResponse& reply)
    {
        if (self == nullptr)
            return;

        if (reply.errorText.isEmpty())
            PanelAlerts::show (std::make_unique<UserProfilesList> (title, reply.users, view), view, {},
                               PanelAlerts::Fit::shortened);
        else
            showActionError (view, "User Following Data Action Failed", reply.errorText);
    };

    runExchangeRequest (manager, window, "Loading", job, onReply, false);
}
