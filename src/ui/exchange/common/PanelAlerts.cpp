/*
 * Puts a panel into an alert window, hands both to the alert manager, and lets buttons on the
 * panel close the alert with a result. No pointer to the window is kept: a button finds it by
 * walking up from the panel. Labels and buttons are taken by reference and stay the caller's, so
 * they must live as long as the panel shows them.
 */
#include "ui/exchange/common/PanelAlerts.h"

#include "ui/look/DrawingProperties.h"
#include "ui/look/Fonts.h"

namespace PanelAlerts
{
namespace
{
constexpr double buttonFontProportion = 0.622;

// What the alert window leaves below its last component.
constexpr int alertGapBelowPanel = 10;
} // namespace

void show (std::unique_ptr<juce::Component> panel, juce::Component& parent, AlertManager::Callback callback, Fit fit)
{
    auto window = AlertManager::createAlertWindow (juce::MessageBoxIconType::NoIcon, {}, {}, &parent);
    window->addCustomComponent (panel.get());
    // The unique_ptr is moved away below, so this reference is the way to reach the panel once the
    // alert is up.
    auto& shown = *panel;

    // The alert is at most a little shorter than its parent, whatever its panel needs.
    if (const auto* alert = AlertManager::showAlert (std::move (window), std::move (callback), std::move (panel), 0);
        alert != nullptr && fit == Fit::shortened)
    {
        // An alert 400 high with the panel at 20 leaves 370: a panel of 500 shrinks to that, one
        // of 300 keeps its height.
        const int room = alert->getHeight() - shown.getY() - alertGapBelowPanel;
        shown.setSize (shown.getWidth(), std::max (0, std::min (shown.getHeight(), room)));
    }
}

void end (const juce::Component& content, int result)
{
    // Content that is in no alert window is left alone.
    if (auto* window = content.findParentComponentOfClass<juce::AlertWindow>())
        window->exitModalState (result);
}

void addLabel (juce::Component& panel, juce::Label& label, const juce::String& text, float fontHeight,
               juce::Justification justification)
{
    label.setName (text);
    label.setText (text, juce::dontSendNotification);
    label.setFont (makeFont (getInterBoldTypeface(), fontHeight));
    label.setJustificationType (justification);
    panel.addAndMakeVisible (label);
}

void addButton (juce::Component& panel, juce::TextButton& button, std::optional<int> result)
{
    button.getProperties().set (DrawingProperty::textButtonFontProportion, buttonFontProportion);
    panel.addAndMakeVisible (button);

    // The window is looked up at the click, so a button can be added before its panel is in an
    // alert.
    if (result)
        button.onClick = [&panel, result] { end (panel, *result); };
}
} // namespace PanelAlerts
