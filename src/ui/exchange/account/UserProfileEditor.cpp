#include "ui/exchange/account/UserProfileEditor.h"

#include "halden/juce_ext/Conversions.h"
#include "ui/exchange/common/DesignScale.h"
#include "ui/exchange/common/PanelAlerts.h"
#include "ui/exchange/profiles/ProfileChanges.h"

namespace
{
using Area = juce::Rectangle<int>;

constexpr int width = 350, height = 285;
const Area communityArea { 20, 5, 309, 13 }, titleArea { 75, 28, 200, 40 };
const Area pictureArea { 130, 74, 90, 90 }, uploadArea { 135, 174, 80, 32 }, biographyArea { 5, 221, 340, 55 };
constexpr float communityFontHeight = 13.0f, titleFontHeight = 22.0f, biographyFontHeight = 16.0f;
constexpr int uploadedPictureSide = 180;
} // namespace

UserProfileEditor::UserProfileEditor (const LumenUserInfo& user, LumenManager& exchangeManager)
    : UserImageHelperButton (exchangeManager, {}),
      profileLookAndFeel (TraceLumenUserProfileLookAndFeel::getShared())
{
    setLookAndFeel (&profileLookAndFeel.get());
    setWantsKeyboardFocus (false);

    PanelAlerts::addLabel (*this, communityLabel, "Join the community", communityFontHeight);
    PanelAlerts::addLabel (*this, titleLabel, "Complete your profile", titleFontHeight);

    uploadButton.onClick = [this] { choosePicture(); };
    addAndMakeVisible (uploadButton);

    biographyEditor.setLookAndFeel (Halden::Singleton<TraceLumenLookAndFeel>::getInstance());
    biographyEditor.setMultiLine (true, true);
    biographyEditor.setReturnKeyStartsNewLine (true);
    biographyEditor.setFont (makeFont (getInterRegularTypeface(), biographyFontHeight));
    biographyEditor.setText (Halden::juce_ext::toJuceString (user.biography), false);
    biographyEditor.setTextToShowWhenEmpty ("Add a bio...", PanelAlerts::hintColour);
    biographyEditor.onTextChange = [this] { biographyChanged = true; };
    addAndMakeVisible (biographyEditor);

    setSize (width, height);
    setImageSource (user.image, user.imageUrl);
}

UserProfileEditor::~UserProfileEditor()
{
    setLookAndFeel (nullptr);
}

void UserProfileEditor::choosePicture()
{
    chooseProfilePicture (pictureChooser,
                          [this] (std::unique_ptr<CachedResampledImage> picture)
                          {
                              replaceImage (std::move (picture));
                              pictureChanged = true;
                          });
}

void UserProfileEditor::saveChanges()
{
    LumenProfileUpdate update;

    if (biographyChanged)
        update.bio = biographyEditor.getText();

    if (pictureChanged)
        update.picture = encodeProfilePicture (*image, uploadedPictureSide);

    if (update.bio || update.picture)
        uploadProfileChanges (manager, *this, std::move (update));
}

void UserProfileEditor::paint (juce::Graphics& g)
{
    drawRoundUserImage (g, DesignScale (*this, width) (pictureArea), juce::Colours::transparentBlack);
}

void UserProfileEditor::resized()
{
    communityLabel.setBounds (communityArea);
    titleLabel.setBounds (titleArea);
    uploadButton.setBounds (uploadArea);
    biographyEditor.setBounds (biographyArea);
}
