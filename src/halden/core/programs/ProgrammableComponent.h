#pragma once

#include "halden/core/Result.h"
#include "halden/core/containers/PointersArray.h"
#include "halden/core/programs/Program.h"

#include <string>
#include <string_view>

namespace Halden
{

/** Something driven by parameters and program entries. A change passes the lock, a validator, the hooks and the
    listeners, in that order and on the caller's thread.

    Setting and reading a parameter's value neither allocates nor locks, and is safe beside a program load on another
    thread as far as the subclass's hooks are. Everything else is for one thread at a time.
*/
class ProgrammableComponent
{
public:
    using Parameter = ParametricComponent::Parameter;
    using MetadataMap = ParametricComponent::MetadataMap;
    using Flags = ParametricComponent::Flags;

    class ParameterChangeListener
    {
    public:
        virtual ~ParameterChangeListener() = default;

        virtual void componentParameterChanged (ProgrammableComponent& component, int index, float value) = 0;
        virtual void componentProgramEntryChanged (ProgrammableComponent& component, const std::string& key,
                                                   const Json& value) = 0;
    };

    ProgrammableComponent (std::string componentName, int numParameters);
    virtual ~ProgrammableComponent();

    const std::string& getName() const { return name; }
    const Program& getCurrentProgram() const { return currentProgram; }
    const Program& getDefaultsProgram() const { return defaultsProgram; }

    /** The default is a normalised position. */
    void defineParameter (int index, const std::string& parameterName, float defaultValue,
                          const ParameterRange& range = {});
    void addMetadata (std::string_view key, const Json& value);

    int getNumParameters() const { return defaultsProgram.getNumParameters(); }
    const Parameter& getParameter (int index) const { return defaultsProgram.getParameter (index); }
    const ParameterRange& getParameterRange (int index) const { return defaultsProgram.getParameterRange (index); }
    Flags getParameterFlags (int index) const { return defaultsProgram.getParameterFlags (index); }
    float getParameterDefaultValue (int index) const { return defaultsProgram.getParameterDefaultValue (index); }
    float getParameterValue (int index) const { return currentProgram.getParameterValue (index); }
    float getParameterPlainValue (int index) const
    {
        return getParameterRange (index).toPlainValue (getParameterValue (index));
    }

    const MetadataMap& getMetadataMap() const { return currentProgram.getMetadataMap(); }
    const Json& getMetadataValue (std::string_view key) const { return currentProgram.getMetadataValue (key); }
    Flags getMetadataFlags (std::string_view key) const { return defaultsProgram.getMetadataFlags (key); }

    /** The hooks run even when the value is the one already stored. */
    virtual Result setParameterValue (int index, float value);
    virtual Result setMetadataValue (const std::string& key, const Json& value);
    Result setParameterPlainValue (int index, float plainValue);
    Result setParameterDefaultValue (int index, float value);
    void setParameterRange (int index, const ParameterRange& range);
    void addParameterFlags (int index, Flags bits);
    void addMetadataFlags (std::string_view key, Flags bits);

    /** Asks the validator and changes nothing. */
    Result checkParameterValue (int index, float value) { return validateParameterValue (index, value); }
    Result checkProgramEntry (const std::string& key, const Json& value) { return validateProgramEntry (key, value); }

    void storeCurrentAsDefaults();

    /** Runs the change hooks, and only them, for every parameter and then every entry. */
    void notifyAllValues();

    /** Takes the values that both have, by name. Unless throughSetters, locks, validators and listeners are left out.
     */
    void loadProgram (const Program& program, bool throughSetters);
    void loadDefaultProgram();

    /** A listener must be removed before it is destroyed. */
    void addListener (ParameterChangeListener* listener) { listeners.addIfAbsent (listener); }
    void removeListener (ParameterChangeListener* listener) { listeners.removeAllOccurrences (listener); }

protected:
    virtual Result validateParameterValue (int /*index*/, float /*value*/) { return Result::success(); }
    virtual Result validateProgramEntry (const std::string& /*key*/, const Json& /*value*/)
    {
        return Result::success();
    }

    virtual void parameterAboutToChange (int /*index*/, float /*value*/) {}
    virtual void parameterChanged (int /*index*/, float /*value*/) {}
    virtual void parameterDefaultChanged (int /*index*/, float /*value*/) {}
    virtual void parameterRangeChanged (int /*index*/, const ParameterRange&) {}
    virtual void defaultsStored() {}
    virtual void programEntryChanged (const std::string& /*key*/, const Json& /*value*/) {}

private:
    std::string name;
    Program currentProgram;
    Program defaultsProgram;
    PointersArray<ParameterChangeListener> listeners;
};

} // namespace Halden
