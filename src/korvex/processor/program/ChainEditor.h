#pragma once

#include "halden/juce_ext/application/AudioApplication.h"
#include "korvex/product/ModuleDescriptions.h"

enum class Undoable
{
    no,
    yes
};

enum class SwitchOn
{
    no,
    yes
};

/** Changes the order of the modules by rewriting the current program's position entries. For the message thread. */
class ChainEditor
{
public:
    explicit ChainEditor (Halden::juce_ext::AudioApplication& owner) : application (owner) {}

    int getPosition (ModuleId module) const;
    int getHighestPosition() const;

    void swap (ModuleId a, ModuleId b);

    /** Closes the gap. Does nothing for a module outside the chain. */
    void remove (ModuleId module, Undoable undoable);

    /** Makes room. Does nothing for a module inside the chain, or a position below 1. */
    void insert (ModuleId module, int position, SwitchOn switchOn, Undoable undoable);

    /** Numbers the modules 1, 2, 3 and so on in their present order. Cannot be undone. */
    void normalise();

private:
    void setPosition (ModuleId module, int position, Undoable undoable);
    void switchModuleOn (ModuleId module);

    Halden::juce_ext::AudioApplication& application;
};
