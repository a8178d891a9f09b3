#pragma once

#include "ui/exchange/LumenMainComponent.h"

// What the pages, rows, tiles and cards of users have in common.

inline const juce::Colour profileBackgroundColour (0xff292929);

/** The blue mark of a verified user, which takes no clicks. Null for anyone else. */
std::unique_ptr<juce::Drawable> makeCheckMark (int checkMarkLevel);

juce::String describeFollowers (const LumenUserInfo&);

void setTextAndTooltip (juce::Button&, const juce::String& text);

/** Makes the button read "Follow" or "Following". */
void showFollowState (juce::Button&, const LumenUserInfo&);

/** Follows or unfollows the user, whose record the view holds. Once the service has agreed, and if the view still
    exists, the record changes and onChanged runs. */
void toggleFollowing (juce::Component& view, LumenUserInfo& user, LumenMainComponent&, std::function<void()> onChanged);
