/*
 * Stacks chat bubbles from top to bottom and sizes itself to fit them. A new message, a list of
 * suggestions and the loading animation's coming or going all end in resized, which places
 * everything afresh and then sets the height.
 */
#include "ui/assistant/ChatStackComponent.h"

#include "ui/look/images/CustomImageCache.h"

namespace
{
using MessageType = ChatBubbleComponent::MessageType;
using Name = ChatBubbleComponent::Name;

constexpr int stackWidth = 768, minimumHeight = 500;
constexpr double bubbleGap = 10.0;

constexpr int animationFrames = 3, animationFrameMs = 250;
constexpr double animationX = 6.0, animationLift = 22.5, animationRoom = 40.0;

constexpr juce::juce_wchar bullet = 0x2022;
} // namespace

ChatStackComponent::ChatStackComponent (LumenPluginInterface::PluginProcessorInterface& processor) : plugin (processor)
{
    addMessage ("Hi! What can I help you with?", MessageType::Assistant, Name::shown);
}

void ChatStackComponent::addMessage (const juce::String& text, MessageType type, Name name,
                                     const std::vector<ChatBubbleComponent::Suggestion>& suggestions)
{
    bubbles.push_back (std::make_unique<ChatBubbleComponent> (plugin, text, type, name, suggestions));
    addAndMakeVisible (*bubbles.back());
    resized();
}

void ChatStackComponent::addSuggestions (const juce::Array<juce::var>& values)
{
    std::vector<ChatBubbleComponent::Suggestion> suggestions;
    juce::String bullets;

    for (const auto& value : values)
    {
        const auto profile = value["name"].toString();
        // Keeps what stands before the first " - ": "Pack - Extra" gives "Pack", and a name
        // without the separator stays whole.
        const auto pack = value["full_name"].toString().upToFirstOccurrenceOf (" - ", false, false);

        if (value.hasProperty ("name") && plugin.hasProfileInPack (pack.toStdString(), profile.toStdString()))
        {
            suggestions.push_back ({ profile, pack });
            // One bullet line for each kept suggestion gives the bubble a line of text under each
            // row of labels, so the two lists must grow together.
            bullets += juce::String::charToString (bullet) + "\n";
        }
    }

    addMessage (bullets, MessageType::Assistant, Name::hidden, suggestions);
}

void ChatStackComponent::showLoadingAnimation()
{
    loadingAnimation = std::make_unique<LoadingAnimation> (
        CustomImageCache::getImage ("Assistant_Responding_Filmstrip.png"), animationFrames, animationFrameMs);

    addAndMakeVisible (*loadingAnimation);
    setChildSize (*loadingAnimation, loadingAnimation->getDesignWidth() / 2, loadingAnimation->getDesignHeight() / 2);
    resized();
}

void ChatStackComponent::removeLoadingAnimation()
{
    // A deleted component takes itself out of its parent; resized then gives back the room it had.
    loadingAnimation.reset();
    resized();
}

void ChatStackComponent::resized()
{
    const auto scale = getScale();
    const auto gap = bubbleGap * scale;
    auto y = (int) gap;

    for (const auto& bubble : bubbles)
    {
        // Scaling comes first, because the width and height read below depend on it.
        bubble->setScale (scale);

        const auto isUsers = bubble->getMessageType() == MessageType::User;
        // The component is wider than its painted part, so a user's bubble is placed by the
        // painted right edge: 200 pixels wide at scale 1, it starts at 768 - 200 - 10 = 558.
        bubble->setTopLeftPosition ((int) (isUsers ? stackWidth * scale - bubble->getBubbleWidth() - gap : gap), y);
        y = (int) (y + bubble->getHeight() + gap);
    }

    // Back from pixels to design units. A bottom of 600 with the animation gives a height of 640
    // and puts the animation at 577.
    const auto bottom = y / scale;
    setDesignSize (stackWidth,
                   std::max (minimumHeight, (int) (bottom + (hasLoadingAnimation() ? animationRoom : 0.0))));

    if (hasLoadingAnimation())
        setChildPosition (*loadingAnimation, animationX, (int) (bottom - animationLift));
}
