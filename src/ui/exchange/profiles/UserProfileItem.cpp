#include "ui/exchange/profiles/UserProfileItem.h"

#include "halden/juce_ext/Conversions.h"
#include "ui/exchange/common/DesignScale.h"
#include "ui/exchange/profiles/ProfileElements.h"
#include "ui/look/images/CustomImageCache.h"

namespace
{
constexpr int designWidth = 880;
constexpr float insetProportion = 3.0f / 220.0f, cornerProportion = 0.015f;
constexpr float hoverBrightness = 0.02f;

constexpr float pictureLeft = 21.0f, pictureSide = 83.0f;
const juce::Rectangle<int> toggleArea { 774, 54, 60, 60 };
const juce::Rectangle<int> firstLabelArea { 115, 17, 650, 32 };
constexpr int labelPitch = 45;
constexpr float fontHeight = 30.0f;
} // namespace

UserProfileItemBase::UserProfileItemBase (LumenMainComponent& exchangeWindow, LumenUserInfo userInfo)
    : UserImageHelperButton (exchangeWindow.manager, {}),
      window (exchangeWindow),
      user (std::move (userInfo)),
      authorLabel ("Author", Halden::juce_ext::toJuceString (user.name)),
      presetsLabel ("Presets", juce::String (user.presetCount) + " Presets"),
      followToggle (CustomImageCache::getImage ("LM_Follow_Icon_Filmstrip.png"))
{
    for (auto* label : { &authorLabel, &followersLabel, &presetsLabel })
    {
        label->setColour (juce::Label::textColourId,
                          label == &authorLabel ? getLumenWhiteColour() : getLumenLabelColour());
        label->setJustificationType (juce::Justification::centredLeft);
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (label);
    }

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

void UserProfileItem::paint (juce::Graphics& g)
{
    const DesignScale scale (*this, designWidth);
    const auto plate = getLocalBounds().toFloat().reduced ((float) getWidth() * insetProportion);

    g.setColour (getLumenDarkColour().brighter (isMouseOver (true) ? hoverBrightness : 0.0f));
    g.fillRoundedRectangle (plate, cornerProportion * plate.getWidth());

    const float side = scale (pictureSide);
    drawRoundUserImage (g, plate.withSizeKeepingCentre (side, side).withX (plate.getX() + scale (pictureLeft)),
                        juce::Colours::transparentBlack);
}

void UserProfileItem::resized()
{
    const DesignScale scale (*this, designWidth);
    const int inset = (int) ((float) getWidth() * insetProportion);

    const auto place = [&] (juce::Component& child, juce::Rectangle<int> area)
    { child.setBounds (scale (area).getSmallestIntegerContainer().translated (inset, inset)); };

    place (followToggle, toggleArea);
    auto labelArea = firstLabelArea.translated (0, inset);

    for (auto* label : { &authorLabel, &followersLabel, &presetsLabel })
    {
        label->setFont (label == &authorLabel ? scale.bold (fontHeight) : scale.regular (fontHeight));
        place (*label, labelArea);
        labelArea.translate (0, labelPitch);
    }
}
