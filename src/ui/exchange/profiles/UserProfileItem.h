#pragma once

#include "ui/exchange/LumenMainComponent.h"
#include "ui/exchange/items/TileFace.h"
#include "ui/widgets/buttons/ExchangeWidget.h"

/** The labels and the follow toggle of a user's tile. It neither styles nor places them. */
class UserProfileItemBase : public UserImageHelperButton
{
public:
    UserProfileItemBase (LumenMainComponent&, LumenUserInfo);

protected:
    void performFollowOrUnfollow();

    LumenMainComponent& window;
    LumenUserInfo user;
    juce::Label authorLabel, followersLabel { "Followers" }, presetsLabel;
    ExchangeWidget followToggle;

private:
    void showFollowers();
};

/** The tile of a user on the Discover page. A click opens the profile. */
class UserProfileItem final : public UserProfileItemBase
{
public:
    UserProfileItem (LumenMainComponent&, LumenUserInfo);

    void paint (juce::Graphics& g) override { face.paint (g); }
    void resized() override;

private:
    TileFace face { *this, authorLabel, followersLabel, presetsLabel };
};
