#include "ui/exchange/profiles/UserProfileComponent.h"

#include "halden/juce_ext/Conversions.h"
#include "platform/Opener.h"
#include "ui/exchange/common/DesignScale.h"
#include "ui/exchange/common/ExchangeRequests.h"
#include "ui/exchange/monetization/MonetizationFlow.h"
#include "ui/exchange/profiles/ProfileChanges.h"
#include "ui/exchange/profiles/ProfileElements.h"
#include "ui/look/DrawingProperties.h"
#include "ui/look/images/CustomImageCache.h"

using Halden::juce_ext::toJuceString;

namespace
{
using Area = juce::Rectangle<int>;

const Area pictureArea { 57, 41, 110, 110 };
const Area nameArea { 190, 40, 35, 23 }; // and as much wider as the name is
const Area biographyArea { 190, 75, 364, 65 };
const Area mainButtonArea { 202, 166, 115, 27 };
const Area saveArea { 202, 166, 56, 27 }, discardArea { 262, 166, 56, 27 };
const Area followersArea { 322, 166, 115, 27 }, followeesArea { 442, 166, 115, 27 };
const Area dashboardArea { 442, 44, 115, 27 }, signOutArea { 442, 10, 115, 27 };
const Area monetizationArea { 26, 166, 171, 27 }, creatorDashboardArea { 42, 166, 140, 27 };
const Area statusArea { 26, 166, 120, 27 };
constexpr int shiftWhileEditing = 9;

constexpr float nameFontHeight = 21.0f, biographyFontHeight = 16.0f;
constexpr double changeFontProportion = 0.287;
constexpr juce::int64 changePlateColour = 0xff040404;
constexpr int uploadedPictureSide = 220;
} // namespace

UserProfileComponent::UserProfileComponent (LumenUserInfo userInfo, LumenMainComponent& exchangeWindow)
    : UserProfileBase (std::move (userInfo), exchangeWindow),
      monetizationButton (window, "Monetize my tones", "Enable Monetization",
                          CustomImageCache::getImage ("LM_Monetization_Icon.png"))
{
    setUpBiography();
    addAndMakeVisible (nameLabel);
    addAndMakeVisible (followersButton);
    addAndMakeVisible (followeesButton);

    if (user.name == LumenSession::getDisplayUserName())
        addOwnersButtons();
    else
        addAndMakeVisible (followButton);

    addAndMakeVisible (checkMark.get());
}

void UserProfileComponent::setUpBiography()
{
    biographyEditor.setMultiLine (true, true);
    biographyEditor.setReturnKeyStartsNewLine (true);
    biographyEditor.setReadOnly (true);
    biographyEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    biographyEditor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    biographyEditor.setText (toJuceString (user.biography), false);
    biographyEditor.onTextChange = [this] { biographyChanged = true; };
    addAndMakeVisible (biographyEditor);
}

void UserProfileComponent::addOwnersButtons()
{
    changeButton.getProperties().set (DrawingProperty::textButtonFontProportion, changeFontProportion);
    changeButton.getProperties().set (TraceLumenUserProfileLookAndFeel::fillTextBackgroundColour, changePlateColour);

    editButton.onClick = [this] { setEditMode (true, Changes::keep); };
    saveButton.onClick = [this] { saveChanges(); };
    discardButton.onClick = [this] { setEditMode (false, Changes::discard); };
    changeButton.onClick = [this]
    { chooseProfilePicture (pictureChooser, std::bind_front (&UserProfileComponent::showChosenPicture, this)); };
    dashboardButton.onClick = creatorDashboardButton.onClick = [this] { openDashboard(); };
    monetizationButton.onClick = [this] { offerMonetisation(); };
    signOutButton.onClick = [this] { window.signOut(); };

    addAndMakeVisible (editButton);
    addAndMakeVisible (signOutButton);

    for (auto* button : { &saveButton, &discardButton, &changeButton })
        addChildComponent (button);

    addMonetisationEntry();
}

void UserProfileComponent::addMonetisationEntry()
{
    switch (user.monetisationState.value_or (LumenMonetisationState::nonEligible))
    {
        case LumenMonetisationState::nonEligible:
            if (user.showDashboard)
                addAndMakeVisible (dashboardButton);
            break;

        case LumenMonetisationState::eligible:
            monetizationButton.setTooltip (
                "Turn your presets into a new income stream today. Earn royalties every time your sounds are used and "
                "enjoy seamless automatic payouts.\n\nSigning up is free, secure, and only takes a few minutes.");
            addAndMakeVisible (monetizationButton);
            break;

        case LumenMonetisationState::requestPending: showStatus ("Pending", "Your request is pending approval"); break;
        case LumenMonetisationState::enabled: addAndMakeVisible (creatorDashboardButton); break;

        case LumenMonetisationState::manualSuspend:
            showStatus ("Suspended", "Your account has been suspended, contact support for more information");
            break;
    }
}

