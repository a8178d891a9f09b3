/*
 * Draws the rounded frame and places the chat panel and the close button in it. The constants are
 * design lengths: setScaledChildBounds takes them unscaled, while paint has to multiply by the
 * scale itself.
 */
#include "ui/assistant/MixAssistantPopup.h"

namespace
{
constexpr int panelMarginX = 50, panelMarginY = 20;
constexpr int closeButtonFromRight = 35, closeButtonY = 15, closeButtonSize = 21;
constexpr float cornerSize = 12.0f;
constexpr juce::uint32 fillColour = 0xff000000, borderColour = 0xff292929;
} // namespace

MixAssistantPopup::MixAssistantPopup (LumenPluginInterface::PluginProcessorInterface& plugin,
                                      ModalOverlayComponent& dimmingOverlay, LumenManager& manager,
                                      const juce::String& name)
    : AutoScalingMixin (name),
      chatPanel (plugin, manager),
      overlay (dimmingOverlay)
{
    // Hiding is all that closing takes, as visibilityChanged hides the overlay along with the
    // popup.
    closeButton.onClick = [this] { setVisible (false); };
    addAndMakeVisible (chatPanel);
    addAndMakeVisible (closeButton);
}

void MixAssistantPopup::paint (juce::Graphics& g)
{
    const auto scale = (float) getScale();
    const auto bounds = getLocalBounds().toFloat();

    g.setColour (juce::Colour (fillColour));
    g.fillRoundedRectangle (bounds, cornerSize * scale);
    g.setColour (juce::Colour (borderColour));
    // A stroke is centred on its path, so the path moves in by half the line's width; otherwise
    // the outer half would be clipped.
    g.drawRoundedRectangle (bounds.reduced (scale / 2.0f), cornerSize * scale, scale);
}

void MixAssistantPopup::resized()
{
    setScaledChildBounds (chatPanel, panelMarginX, panelMarginY, getDesignWidth() - 2 * panelMarginX,
                          getDesignHeight() - 2 * panelMarginY);
    // The button spans from 35 to 14 short of the right edge, within the margin of 50, so it does
    // not cover the panel.
    setScaledChildBounds (closeButton, getDesignWidth() - closeButtonFromRight, closeButtonY, closeButtonSize,
                          closeButtonSize);
}
