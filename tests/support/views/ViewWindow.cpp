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

    // Windows shows the window without activating it, and leaves the process out of the foreground: there, JUCE closes
    // a popup menu as soon as it opens.
    auto* peer = component.getPeer();
    peer->toFront (true);

    EXPECT_TRUE (pumpUntil (
        [peer]
        {
            if (! juce::Process::isForegroundProcess())
                peer->toFront (true);

            peer->grabFocus();
            return peer->isFocused() && juce::Process::isForegroundProcess();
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
