/*
 * Turns parameter gestures and metadata edits into undo actions, and applies an action's value
 * back to the application. A gesture's old value waits in pendingGestures until the gesture ends,
 * when the new value completes the action and addAction receives it; a metadata change arrives
 * with both values. apply gets the value apart from the action, so one action can lead to either
 * of its two values.
 */
#include "halden/juce_ext/application/AudioApplication.h"

namespace Halden::juce_ext
{
namespace
{
constexpr auto parameterAction = "Parameter";
constexpr auto metadataAction = "Metadata";
} // namespace

// A second begin for the same index changes nothing, since try_emplace keeps the first old value.
void AudioApplication::UndoRedoHandler::beginParameterGesture (int index)
{
    // The program's value, not the host parameter's, which has been rounded through its range.
    if (juce::isPositiveAndBelow (index, application.currentProgram.getNumParameters()))
        pendingGestures.try_emplace (
            index, Action { parameterAction, index, application.currentProgram.getParameterValue (index), 0.0 });
}

void AudioApplication::UndoRedoHandler::endParameterGesture (int index)
{
    // extract also clears the entry; an end without a begin finds none and records nothing.
    if (auto gesture = pendingGestures.extract (index))
    {
        gesture.mapped().newValue = application.currentProgram.getParameterValue (index);
        addAction (gesture.mapped());
    }
}

void AudioApplication::UndoRedoHandler::recordMetadataChange (const std::string& key, const Json& oldValue,
                                                              const Json& newValue)
{
    addAction ({ metadataAction, key, oldValue, newValue });
}

void AudioApplication::UndoRedoHandler::apply (const Action& action, const Json& value)
{
    if (action.type == parameterAction)
        application.setHostParameter (json::asInt (action.key, -1), json::asFloat (value));
    else if (action.type == metadataAction)
        application.setProgramMetadata (json::asString (action.key), value);
}
} // namespace Halden::juce_ext
