/*
 * Puts two MIDI learn items into a control's configuration menu and turns the chosen one into a
 * request for the listener. The menu callback calls requestMidiLearn, which copies the control's
 * own request, sets the scope, lets the hook edit the copy and then passes it on.
 */
#include "ui/widgets/knobs/MidiConfigurableControl.h"

namespace
{
constexpr auto presetItemText = "MIDI Learn - Preset";
constexpr auto globalItemText = "MIDI Learn - Global";

ConfigurableControl::ConfigurationMenuItemStatusChecker makeCheckerThatDisables (const char* disabledText)
{
    // Items are recognised by their text, so the menu and the checkers must share the same
    // constants.
    return { [disabledText] (int, const juce::String& text) { return text != disabledText; }, {} };
}
} // namespace

void MidiConfigurableControl::setMidiLearnListener (MidiLearnListener* newListener)
{
    midiLearnListener = newListener;

    const auto addItem = [this] (const char* text, MidiLearnRequest::Scope scope)
    {
        // An open menu can outlive its control.
        addMenuItem (text,
                     [control = juce::WeakReference<MidiConfigurableControl> (this), scope]
                     {
                         if (control != nullptr)
                             control->requestMidiLearn (scope);
                     });
    };

    addItem (presetItemText, MidiLearnRequest::Scope::preset);
    addItem (globalItemText, MidiLearnRequest::Scope::global);
}

void MidiConfigurableControl::requestMidiLearn (MidiLearnRequest::Scope scope) const
{
    // Checked when an item is chosen, so the items do nothing while the listener is null.
    if (midiLearnListener == nullptr)
        return;

    auto request = midiLearnRequest;
    request.scope = scope;
    // Copying a var shares the object or array inside it. The clone keeps a hook's edits out of
    // this control's own payload.
    request.payload = midiLearnRequest.payload.clone();

    // Both the pointer and the function may be empty, and calling an empty std::function throws.
    if (midiLearnRequestHook != nullptr && *midiLearnRequestHook)
        (*midiLearnRequestHook) (request);

    midiLearnListener->midiLearnRequested (request);
}

const ConfigurableControl::ConfigurationMenuItemStatusChecker&
MidiConfigurableControl::getPresetOnlyMenuItemStatusChecker()
{
    static const auto checker = makeCheckerThatDisables (globalItemText);
    return checker;
}

const ConfigurableControl::ConfigurationMenuItemStatusChecker&
MidiConfigurableControl::getGlobalOnlyMenuItemStatusChecker()
{
    static const auto checker = makeCheckerThatDisables (presetItemText);
    return checker;
}
