/*
 * Holds what the blocks share: telling a click from a drag, opening the link of a click, and
 * laying out text for measuring.
 */
#include "ui/markup/blocks/Block.h"

#include "platform/Opener.h"

namespace
{
constexpr float shortestDrag = 20.0f;
}

void launchUrlInBrowser (const juce::String& link)
{
    const auto isMailAddress = link.containsChar ('@') && ! link.containsChar (':');
    platform::openLink ((isMailAddress ? "mailto:" + link : link).toStdString());
}

void MarkupDisplay::Block::followIfClicked (const juce::String& target, const juce::MouseEvent& release)
{
    // Measured on the screen, because dragging the page moves the block along with the pointer.
    const auto distance =
        release.getScreenPosition().toFloat().getDistanceFrom (release.source.getLastMouseDownPosition());

    // A release 19 pixels from the press still counts as a click, one at 20 does not.
    if (target.isNotEmpty() && distance < shortestDrag)
        launchUrlInBrowser (target);
}

juce::TextLayout MarkupDisplay::Block::layOut (const juce::AttributedString& text, float width)
{
    juce::TextLayout layout;
    // Callers subtract insets, so the width can drop below zero in a narrow display.
    layout.createLayout (text, std::max (1.0f, width), unlimitedSize);
    return layout;
}
