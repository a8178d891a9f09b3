/*
 * Builds an alert from a level verdict: an icon, the advice text and the buttons that suit it.
 * Good levels get one button; any other verdict adds a question and a way back. The icon and the
 * question are gathered in a list beside the window, and both are handed to the alert manager
 * together with the caller's callback.
 */
#include "ui/capture/dialogs/AudioLevelsDialog.h"

#include "ui/capture/TracerStyle.h"
#include "ui/widgets/dialogs/MyAlertTextComp.h"

namespace
{
constexpr float contentWidthProportion = 0.8f;
constexpr int iconHeight = 60, questionHeight = 30;

struct VerdictIcon
{
    const char* name;
    juce::uint32 colour;
};

// In the order of LevelAdvice::Verdict.
constexpr VerdictIcon verdictIcons[] { { TracerStyle::checkMarkIcon, 0xff008000 },
                                       { "IconCaution.svg", 0xffffa500 },
                                       { "IconCancel.svg", 0xffff0000 } };

std::unique_ptr<juce::Component> makeIcon (LevelAdvice::Verdict verdict)
{
    const auto& [name, colour] = verdictIcons[static_cast<std::size_t> (verdict)];
    auto icon = std::make_unique<juce::DrawableButton> (juce::String(), juce::DrawableButton::ImageFitted);
    TracerStyle::styleMark (*icon, name, juce::Colour (colour), iconHeight);
    return icon;
}
} // namespace

void showAudioLevelsDialog (const LevelAdvice& advice, juce::Component& editor, AlertManager::Callback onAnswer)
{
    const juce::KeyPress returnKey (juce::KeyPress::returnKey), escapeKey (juce::KeyPress::escapeKey);

    auto window =
        AlertManager::createAlertWindow (juce::MessageBoxIconType::NoIcon, "Audio Levels", advice.message, &editor);
    AlertManager::OwnedComponents contents;

    const auto addContent = [&] (std::unique_ptr<juce::Component> content, int height)
    {
        // Replaces the square size from styleMark: in a window 400 wide the icon gets 320 by 60,
        // and ImageFitted keeps its proportions.
        content->setSize (window->proportionOfWidth (contentWidthProportion), height);
        // The window takes only a pointer, so the list must keep the component alive for as long
        // as the window may use it.
        window->addCustomComponent (content.get());
        contents.push_back (std::move (content));
    };

    addContent (makeIcon (advice.verdict), iconHeight);

    if (advice.verdict == LevelAdvice::Verdict::good)
    {
        // Both keys press the one button, so escape proceeds as well.
        window->addButton ("Proceed", 1, returnKey, escapeKey);
    }
    else
    {
        const auto font = window->getLookAndFeel().getAlertWindowMessageFont();
        addContent (std::make_unique<MyAlertTextComp> (*window, "Do you want to proceed anyway?", font),
                    questionHeight);
        window->addButton ("Proceed", 1, returnKey);
        window->addButton ("Back", 0, escapeKey);
    }

    AlertManager::showAlert (std::move (window), std::move (onAnswer), std::move (contents));
}
