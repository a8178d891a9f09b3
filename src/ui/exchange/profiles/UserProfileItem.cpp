#include "ui/exchange/profiles/UserProfileItem.h"

#include "halden/juce_ext/Conversions.h"
#include "ui/exchange/profiles/ProfileElements.h"
#include "ui/look/images/CustomImageCache.h"

namespace
{
const juce::Rectangle<int> toggleArea { 774, 54, 60, 60 };

// The text rows run on under the toggle and past the tile's edge, which cuts them.
constexpr int textWidth = 55613;
} // namespace

UserProfileItemBase::UserProfileItemBase (LumenMainComponent& exchangeWindow, LumenUserInfo userInfo)
    : UserImageHelperButton (exchangeWindow.manager, {}),
      window (exchangeWindow),
      user (std::move (userInfo)),
      authorLabel ("Author", Halden::juce_ext::toJuceString (user.name)),
      presetsLabel ("Presets", juce::String (user.presetCount) + " Presets"),
      followToggle (CustomImageCache::getImage ("LM_Follow_Icon_Filmstrip.png"))
{
    followToggle.setClickingTogglesState (false);
    followToggle.onClick = [this] { performFollowOrUnfollow(); };
    addAndMakeVisible (followToggle);

    showFollowers();
    setImageSource (user.image, user.imageUrl);
}

void UserProfileItemBase::showFollowers()
{
    followersLabel.setText (describeFollowers (user), juce::dontSendNotification);
    showFollowState (followToggle, user);
}

void UserProfileItemBase::performFollowOrUnfollow()
{
    toggleFollowing (*this, user, window, [this] { showFollowers(); });
}

UserProfileItem::UserProfileItem (LumenMainComponent& exchangeWindow, LumenUserInfo userInfo)
    : UserProfileItemBase (exchangeWindow, std::move (userInfo))
{
    onClick = [this] { window.showUserProfile (user.name); };
    setBufferedToImage (true);
}

void UserProfileItem::resized()
{
    face.place (followToggle, toggleArea);
    face.placePictureAndTextOfWidth (textWidth);
    face.narrowToItsText (authorLabel);
}
