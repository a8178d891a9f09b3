#pragma once

#include "ui/exchange/profiles/UserProfileBase.h"

/** One row of a UserProfilesList. A click beside its follow button closes the list and opens the user's profile. */
class UserProfileListItem final : public UserProfileBase
{
public:
    UserProfileListItem (LumenUserInfo, LumenMainComponent&);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void openProfile();
};

/** The followers or the followees of a user, as the panel of an alert. */
class UserProfilesList final : public juce::Component
{
public:
    UserProfilesList (const juce::String& title, const juce::Array<LumenUserInfo>& users, LumenMainComponent&);

    void resized() override;

private:
    juce::Label titleLabel;
    std::vector<std::unique_ptr<UserProfileListItem>> rows;
    CloseButtonX closeButton { "Close User Profiles List" };
    juce::Component content;
    juce::Viewport viewport;
};
