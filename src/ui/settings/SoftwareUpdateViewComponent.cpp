#include "ui/settings/SoftwareUpdateViewComponent.h"

#include "platform/Opener.h"
#include "ui/look/Fonts.h"
#include "ui/widgets/dialogs/AlertManager.h"

namespace
{
constexpr int pageWidth = 530, initialHeight = 360, centreX = pageWidth / 2;
constexpr int titleY = 28, whatsNewY = 68, messageY = 106, summaryY = 140;
constexpr int cornerButtonSize = 24, cornerButtonInset = 16;
constexpr int changelogInset = 32, changelogTop = 60;
constexpr int versionWidth = 240, versionHeight = 24;
constexpr int linkAboveBottom = 85, installedAboveBottom = 60, latestAboveBottom = 40;

const juce::Rectangle<int> headingSize (pageWidth, 40), messageSize (pageWidth - 50, 100);
const juce::Rectangle<int> summarySize (pageWidth - 100, 120), linkSize (pageWidth - 50, 24);
const juce::Rectangle<int> buttonSize (180, 40), progressSize (64, 64);

constexpr float titleFontHeight = 28.0f, whatsNewFontHeight = 20.0f, bodyFontHeight = 16.0f;
constexpr float versionFontHeight = 15.0f, smallFontHeight = 14.0f;
constexpr float summaryLineSpacing = 1.5f;

constexpr juce::uint32 dimmerColour = 0x80000000, changelogBackground = 0xff141414, versionColour = 0xff959595;

/** The overview for one update state. A button whose x is `hidden` is not shown. */
struct Overview
{
    int height;
    const char* title;
    const char* message;
    const char* downloadText;
    int downloadX, checkX, buttonsAboveBottom;
};

constexpr int hidden = -1;

// In the order of UpdateState. An available update makes its page taller by the summary, which replaces the message.
constexpr Overview overviews[] = {
    { 252, "No new updates available", "You already have the latest version of Korvex installed.", "", hidden, centreX,
      136 },
    { 256, "A new Korvex is available", "", "Update for free", centreX, hidden, 136 },
    { 270, "Beta Version",
      "You have a beta version of Korvex installed.\nClick on \"Downgrade\" to get the latest release version.",
      "Downgrade", 159, 371, 136 },
    { 234, "Connection Error",
      "There is an error connecting to the update server.\nPlease check your internet connection and try again.", "",
      hidden, centreX, 100 },
};

const Overview& getOverview (const VersionInfo& info)
{
    return overviews[static_cast<size_t> (info.getUpdateState())];
}
} // namespace

void SoftwareUpdateViewComponent::BackgroundDimmer::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (dimmerColour));
}

SoftwareUpdateViewComponent::SoftwareUpdateViewComponent (const juce::String& name)
{
    setName (name);

    // The texts' areas are generous, so the buttons must lie above them.
    setUpTexts();
    setUpButtons();

    progressBar.setTextToDisplay ("Checking...");
    addChildComponent (progressBar);

    setDesignSize (pageWidth, initialHeight);
    checker->addListener (this);
}

SoftwareUpdateViewComponent::~SoftwareUpdateViewComponent()
{
    checker->removeListener (this);
    cancelPendingUpdate();
}

void SoftwareUpdateViewComponent::setUpTexts()
{
    title.setJustificationType (juce::Justification::centred);
    whatsNewLabel.setJustificationType (juce::Justification::centred);
    message.setJustificationType (juce::Justification::centredTop);
    installedCaption.setJustificationType (juce::Justification::centredRight);
    latestCaption.setJustificationType (juce::Justification::centredRight);

    for (auto* label : { &title, &message, &whatsNewLabel })
        addChildComponent (label);

    for (auto* label : { &installedCaption, &installedValue, &latestCaption, &latestValue })
    {
        label->setColour (juce::Label::textColourId, juce::Colour (versionColour));
        addChildComponent (label);
    }

    for (auto* editor : { &summary, &changelog })
    {
        editor->setReadOnly (true);
        editor->setMultiLine (true, true);
        editor->setCaretVisible (false);
        editor->setPopupMenuEnabled (false);
        editor->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
        editor->setColour (juce::TextEditor::highlightColourId, juce::Colours::transparentBlack);
        addChildComponent (editor);
    }

    summary.setJustification (juce::Justification::centredTop);
    summary.setLineSpacing (summaryLineSpacing);
    summary.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    changelog.setColour (juce::TextEditor::backgroundColourId, juce::Colour (changelogBackground));
}

void SoftwareUpdateViewComponent::setUpButtons()
{
    closeButton.onClick = [this]
    {
        exitModalState (0);
        setVisible (false);
    };

    backButton.onClick = [this] { showOverview(); };
    downloadButton.onClick = [this] { platform::openLink (checker->getDownloadUrl().toStdString()); };
    checkButton.onClick = [this] { startCheck(); };
    changelogLink.onClick = [this] { showChangelog(); };
    changelogLink.setColour (juce::HyperlinkButton::textColourId, juce::Colours::white);

    for (auto* button : std::initializer_list<juce::Button*> { &downloadButton, &checkButton, &changelogLink,
                                                               &backButton, &closeButton })
        addChildComponent (button);
}

