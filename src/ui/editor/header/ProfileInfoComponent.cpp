/*
 * Keeps two lines of text in step with the program's metadata. updateTexts does all the reading:
 * it runs at construction, after the processor's two load messages, and when the profiles manager
 * reports a change, since that can alter whether the profile is installed. Clicks go the other way
 * and leave the texts alone: the arrows send action messages, and the names pass the stored pack
 * name to onPackClicked.
 */
#include "ui/editor/header/ProfileInfoComponent.h"

#include "halden/juce_ext/Conversions.h"
#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "ui/look/Fonts.h"

namespace
{
constexpr int designWidth = 305;
constexpr int designHeight = 60;

// Every x and y is a centre's.
constexpr int namesX = 97;
constexpr int upperLineY = 20;
constexpr int lowerLineY = 40;
constexpr int labelWidth = 180;
constexpr int labelHeight = 30;

// In design units the button reaches from x -40 to 234, while the left arrow begins at about 228,
// so the two overlap a little.
constexpr int nameButtonY = 38;
constexpr int nameButtonWidth = 274;
constexpr int nameButtonHeight = 32;

// The separator sits midway, 18 from either arrow. Its box is as wide as theirs and overlaps both,
// so it lets clicks through.
constexpr int previousX = 245;
constexpr int separatorX = 263;
constexpr int nextX = 281;
constexpr int arrowSize = 35;

constexpr float packFontProportion = 8.0f / 15.0f;
constexpr float profileFontProportion = 0.5f;
constexpr float separatorFontProportion = 3.0f / 7.0f;

void setUpLabel (AutoResizableLabel& label, const juce::Typeface::Ptr& typeface, float fontProportion)
{
    label.setFontScaled (makeFont (typeface), fontProportion);
    // Keeps long names from being squeezed to fit.
    label.setMinimumHorizontalScale (1.0f);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setSize (labelWidth, labelHeight);
}

// Looks only in the named pack, so a profile of the same name in another pack does not count. The
// pack index is tested first, because an unknown pack gives a negative one, which must not reach
// getPackBank.
bool isInstalled (const KorvexProfilesManager& profiles, const std::string& packName, const std::string& profileName)
{
    const int pack = profiles.indexOfPack (packName);
    return pack >= 0 && profiles.getPackBank (pack).indexOfProgram (profileName) >= 0;
}
} // namespace

ProfileInfoComponent::ProfileInfoComponent (KorvexProfilerAudioProcessor& owner, const juce::String& name)
    : AudioApplicationEditor (owner, name),
      plugin (owner)
{
    setUpLabel (packLabel, getInterBoldTypeface(), packFontProportion);
    setUpLabel (profileLabel, getInterSemiBoldTypeface(), profileFontProportion);
    setUpLabel (separator, getInterBoldTypeface(), separatorFontProportion);
    separator.setJustificationType (juce::Justification::centred);
    separator.setInterceptsMouseClicks (false, false);
    separator.setSize (arrowSize, arrowSize);

    nameButton.setTitle ("Show Pack");
    // Alpha 0 hides the button but does not stop it from receiving clicks.
    nameButton.setAlpha (0.0f);
    nameButton.setSize (nameButtonWidth, nameButtonHeight);

    nameButton.onClick = [this]
    {
        // Calling an empty std::function would throw, and nobody has to set this one.
        if (onPackClicked)
            onPackClicked (packName);
    };

    // The order of adding is the stacking order. The name button must lie above the labels to take
    // their clicks, and the arrows above the name button where they overlap.
    addAndMakeVisible (separator);
    addAndMakeVisible (packLabel);
    addAndMakeVisible (profileLabel);
    addAndMakeVisible (nameButton);
    setUpArrow (previousButton, "PreviousProfile");
    setUpArrow (nextButton, "NextProfile");

    updateTexts();
    setDesignSize (designWidth, designHeight);

    plugin.profilesManager->addChangeListener (this);
    plugin.addActionListener (this);
}

ProfileInfoComponent::~ProfileInfoComponent()
{
    // Without this, both broadcasters would keep a pointer to a deleted listener.
    plugin.removeActionListener (this);
    plugin.profilesManager->removeChangeListener (this);
}

void ProfileInfoComponent::setUpArrow (juce::TextButton& arrow, const juce::String& message)
{
    arrow.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    arrow.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    arrow.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    arrow.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    arrow.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    arrow.setSize (arrowSize, arrowSize);
    // An ActionBroadcaster delivers its messages asynchronously, so the listeners act after the
    // click has returned.
    arrow.onClick = [this, message] { sendActionMessage (message); };
    addAndMakeVisible (arrow);
}

void ProfileInfoComponent::updateTexts()
{
    const auto readEntry = [this] (const char* key)
    { return Halden::json::asString (plugin.getProgramMetadata (key)); };

    // The member keeps the pack from the metadata even when the upper line shows an author below,
    // so onPackClicked is never given an author's name.
    packName = readEntry (ProgramKeys::profilePack);
    auto upperText = packName;
    auto lowerText = readEntry (ProgramKeys::profileName);
    const bool isFound = isInstalled (*plugin.profilesManager, packName, lowerText);

    // A trace whose profile is not installed is shown by its own author and name. If the author is
    // empty, the pack name stays above the trace's name. A preset keeps the stored pack and
    // profile names, installed or not.
    if (! isFound && readEntry (ProgramKeys::tracerPresetType) == ProgramValues::signalChainPreset)
    {
        if (const auto author = plugin.currentProgram.getUserName(); ! author.empty())
            upperText = author;

        lowerText = plugin.currentProgram.getName();
    }

    packLabel.setText (Halden::juce_ext::toJuceString (upperText), juce::dontSendNotification);
    profileLabel.setText (Halden::juce_ext::toJuceString (lowerText), juce::dontSendNotification);

    for (auto* button : { &previousButton, &nextButton, &nameButton })
        button->setEnabled (isFound);

    separator.setEnabled (isFound);
}

void ProfileInfoComponent::actionListenerCallback (const juce::String& message)
{
    // Only these two messages lead to a new reading of the metadata.
    if (message == KorvexProfilerAudioProcessor::programReloadedMessage
        || message == KorvexProfilerAudioProcessor::profileLoadedMessage)
        updateTexts();
}

void ProfileInfoComponent::layoutComponents()
{
    auto& helper = getResizeHelper();
    helper.setScaledBounds (packLabel, namesX, upperLineY);
    helper.setScaledBounds (profileLabel, namesX, lowerLineY);
    helper.setScaledBounds (nameButton, namesX, nameButtonY);
    helper.setScaledBounds (previousButton, previousX, lowerLineY);
    helper.setScaledBounds (separator, separatorX, lowerLineY);
    helper.setScaledBounds (nextButton, nextX, lowerLineY);
}
