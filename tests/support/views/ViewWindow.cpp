#include "support/views/ViewWindow.h"

#include "support/MessageLoop.h"
#include "support/views/Display.h"

#include <gtest/gtest.h>

namespace support
{
void showOnDesktop (juce::Component& component)
{
    prepareDisplay();
    component.setVisible (true);
    component.addToDesktop (0);

    auto* peer = component.getPeer();

    EXPECT_TRUE (pumpUntil (
        [peer]
        {
            peer->grabFocus();
            return peer->isFocused();
        }));

    pumpPendingMessages();
}

ViewWindow::ViewWindow (juce::AudioProcessor& owner, int width, int height) : AudioProcessorEditor (owner)
{
    setOpaque (true);
    setSize (width, height);
    showOnDesktop (*this);
}

void ViewWindow::show (juce::Component& view)
{
    addAndMakeVisible (view);
    pumpPendingMessages();
}

void ViewWindow::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
}
} // namespace support