void UserProfileComponent::showStatus (const juce::String& text, const juce::String& tooltip)
{
    statusLabel.setText (text, juce::dontSendNotification);
    statusLabel.setTooltip (tooltip);
    statusLabel.setJustificationType (juce::Justification::centred);
    statusLabel.setEnabled (false);
    addAndMakeVisible (statusLabel);
}

void UserProfileComponent::setEditMode (bool shouldEdit, Changes changes)
{
    if (std::exchange (editing, shouldEdit) == shouldEdit)
        return;

    for (auto* button : { &editButton, &signOutButton })
        button->setVisible (! editing);

    for (auto* button : { &saveButton, &discardButton, &changeButton })
        button->setVisible (editing);

    biographyEditor.setReadOnly (! editing);
    biographyEditor.setColour (juce::TextEditor::outlineColourId,
                               editing ? profileBackgroundColour : juce::Colours::transparentBlack);

    if (changes == Changes::discard)
    {
        biographyEditor.setText (toJuceString (user.biography), false);

        if (pictureChanged)
            image = std::move (pictureToRestore);

        // The stored picture was still on its way when another was chosen.
        if (image == nullptr)
            setImageSource (user.image, user.imageUrl);
    }

    pictureChanged = biographyChanged = false;
    resized();
    repaint();
}

void UserProfileComponent::showChosenPicture (std::unique_ptr<CachedResampledImage> picture)
{
    if (! editing)
        return;

    auto shownBefore = replaceImage (std::move (picture));

    if (! std::exchange (pictureChanged, true))
        pictureToRestore = std::move (shownBefore);
}

void UserProfileComponent::saveChanges()
{
    if (! pictureChanged && ! biographyChanged)
        return setEditMode (false, Changes::discard);

    LumenProfileUpdate update;

    if (biographyChanged)
        update.bio = biographyEditor.getText();

    if (pictureChanged)
        update.picture = encodeProfilePicture (*image, uploadedPictureSide);

    const auto leaveEditMode = [self = SafePointer (this), biography = update.bio] (bool wasSaved) mutable
    {
        if (self == nullptr)
            return;

        if (wasSaved && biography)
            self->user.biography = biography->toStdString();

        self->setEditMode (false, wasSaved ? Changes::keep : Changes::discard);
    };

    uploadProfileChanges (manager, *this, update, leaveEditMode);
}

void UserProfileComponent::openDashboard()
{
    const auto job = [client = manager.client]
    {
        LumenMagicLinkResponse reply;
        reply.errorText = client.requestMagicLink (reply);
        return reply;
    };

    // The link logs its holder in, so it is never shown or printed.
    const auto onReply = [this] (const LumenMagicLinkResponse& reply)
    {
        if (reply.errorText.isEmpty())
            platform::openLink (reply.link);
        else
            showRequestError (*this, reply.errorText);
    };

    MyThreadWithProgressWindowSelfDestruct::launchForResult ("Loading", job, this, onReply);
}

void UserProfileComponent::offerMonetisation()
{
    const auto reload = [self = SafePointer (this)]
    {
        if (self != nullptr)
            self->window.requestMyProfileScreen();
    };

    showMonetizationSignupIfEligible (manager, window, user, reload);
}

void UserProfileComponent::paint (juce::Graphics& g)
{
    drawRoundUserImage (g, DesignScale (*this, designWidth) (pictureArea), profileBackgroundColour);
}

void UserProfileComponent::resized()
{
    const DesignScale scale (window.getScale());
    const int shift = editing ? shiftWhileEditing : 0;

    nameLabel.setFont (scale.bold (nameFontHeight));
    const int nameWidth = scale.toDesign ((int) std::ceil (getTextWidth (nameLabel.getFont(), nameLabel.getText())));
    scale.place (nameLabel, nameArea.withWidth (nameWidth + nameArea.getWidth()));

    if (checkMark != nullptr)
        checkMark->setTransformToFit (nameLabel.getBounds().reduced (1).toFloat(),
                                      juce::RectanglePlacement::xRight | juce::RectanglePlacement::yMid);

    biographyEditor.setBorder (juce::BorderSize (scale.truncate (1)));
    biographyEditor.applyFontToAllText (scale.regular (biographyFontHeight));
    scale.place (biographyEditor, biographyArea);

    changeButton.setBounds (scale (pictureArea).toNearestInt());
    scale.place (followButton, mainButtonArea);
    scale.place (editButton, mainButtonArea);
    scale.place (saveButton, saveArea);
    scale.place (discardButton, discardArea.withWidth (discardArea.getWidth() + shift));
    scale.place (followersButton, followersArea.translated (shift, 0));
    scale.place (followeesButton, followeesArea.translated (shift, 0));
    scale.place (dashboardButton, dashboardArea.translated (shift, 0));
    scale.place (monetizationButton, monetizationArea);
    scale.place (creatorDashboardButton, creatorDashboardArea);
    scale.place (statusLabel, statusArea);

    // It stands beside the name while there is room.
    const bool isCornerTaken = dashboardButton.isVisible() || nameLabel.getRight() > dashboardButton.getX();
    scale.place (signOutButton, isCornerTaken ? signOutArea : dashboardArea);
}
