#pragma once

#include "ui/exchange/common/UserImageHelper.h"
#include "ui/exchange/profiles/ProfileLookAndFeels.h"
#include "ui/widgets/dialogs/FileDialog.h"

/** The panel in which a new user adds a picture and a biography. */
class UserProfileEditor final : public UserImageHelperButton
{
public:
    UserProfileEditor (const LumenUserInfo&, LumenManager&);
    ~UserProfileEditor() override;

    /** Uploads what has been changed, if anything. The panel may be deleted at once. */
    void saveChanges();

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void choosePicture();

    const juce::SharedResourcePointer<TraceLumenUserProfileLookAndFeel> profileLookAndFeel;
    juce::Label communityLabel, titleLabel;
    juce::TextButton uploadButton { "Upload", "Upload Profile Image" };
    juce::TextEditor biographyEditor { "User Bio" };
    FileDialog pictureChooser;
    bool pictureChanged = false, biographyChanged = false;
};
