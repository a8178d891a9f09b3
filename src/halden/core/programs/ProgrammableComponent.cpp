/*
 * Runs a component on two programs with the same layout: one holds the live values, the other the
 * defaults to return to. Definitions, ranges and flags are written to both, and the getters for
 * parameter layout and flags answer from the defaults program. Single changes pass through checks,
 * hooks and listeners, while a direct load stores all shared values first and then runs the change
 * hooks.
 */
#include "halden/core/programs/ProgrammableComponent.h"

namespace Halden
{

// The defaults program is copied from the current one, so the current one must stay declared
// before it in the class.
ProgrammableComponent::ProgrammableComponent (std::string componentName, int numParameters)
    : name (std::move (componentName)),
      currentProgram ("Default", numParameters, 0),
      defaultsProgram (currentProgram)
{
}

ProgrammableComponent::~ProgrammableComponent() = default;

// An index must mean the same parameter in both programs, since names and ranges are read from one
// and values from the other.
void ProgrammableComponent::defineParameter (int index, const std::string& parameterName, float defaultValue,
                                             const ParameterRange& range)
{
    currentProgram.defineParameter (index, parameterName, defaultValue, range);
    defaultsProgram.defineParameter (index, parameterName, defaultValue, range);
}

void ProgrammableComponent::addMetadata (std::string_view key, const Json& value)
{
    currentProgram.addMetadata (key, value);
    defaultsProgram.addMetadata (key, value);
}

Result ProgrammableComponent::setParameterValue (int index, float value)
{
    if ((getParameterFlags (index) & Program::lockedFlag) != 0)
        return Result::failure ("Parameter locked");

    auto result = validateParameterValue (index, value);

    if (result.ok)
    {
        // This hook runs while the old value can still be read from the component;
        // parameterChanged and the listeners find the new one stored.
        parameterAboutToChange (index, value);
        currentProgram.setParameterValue (index, value);
        parameterChanged (index, value);

        for (int i = 0; i < listeners.size(); ++i)
            listeners[i]->componentParameterChanged (*this, index, value);
    }

    return result;
}

Result ProgrammableComponent::setMetadataValue (const std::string& key, const Json& value)
{
    if ((getMetadataFlags (key) & Program::lockedFlag) != 0)
        return Result::failure ("Metadata locked");

    auto result = validateProgramEntry (key, value);

    if (result.ok)
    {
        currentProgram.setMetadataValue (key, value);
        programEntryChanged (key, value);

        for (int i = 0; i < listeners.size(); ++i)
            listeners[i]->componentProgramEntryChanged (*this, key, value);
    }

    return result;
}

Result ProgrammableComponent::setParameterPlainValue (int index, float plainValue)
{
    // Going through the normalised setter applies the lock, the validator, the hooks and the
    // listeners here too.
    return setParameterValue (index, getParameterRange (index).normalise (plainValue));
}

Result ProgrammableComponent::setParameterDefaultValue (int index, float value)
{
    auto result = validateParameterValue (index, value);

    if (result.ok)
    {
        // The live value stays put and only its default moves. The defaults program gets both,
        // because loading the defaults copies its values. With a live 0.8 and a new default of
        // 0.3, the component stays at 0.8 until loadDefaultProgram brings 0.3.
        currentProgram.setParameterDefaultValue (index, value);
        defaultsProgram.setParameterDefaultValue (index, value);
        defaultsProgram.setParameterValue (index, value);
        parameterDefaultChanged (index, value);
    }

    return result;
}

void ProgrammableComponent::setParameterRange (int index, const ParameterRange& range)
{
    currentProgram.setParameterRange (index, range);
    defaultsProgram.setParameterRange (index, range);
    parameterRangeChanged (index, range);
}

// Both programs need the bits: the setters test the lock on the defaults program, while saving the
// current program tests that program's own flags.
void ProgrammableComponent::addParameterFlags (int index, Flags bits)
{
    currentProgram.addParameterFlags (index, bits);
    defaultsProgram.addParameterFlags (index, bits);
}

void ProgrammableComponent::addMetadataFlags (std::string_view key, Flags bits)
{
    currentProgram.addMetadataFlags (key, bits);
    defaultsProgram.addMetadataFlags (key, bits);
}

void ProgrammableComponent::storeCurrentAsDefaults()
{
    currentProgram.storeCurrentAsDefaults();

    // The live values become the defaults program's defaults, and the reset after the loops turns
    // those into its values as well. Validators are not asked, and defaultsStored runs once at the
    // end instead of a hook for each parameter.
    for (int index = 0; index < getNumParameters(); ++index)
        defaultsProgram.setParameterDefaultValue (index, getParameterValue (index));

    for (const auto& [key, entry] : getMetadataMap())
        defaultsProgram.setMetadataDefaultValue (key, entry.value);

    defaultsProgram.resetToDefaults (true);
    defaultsStored();
}

void ProgrammableComponent::notifyAllValues()
{
    for (int index = 0; index < getNumParameters(); ++index)
        parameterChanged (index, getParameterValue (index));

    for (const auto& [key, entry] : getMetadataMap())
        programEntryChanged (key, entry.value);
}

// The direct way also takes author, exchange id and favourite flag, and its hooks run once
// everything is stored, so they see the complete set. Through the setters, values arrive one by
// one and the identity stays. A locked or refused value is then skipped and the load goes on,
// without reporting it.
void ProgrammableComponent::loadProgram (const Program& program, bool throughSetters)
{
    if (! throughSetters)
    {
        currentProgram.copyValuesFrom (program);
        notifyAllValues();
        return;
    }

    // The two programs may order their parameters differently, so the source index serves only to
    // read and the name finds the index to write.
    for (int source = 0; source < program.getNumParameters(); ++source)
        if (const int index = currentProgram.indexOfParameter (program.getParameter (source).getName()); index >= 0)
            setParameterValue (index, program.getParameterValue (source));

    for (const auto& [key, entry] : program.getMetadataMap())
        if (currentProgram.hasMetadata (key))
            setMetadataValue (key, entry.value);
}

void ProgrammableComponent::loadDefaultProgram()
{
    // The direct way leaves out the locks, so locked parameters return to their defaults as well.
    loadProgram (defaultsProgram, false);
}

} // namespace Halden
