#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The windows that LumenManager::ensureUserIsLogged needs; the exchange's views supply them.
    Each is shown over the editor that holds the parent. Callbacks run on the message thread, at most once.
*/
class LumenLoginDialogs
{
public:
    using Callback = std::function<void()>;

    virtual ~LumenLoginDialogs() = default;

    /** An alert titled "Error" with the button "OK". The callback may be empty. */
    virtual void showError (juce::Component& parent, const juce::String& text, Callback onDismissed) = 0;

    /** Runs the job on a juce::Thread behind a progress window. The plug-in instance cancels and joins it. */
    virtual void runWithProgress (juce::Component& parent, const juce::String& title, Callback job,
                                  Callback onDone) = 0;

    /** The user-name form, filled in with a name. "Save username" calls back with its text; "Cancel" does not. */
    virtual void askForUserName (juce::Component& parent, const juce::String& initialName,
                                 std::function<void (const juce::String&)> onSave) = 0;

    /** Lets a new user complete their profile, then goes on with the continuation. */
    virtual void requestUserInfoEditForSignUp (juce::Component& parent, Callback continuation) = 0;
};
