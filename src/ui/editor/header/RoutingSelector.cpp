/*
 * Stacks three widgets on one spot: a transparent combo box that holds the choices, a button that
 * opens its list, and a label that shows the current one. refresh carries the program's routing to
 * the box, and routingChanged carries the user's choice back as an undoable change.
 * synchronisedIndex tells the two directions apart.
 */
#include "ui/editor/header/RoutingSelector.h"

#include "halden/juce_ext/application/AudioApplication.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "ui/look/Fonts.h"
#include "ui/look/images/CustomImageCache.h"
#include "ui/look/styles/KorvexLookAndFeel.h"

namespace
{
constexpr int boxWidth = 60;
constexpr int boxHeight = 24;
constexpr juce::uint32 boxColour = 0xff13161b;

constexpr int labelWidth = 40;
constexpr int labelHeight = 14;
constexpr float labelFontProportion = 6.0f / 7.0f;
} // namespace

RoutingSelector::RoutingSelector (Halden::juce_ext::AudioApplication& owner)
    : application (owner),
      button (CustomImageCache::getImage ("ButtonRouting.png"))
{
    // Mono has index 0 and, given two outputs or more, mono to stereo has 1 and stereo 2. The IDs
    // are one higher, since a ComboBox reserves ID 0 for no selection.
    box.addItem (ProgramValues::routingMono, 1);

    if (application.getTotalNumOutputChannels() >= 2)
        box.addItemList ({ ProgramValues::routingMonoToStereo, ProgramValues::routingStereo }, 2);

    box.setSelectedItemIndex (synchronisedIndex, juce::dontSendNotification);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (boxColour));
    box.setAlpha (0.0f); // Only its list is ever seen.
    box.setSize (boxWidth, boxHeight);
    box.onChange = [this] { routingChanged(); };

    button.setTitle ("Routing");
    button.setMomentary (true);
    button.onClick = [this] { box.showPopup(); };

    label.setAlwaysOnTop (true);
    label.setBorderSize ({});
    // Clicks fall through to the button beneath.
    label.setInterceptsMouseClicks (false, false);
    label.setJustificationType (juce::Justification::centred);
    label.setFontScaled (makeFont (getInterBoldTypeface()), labelFontProportion);
    label.setColour (juce::Label::textColourId, KorvexLookAndFeel::getBlueGrey());
    label.setSize (labelWidth, labelHeight);
}

// The box has to be a visible child although it is transparent, because its list opens from its
// position. The button is added after it and so gets the clicks.
void RoutingSelector::addTo (juce::Component& parent)
{
    parent.addAndMakeVisible (box);
    parent.addAndMakeVisible (button);
    parent.addAndMakeVisible (label);
}

void RoutingSelector::layout (Halden::juce_ext::ComponentResizeHelper& helper, juce::Point<int> centre,
                              float buttonScale)
{
    button.setTransform (juce::AffineTransform::scale (buttonScale));
    helper.setScaledBounds (box, centre.x, centre.y);
    helper.setScaledBounds (button, centre.x, centre.y);
    helper.setScaledBounds (label, centre.x, centre.y);
}

// With a single output the answer is mono, whatever the program has stored. Otherwise -1 stands
// for a routing that matches no item, and it clears the box and the label.
int RoutingSelector::findRoutingItem() const
{
    if (application.getTotalNumOutputChannels() == 1)
        return 0;

    const auto routing = Halden::json::asString (application.getProgramMetadata (ProgramKeys::routing));

    for (int index = 0; index < box.getNumItems(); ++index)
        if (box.getItemText (index).toStdString() == routing)
            return index;

    return -1;
}

void RoutingSelector::refresh()
{
    // Suppose the user picks item 2 while synchronisedIndex is 0. The box reports changes
    // asynchronously, so a refresh in between finds 2 against 0 and leaves the choice alone.
    if (box.getSelectedItemIndex() == synchronisedIndex)
    {
        synchronisedIndex = findRoutingItem();
        box.setSelectedItemIndex (synchronisedIndex, juce::dontSendNotification);
    }

    const auto text = box.getText();
    label.setText (text == ProgramValues::routingMonoToStereo ? "M/St" : text, juce::dontSendNotification);
}

void RoutingSelector::routingChanged()
{
    // From here on the indices agree, and refresh follows the program again. An index of -1 has no
    // text worth storing.
    synchronisedIndex = box.getSelectedItemIndex();

    if (synchronisedIndex >= 0)
        application.setProgramMetadataWithUndo (ProgramKeys::routing, box.getText().toStdString());
}