void SoftwareUpdateViewComponent::applyFonts()
{
    const auto scale = (float) getScale();

    title.setFont (makeDefaultFont (titleFontHeight * scale, juce::Font::bold));
    whatsNewLabel.setFont (makeDefaultFont (whatsNewFontHeight * scale, juce::Font::bold));
    message.setFont (makeDefaultFont (bodyFontHeight * scale));
    summary.applyFontToAllText (makeDefaultFont (bodyFontHeight * scale));
    changelog.applyFontToAllText (makeDefaultFont (smallFontHeight * scale));
    changelogLink.setFont (makeDefaultFont (smallFontHeight * scale), false, juce::Justification::centred);

    for (auto* label : { &installedCaption, &installedValue, &latestCaption, &latestValue })
        label->setFont (makeDefaultFont (versionFontHeight * scale));
}

void SoftwareUpdateViewComponent::placeCentred (juce::Component& child, juce::Rectangle<int> size, int x, int y)
{
    setChildSize (child, size.getWidth(), size.getHeight());
    placeScaled (child, x, y);
}

void SoftwareUpdateViewComponent::resized()
{
    const auto height = getDesignHeight();
    const auto& overview = getOverview (info);
    applyFonts();

    placeCentred (progressBar, progressSize, centreX, height / 2);
    placeCentred (title, headingSize, centreX, titleY);
    placeCentred (whatsNewLabel, headingSize, centreX, whatsNewY);
    placeCentred (message, messageSize, centreX, messageY);
    placeCentred (summary, summarySize, centreX, summaryY);
    placeCentred (downloadButton, buttonSize, overview.downloadX, height - overview.buttonsAboveBottom);
    placeCentred (checkButton, buttonSize, overview.checkX, height - overview.buttonsAboveBottom);
    placeCentred (changelogLink, linkSize, centreX, height - linkAboveBottom);

    setScaledChildBounds (backButton, cornerButtonInset, cornerButtonInset, cornerButtonSize, cornerButtonSize);
    setScaledChildBounds (closeButton, pageWidth - cornerButtonInset - cornerButtonSize, cornerButtonInset,
                          cornerButtonSize, cornerButtonSize);
    setScaledChildBounds (changelog, changelogInset, changelogTop, pageWidth - 2 * changelogInset,
                          height - changelogTop - changelogInset);

    const auto placeVersionRow = [this] (juce::Label& caption, juce::Label& value, int y)
    {
        setScaledChildBounds (caption, centreX - versionWidth, y, versionWidth, versionHeight);
        setScaledChildBounds (value, centreX, y, versionWidth, versionHeight);
    };

    placeVersionRow (installedCaption, installedValue, height - installedAboveBottom);
    placeVersionRow (latestCaption, latestValue, height - latestAboveBottom);
}

void SoftwareUpdateViewComponent::visibilityChanged()
{
    if (isVisible())
        startCheck();

    updateDimmer();
}

void SoftwareUpdateViewComponent::updateDimmer()
{
    if (auto* editor = isShowing() ? AlertManager::findEditor (this) : nullptr)
    {
        editor->addAndMakeVisible (dimmer);
        dimmer.setBounds (editor->getLocalBounds());
    }
    else if (auto* parent = dimmer.getParentComponent())
    {
        parent->removeChildComponent (&dimmer);
    }
}

void SoftwareUpdateViewComponent::showOnly (std::initializer_list<juce::Component*> children)
{
    for (auto* child : getChildren())
        child->setVisible (std::ranges::find (children, child) != children.end());
}

void SoftwareUpdateViewComponent::startCheck()
{
    showOnly ({ &progressBar });
    checker->asyncRefresh();
}

void SoftwareUpdateViewComponent::handleAsyncUpdate()
{
    info = checker->getInfo();

    if (isVisible())
        showOverview();
}

int SoftwareUpdateViewComponent::measureSummary() const
{
    return summary.isEmpty() ? 0 : (int) (std::min (summary.getTextHeight(), summary.getHeight()) / getScale());
}

void SoftwareUpdateViewComponent::showOverview()
{
    const auto& overview = getOverview (info);
    const auto hasUpdate = info.getUpdateState() == UpdateState::updateAvailable;
    const auto hasVersion = info.getUpdateState() != UpdateState::noLatestVersion;

    title.setText (overview.title, juce::dontSendNotification);
    message.setText (overview.message, juce::dontSendNotification);
    latestValue.setText (hasVersion ? info.latestVersion : "-", juce::dontSendNotification);
    summary.setText (info.lastUpdateSummary, false);
    downloadButton.setButtonText (overview.downloadText);

    showOnly ({ &closeButton, &title, &installedCaption, &installedValue, &latestCaption, &latestValue });
    message.setVisible (! hasUpdate);
    whatsNewLabel.setVisible (hasUpdate);
    summary.setVisible (hasUpdate);
    downloadButton.setVisible (overview.downloadX != hidden);
    checkButton.setVisible (overview.checkX != hidden);
    changelogLink.setVisible (hasVersion);

    setDesignSize (pageWidth, overview.height + (hasUpdate ? measureSummary() : 0));
    resized(); // The buttons move with the state, even where the height stays.

    if (auto* parent = getParentComponent())
        setCentrePosition (parent->getLocalBounds().getCentre());
}

void SoftwareUpdateViewComponent::showChangelog()
{
    title.setText ("Changelog", juce::dontSendNotification);
    changelog.setText (info.changelog, false);
    showOnly ({ &closeButton, &backButton, &title, &changelog });
}
