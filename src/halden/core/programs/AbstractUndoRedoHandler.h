#pragma once

#include "halden/core/Json.h"
#include "halden/core/containers/LinkedList.h"

#include <vector>

namespace Halden
{

/** An unlimited history of groups of changes. It orders and replays them; the subclass says what they mean.
    The owner serialises every call.
*/
class AbstractUndoRedoHandler
{
public:
    struct Action
    {
        Json type; ///< "Parameter" or "Metadata"
        Json key;  ///< the parameter's index, or the entry's key
        Json oldValue;
        Json newValue;
    };

    virtual ~AbstractUndoRedoHandler() = default;

    /** Discards whatever could be redone. Outside a group, the action is a step of its own. */
    virtual void addAction (const Action& action);

    /** The actions added between these two are one step. An empty group records nothing. */
    void beginGroup();
    void endGroup();

    virtual bool canUndo() const { return currentIndex >= 0; }
    virtual bool canRedo() const { return currentIndex < history.size() - 1; }

    virtual bool undo();
    virtual bool redo();

    /** Forgets the history; an open group stays open. */
    virtual void clear();

protected:
    virtual void undoAction (const Action& action) = 0;
    virtual void redoAction (const Action& action) = 0;

private:
    using Group = std::vector<Action>;

    void discardRedoTail();
    void record (Group group);

    LinkedList<Group> history;
    Group pendingGroup;
    bool recording = false;
    int currentIndex = -1; // the newest group that is applied
};

} // namespace Halden
