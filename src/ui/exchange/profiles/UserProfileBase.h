#pragma once

#include "ui/exchange/LumenMainComponent.h"
#include "ui/exchange/common/UserImageHelper.h"
#include "ui/exchange/profiles/ProfileLookAndFeels.h"

/** A user's picture, name, counters and follow button, with their actions. A subclass adds those that it shows. */
class UserProfileBase : public UserImageHelperButton
{
public:
    ~UserProfileBase() override;

    const LumenUserInfo& getUser() const { return user; }

protected:
    UserProfileBase (LumenUserInfo, LumenMainComponent&);

    const juce::SharedResourcePointer<TraceLumenUserProfileLookAndFeel> profileLookAndFeel;
    const juce::SharedResourcePointer<TraceLumenUserProfileFollowBtnLookAndFeel> followLookAndFeel;

    LumenUserInfo user;
    LumenMainComponent& window;

    juce::Label nameLabel;
    juce::TextButton followersButton, followeesButton, followButton { "FollowButton" };

    /** Null unless the user is verified. */
    const std::unique_ptr<juce::Drawable> checkMark;

private:
    using UserListRequest = juce::String (LumenClient::*) (const juce::String&, LumenUserListResponse&) const;

    void showFollowers();
    void performFollowOrUnfollow();
    void launchFollowersPopup() { launchUsersPopup ("Followers", &LumenClient::getFollowers); }
    void launchFolloweesPopup() { launchUsersPopup ("Following", &LumenClient::getFollowees); }
    void launchUsersPopup (const juce::String& title, UserListRequest);
};
