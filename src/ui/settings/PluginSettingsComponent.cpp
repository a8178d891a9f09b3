#include "ui/settings/PluginSettingsComponent.h"

#include "halden/juce_ext/Conversions.h"
#include "korvex/product/ProductFolders.h"
#include "korvex/product/keys/SessionKeys.h"
#include "platform/Opener.h"
#include "ui/look/Fonts.h"
#include "ui/widgets/dialogs/AlertManager.h"

namespace
{
constexpr int designWidth = 502, designHeight = 428;
constexpr int labelX = 171, boxX = 331, firstRowY = 85, rowPitch = 40;
const juce::Rectangle<int> labelSize (150, 16), boxSize (150, 24);
const juce::Rectangle<int> titleBounds (96, 17, 250, 28);
const juce::Rectangle<int> closeButtonSize (18, 18), manualButtonSize (100, 27);
const juce::Point<int> closeButtonCentre (designWidth - 19, 21),
    manualButtonCentre (designWidth / 2, designHeight - 50);
constexpr juce::uint32 noteColour = 0xff9f9fa2;

struct InterfaceSize
{
    const char* name;
    double scale;
};

constexpr InterfaceSize interfaceSizes[] = { { "Small", 0.5 }, { "Medium", 0.75 }, { "Large", 1.0 } };

/** The smallest size that is not below the scale, or else the largest. */
int findInterfaceSize (double scale)
{
    int index = 0;

    while (index + 1 < std::ssize (interfaceSizes) && scale > interfaceSizes[index].scale)
        ++index;

    return index;
}
} // namespace

PluginSettingsComponent::NoteLabel::NoteLabel()
{
    setFontScaled (makeFont (getInterSemiBoldTypeface()), 1.0f);
    setJustificationType (juce::Justification::left);
    setColour (textColourId, juce::Colour (noteColour));
}

PluginSettingsComponent::PluginSettingsComponent (Halden::juce_ext::AudioApplication& owner,
                                                  Halden::juce_ext::AudioApplicationEditor& editor,
                                                  const juce::String& name)
    : AdvancedPopupMixin (owner, name),
      application (owner),
      pluginEditor (editor),
      analyzerBoxes (owner, *this)
{
    setOpaque (false);

    title.setFontScaled (makeFont (getInterBoldTypeface()), 1.0f);
    title.setBounds (titleBounds);
    addAndMakeVisible (title);

    for (const auto& size : interfaceSizes)
        sizeBox.addItem (size.name, sizeBox.getNumItems() + 1);

    sizeBox.setTitle ("Plugin Size");
    sizeBox.onChange = [this] { applyInterfaceSize(); };
    addRow (sizeLabel, sizeBox);

    for (size_t index = 0; index < analyzerLabels.size(); ++index)
        addRow (analyzerLabels[index], analyzerBoxes[index]);

    closeButton.onClick = [this]
    {
        if (isCurrentlyModal())
            exitModalState (0);
    };
    closeButton.setAlwaysOnTop (true);
    closeButton.setBounds (closeButtonSize);
    addAndMakeVisible (closeButton);

    manualButton.onClick = [this] { openManual(); };
    manualButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    manualButton.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    manualButton.setBounds (manualButtonSize);
    addAndMakeVisible (manualButton);

    setDesignSize (designWidth, designHeight);
}

void PluginSettingsComponent::addRow (NoteLabel& label, juce::ComboBox& box)
{
    label.setText (box.getTitle(), juce::dontSendNotification);
    label.setBounds (labelSize);
    box.setBounds (boxSize);
    addAndMakeVisible (label);
    addAndMakeVisible (box);
}

void PluginSettingsComponent::placeRow (int row, NoteLabel& label, juce::ComboBox& box)
{
    const auto y = firstRowY + row * rowPitch;
    getResizeHelper().setScaledBounds (label, labelX, y);
    getResizeHelper().setScaledBounds (box, boxX, y);
}

void PluginSettingsComponent::layoutComponents()
{
    auto& helper = getResizeHelper();
    helper.setScaledBoundsXY (title, titleBounds.getX(), titleBounds.getY());
    helper.setScaledBounds (closeButton, closeButtonCentre.x, closeButtonCentre.y);
    helper.setScaledBounds (manualButton, manualButtonCentre.x, manualButtonCentre.y);

    placeRow (0, sizeLabel, sizeBox);

    for (size_t index = 0; index < analyzerLabels.size(); ++index)
        placeRow ((int) index + 1, analyzerLabels[index], analyzerBoxes[index]);
}

void PluginSettingsComponent::refreshView()
{
    const auto scale = application.getSessionMetadata (SessionKeys::guiScalingFactor);
    sizeBox.setSelectedItemIndex (scale.is_number() ? findInterfaceSize (scale.get<double>()) : -1,
                                  juce::dontSendNotification);
    analyzerBoxes.showStoredValues();
}

void PluginSettingsComponent::applyInterfaceSize()
{
    const auto index = sizeBox.getSelectedItemIndex();

    if (index < 0)
        return;

    const auto& design = pluginEditor.getResizeHelper();
    const auto scale = interfaceSizes[index].scale;
    pluginEditor.setSize ((int) (design.getDesignWidth() * scale), (int) (design.getDesignHeight() * scale));
    setCentrePosition (pluginEditor.getLocalBounds().getCentre());
}

void PluginSettingsComponent::openManual()
{
    const auto manual = getUserManualFile();

    if (! manual.existsAsFile() || ! platform::openFile (Halden::juce_ext::toPath (manual)))
        AlertManager::showMessage (juce::MessageBoxIconType::NoIcon, "Error",
                                   "Manual not found, please reinstall the plug-in", "OK", &pluginEditor);
}
