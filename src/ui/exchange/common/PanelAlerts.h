#pragma once

#include "ui/widgets/dialogs/AlertManager.h"

/** Panels that are all that an alert shows, and that end it with buttons of their own. */
namespace PanelAlerts
{
constexpr int accepted = 1, declined = 0;

/** How a panel meets an alert that its parent leaves too little room for. */
enum class Fit
{
    asDesigned, ///< the alert cuts it
    shortened   ///< it takes the height that the alert shows, and scrolls what no longer fits
};

/** Runs the panel in an alert without title or message, which deletes it after the callback. */
void show (std::unique_ptr<juce::Component> panel, juce::Component& parent, AlertManager::Callback callback = {},
           Fit fit = Fit::asDesigned);

/** Ends the alert around a panel, or around a part of one. */
void end (const juce::Component& content, int result);

/** Adds one of a panel's labels, in the bold face. */
void addLabel (juce::Component& panel, juce::Label& label, const juce::String& text, float fontHeight,
               juce::Justification = juce::Justification::centred);

/** Adds a button that ends the panel's alert, or with no result has an action of its own. */
void addButton (juce::Component& panel, juce::TextButton& button, std::optional<int> result);

/** The colour of the hint in an empty field. */
inline const juce::Colour hintColour (0xff656565);
} // namespace PanelAlerts
