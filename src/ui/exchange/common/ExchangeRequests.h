#pragma once

#include "lumen/LumenManager.h"
#include "ui/widgets/dialogs/AlertManager.h"
#include "ui/widgets/dialogs/MyThreadWithProgressWindowSelfDestruct.h"

/** The road of every request that the user waits for: log in, run the job behind a progress window, show the result.

    The job gets a client of its own, runs on a worker and must hold only copies. onResult gets what it returns, on the
    message thread, and only if the view under the progress window still exists.
*/
template <typename Job, typename OnResult>
void runExchangeRequest (LumenManager& manager, juce::Component& view, const juce::String& title, Job job,
                         OnResult onResult, bool promptForUserName = true)
{
    const auto launch = [client = manager.client, &view, title, job = std::move (job), onResult = std::move (onResult)]
    {
        MyThreadWithProgressWindowSelfDestruct::launchForResult (
            title, [client, job] { return job (client); }, &view, onResult);
    };

    manager.ensureUserIsLogged (view, launch, promptForUserName);
}

/** The editor around a view, over which its alerts open; without an editor, the outermost component. */
juce::Component& getAlertParent (juce::Component& view);

/** An action has failed: no icon, and the button "OK". */
void showActionError (juce::Component& view, const juce::String& title, const juce::String& message,
                      std::function<void()> onDismissed = {});

/** The same, unless this error is shown over the editor already: failures that come together, as of many hearts at
    once, show one alert. */
void showActionErrorOnce (juce::Component& view, const juce::String& title, const juce::String& message);

/** Something could not be fetched: the warning icon, the title "Error" and the button "Close". */
void showRequestError (juce::Component& view, const juce::String& message);

/** A question with two buttons. onAccepted runs only if the view still exists. */
void askToConfirm (juce::Component& view, const juce::String& title, const juce::String& question,
                   const juce::String& acceptText, const juce::String& declineText, std::function<void()> onAccepted);

/** The same with the buttons "Yes" and "No". */
void askYesOrNo (juce::Component& view, const juce::String& title, const juce::String& question,
                 std::function<void()> onYes);
