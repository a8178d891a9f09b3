/*
 * Edits the chain through one number per module, where 0 means outside the chain and 1 upwards
 * gives the order. Each edit reads the stored positions, writes the module's own and then shifts
 * those behind it, so no separate list has to be kept in step. Undoable edits go through a scoped
 * group, which makes their several writes one step. normalise() bypasses the undo history and
 * removes the gaps and duplicates that stored programs may contain.
 */
#include "korvex/processor/program/ChainEditor.h"

#include "korvex/modules/ModuleProcessor.h"

namespace
{
/** Stored positions may be anything. Keeping them to this leaves room to count on. */
constexpr int furthestPosition = 1 << 20;

/** Gathers the changes of its scope into one undo step, if they are to be undone at all. */
class ScopedUndoStep
{
public:
    ScopedUndoStep (Halden::AbstractUndoRedoHandler& history, Undoable undoable)
        : handler (undoable == Undoable::yes ? &history : nullptr)
    {
        if (handler != nullptr)
            handler->beginGroup();
    }

    ~ScopedUndoStep()
    {
        if (handler != nullptr)
            handler->endGroup();
    }

private:
    Halden::AbstractUndoRedoHandler* const handler;

    JUCE_DECLARE_NON_COPYABLE (ScopedUndoStep)
};
} // namespace

int ChainEditor::getPosition (ModuleId module) const
{
    const auto& entry = application.getProgramMetadata (ModuleDescriptions::get (module).positionKey);
    // A negative entry counts as 0, so its module is outside the chain.
    return std::clamp (Halden::json::asInt (entry), 0, furthestPosition);
}

int ChainEditor::getHighestPosition() const
{
    int highest = 0;

    for (const auto& module : ModuleDescriptions::getAll())
        highest = std::max (highest, getPosition (module.id));

    return highest;
}

void ChainEditor::swap (ModuleId a, ModuleId b)
{
    // Both are read before either is written, since the first write would overwrite a value the
    // second needs. If one module is outside the chain, the other leaves and it takes that place.
    const int positionOfA = getPosition (a), positionOfB = getPosition (b);
    const ScopedUndoStep step (application.undoRedoHandler, Undoable::yes);

    setPosition (a, positionOfB, Undoable::yes);
    setPosition (b, positionOfA, Undoable::yes);
}

void ChainEditor::remove (ModuleId module, Undoable undoable)
{
    const int freed = getPosition (module);

    if (freed == 0)
        return;

    const ScopedUndoStep step (application.undoRedoHandler, undoable);
    setPosition (module, 0, undoable);

    // Removing the module at 2 from 1, 2, 3 moves the one at 3 to 2. The removed module is already
    // at 0 and cannot match.
    for (const auto& other : ModuleDescriptions::getAll())
        if (const int position = getPosition (other.id); position > freed)
            setPosition (other.id, position - 1, undoable);
}

void ChainEditor::insert (ModuleId module, int position, SwitchOn switchOn, Undoable undoable)
{
    if (getPosition (module) != 0 || position < 1)
        return;

    const ScopedUndoStep step (application.undoRedoHandler, undoable);
    setPosition (module, position, undoable);

    if (switchOn == SwitchOn::yes)
        switchModuleOn (module);

    // Inserting at 2 into a chain of 1, 2, 3 moves the old 2 and 3 to 3 and 4. The new module
    // already holds the position, so it must be left out by its id or it would move as well.
    for (const auto& other : ModuleDescriptions::getAll())
        if (const int otherPosition = getPosition (other.id); other.id != module && otherPosition >= position)
            setPosition (other.id, otherPosition + 1, undoable);
}

void ChainEditor::normalise()
{
    std::vector<ModuleId> chain;

    for (const auto& module : ModuleDescriptions::getAll())
        if (getPosition (module.id) != 0)
            chain.push_back (module.id);

    // The sort is stable, so modules sharing a position keep the order of the descriptions:
    // positions 2, 5, 5 become 1, 2, 3. Sorting ends before the first write, because it reads the
    // stored positions.
    std::ranges::stable_sort (chain, {}, [this] (ModuleId module) { return getPosition (module); });
    int position = 0;

    for (const auto module : chain)
        setPosition (module, ++position, Undoable::no);
}

void ChainEditor::setPosition (ModuleId module, int position, Undoable undoable)
{
    const auto& key = ModuleDescriptions::get (module).positionKey;

    if (undoable == Undoable::yes)
        application.setProgramMetadataWithUndo (key, position);
    else
        application.setProgramMetadata (key, position);
}

void ChainEditor::switchModuleOn (ModuleId module)
{
    auto* status = application.getParameters()[ModuleDescriptions::get (module).statusParameterIndex];

    // A module already on gets no gesture, so the host sees no change where there is none.
    if (status == nullptr || Halden::isSwitchOn (status->getValue()))
        return;

    status->beginChangeGesture();
    status->setValueNotifyingHost (1.0f);
    status->endChangeGesture();
}
