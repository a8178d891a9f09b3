#pragma once

#include "ui/exchange/monetization/MonetizationButton.h"
#include "ui/exchange/profiles/UserProfileBase.h"
#include "ui/widgets/dialogs/FileDialog.h"

/** The head of a user's page. One's own offers editing, monetisation and signing out; another's offers following. */
class UserProfileComponent final : public UserProfileBase
{
public:
    static constexpr int designWidth = 600;

    UserProfileComponent (LumenUserInfo, LumenMainComponent&);

    bool isEditing() const { return editing; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    enum class Changes
    {
        keep,
        discard
    };

    void setUpBiography();
    void addOwnersButtons();
    void addMonetisationEntry();
    void showStatus (const juce::String& text, const juce::String& tooltip);

    void setEditMode (bool shouldEdit, Changes);
    void showChosenPicture (std::unique_ptr<CachedResampledImage>);
    void saveChanges();
    void openDashboard();
    void offerMonetisation();

    juce::TextEditor biographyEditor { "User Bio" };
    juce::TextButton editButton { "Edit", "Edit" }, saveButton { "Save", "Save" };
    juce::TextButton discardButton { "Discard", "Discard" }, changeButton { "Change", "Change" };
    FileDialog pictureChooser;
    juce::TextButton dashboardButton { "Dashboard", "Go to Dashboard" };
    MonetizationButton monetizationButton;
    juce::TextButton creatorDashboardButton { "My dashboard", "Go to My Dashboard" };
    juce::TextButton signOutButton { "Sign out", "Sign out of your account" };
    juce::Label statusLabel;

    bool editing = false, pictureChanged = false, biographyChanged = false;
    std::unique_ptr<CachedResampledImage> pictureToRestore;
};
