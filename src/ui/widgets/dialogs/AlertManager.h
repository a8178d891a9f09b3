#pragma once

#include "ui/look/styles/PopupAlertsLookAndFeel.h"

#include <functional>
#include <memory>
#include <vector>

/** Alerts as modal children of the editor, centred over it. Every function returns at once. Message thread only.

    An alert goes with its parent: it is then deleted with everything that was handed over, and its callback is not
    called. With a null parent nothing is shown, and the functions that return the window return null.
*/
namespace AlertManager
{
/** Gets the result of the button that ended the alert, while the window and its components still exist. */
using Callback = std::function<void (int result)>;

using OwnedComponents = std::vector<std::unique_ptr<juce::Component>>;

/** The extra height of alerts that have only text and buttons. */
constexpr int plainExtraHeight = 8;

/** The plug-in editor that is, or contains, the component; null when there is none. */
juce::Component* findEditor (juce::Component* component);

/** A hidden window without buttons, never null. With no look and feel, it takes its parent's. */
std::unique_ptr<juce::AlertWindow>
createAlertWindow (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                   juce::Component* parent, juce::LookAndFeel* lookAndFeel = PopupAlertsLookAndFeel::getInstance());

/** Runs a window from createAlertWindow. It is deleted when it ends, and so are the components that are handed over. */
juce::AlertWindow* showAlert (std::unique_ptr<juce::AlertWindow> window, Callback callback = {},
                              std::unique_ptr<juce::Component> ownedComponent = {}, int extraHeight = plainExtraHeight);
juce::AlertWindow* showAlert (std::unique_ptr<juce::AlertWindow> window, Callback callback,
                              OwnedComponents ownedComponents, int extraHeight = plainExtraHeight);

/** Runs a window that the caller keeps. When it ends, it is only removed from its parent. */
void showAlert (juce::AlertWindow& keptWindow, Callback callback, int extraHeight);

/** One button, which gives 0 and answers Return and Escape. */
juce::AlertWindow* showMessage (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                                const juce::String& buttonText, juce::Component* parent, Callback callback = {},
                                juce::LookAndFeel* lookAndFeel = PopupAlertsLookAndFeel::getInstance(),
                                int extraHeight = plainExtraHeight);

/** Accept gives 1 and answers Return; decline gives 0 and answers Escape. */
juce::AlertWindow* showOkCancel (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                                 const juce::String& acceptText, const juce::String& declineText,
                                 juce::Component* parent, Callback callback,
                                 juce::LookAndFeel* lookAndFeel = PopupAlertsLookAndFeel::getInstance(),
                                 int extraHeight = plainExtraHeight);

/** The buttons give 1 (Return), 2 and 0 (Escape). */
juce::AlertWindow* showThreeButtons (const juce::String& title, const juce::String& message,
                                     const juce::String& firstText, const juce::String& secondText,
                                     const juce::String& thirdText, juce::Component* parent, Callback callback,
                                     juce::LookAndFeel* lookAndFeel = PopupAlertsLookAndFeel::getInstance());

/** The buttons give 0 (Escape) and 1. */
juce::AlertWindow* showQuestionWithComponent (const juce::String& title, const juce::String& message,
                                              const juce::String& firstText, const juce::String& secondText,
                                              std::unique_ptr<juce::Component> content, juce::Component* parent,
                                              Callback callback,
                                              juce::LookAndFeel* lookAndFeel = PopupAlertsLookAndFeel::getInstance());

juce::AlertWindow* showInfoWithComponent (const juce::String& title, const juce::String& message,
                                          const juce::String& buttonText, std::unique_ptr<juce::Component> content,
                                          juce::Component* parent,
                                          juce::LookAndFeel* lookAndFeel = PopupAlertsLookAndFeel::getInstance());
} // namespace AlertManager
