/*
 * Keeps the applied groups up to `currentIndex` and the redoable ones after it. Undo and redo move
 * that index and replay one group, and recording drops the redoable tail first.
 */
#include "halden/core/programs/AbstractUndoRedoHandler.h"

#include <utility>

namespace Halden
{

void AbstractUndoRedoHandler::addAction (const Action& action)
{
    discardRedoTail();

    if (recording)
        pendingGroup.push_back (action);
    else
        record ({ action });
}

void AbstractUndoRedoHandler::beginGroup()
{
    recording = true;
    pendingGroup.clear();
}

void AbstractUndoRedoHandler::endGroup()
{
    recording = false;

    if (! pendingGroup.empty())
        record (std::exchange (pendingGroup, {}));
}

bool AbstractUndoRedoHandler::undo()
{
    if (! canUndo())
        return false;

    // A copy, because applying an action may clear the history.
    const auto group = history[currentIndex--];

    // Backwards, so that a change from 1 to 2 followed by one from 2 to 3 returns through 2 to 1.
    for (auto action = group.rbegin(); action != group.rend(); ++action)
        undoAction (*action);

    return true;
}

bool AbstractUndoRedoHandler::redo()
{
    if (! canRedo())
        return false;

    // The index moves before the replay, so a `clear` made by an action keeps its -1.
    const auto group = history[++currentIndex];

    for (const auto& action : group)
        redoAction (action);

    return true;
}

void AbstractUndoRedoHandler::clear()
{
    history.clear();
    currentIndex = -1;
}

void AbstractUndoRedoHandler::discardRedoTail()
{
    // With three groups and `currentIndex` 0, groups 2 and 1 go, and the next one recorded gets
    // index 1.
    while (history.size() - 1 > currentIndex)
        history.removeAt (history.size() - 1);
}

void AbstractUndoRedoHandler::record (Group group)
{
    discardRedoTail();
    history.append (std::move (group));
    ++currentIndex;
}

} // namespace Halden
