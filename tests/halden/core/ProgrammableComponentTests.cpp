/*
 * Checks what a component does around a change: validation, its own hooks, then its listeners, and
 * nothing at all after a refusal. Recorder is both the component and its own listener, so hooks
 * and notifications land in one string in the order they ran.
 */
#include "halden/core/programs/ProgrammableComponent.h"

#include <gtest/gtest.h>

using namespace Halden;

namespace
{
struct Recorder : ProgrammableComponent, ProgrammableComponent::ParameterChangeListener
{
    Recorder() : ProgrammableComponent ("Recorder", 1)
    {
        defineParameter (0, "Gain", 0.5f, { -12.0f, 12.0f });
        addMetadata ("Model", "Tape");
        addListener (this);
    }

    Result validateProgramEntry (const std::string&, const Json& value) override
    {
        // The unusual 3 shows that the setter hands back this very result and not one of its own.
        return value.is_string() ? Result::success() : Result { false, 3, "Not a text" };
    }

    void parameterAboutToChange (int index, float value) override
    {
        // Compares the stored value with the new one: "before " means that the hook ran ahead of
        // the store, "late " that the value was already in place.
        calls += getParameterValue (index) != value ? "before " : "late ";
    }
    void parameterChanged (int, float) override { calls += "changed "; }
    void programEntryChanged (const std::string&, const Json&) override { calls += "entry "; }
    void componentParameterChanged (ProgrammableComponent&, int, float) override { calls += "told "; }
    void componentProgramEntryChanged (ProgrammableComponent&, const std::string&, const Json&) override
    {
        calls += "told ";
    }

    std::string calls;
};
} // namespace

TEST (ProgrammableComponent, RunsHooksThenListenersForAnAcceptedChange)
{
    Recorder component;
    // 40 lies outside the range of -12 to 12 and is limited to 12, not refused.
    EXPECT_TRUE (component.setParameterPlainValue (0, 40.0f));
    EXPECT_TRUE (component.setMetadataValue ("Model", "Valve"));

    EXPECT_EQ (component.getParameterPlainValue (0), 12.0f);
    EXPECT_EQ (component.calls, "before changed told entry told ");
}

TEST (ProgrammableComponent, ARefusalChangesNothing)
{
    Recorder component;
    EXPECT_EQ (component.setMetadataValue ("Model", 1), (Result { false, 3, "Not a text" }));

    // The locks come after the first attempt, so that the refusal above is the validation's.
    component.addParameterFlags (0, Program::lockedFlag);
    component.addMetadataFlags ("Model", Program::lockedFlag);
    EXPECT_EQ (component.setParameterValue (0, 1.0f), Result::failure ("Parameter locked"));
    EXPECT_EQ (component.setMetadataValue ("Model", "Valve"), Result::failure ("Metadata locked"));

    EXPECT_FALSE (component.getCurrentProgram().isModified());
    // Not even parameterAboutToChange runs for a refused change.
    EXPECT_EQ (component.calls, "");
}

TEST (ProgrammableComponent, OnlyALoadThroughTheSettersRespectsLocks)
{
    Recorder component;
    component.addParameterFlags (0, Program::lockedFlag);
    // This is a copy, so setting its value leaves the component at 0.5 until a load.
    auto program = component.getCurrentProgram();
    program.setParameterValue (0, 1.0f);

    component.loadProgram (program, true);
    EXPECT_EQ (component.getParameterValue (0), 0.5f);

    // Drops whatever the first load recorded, so that the string below belongs to the second
    // alone.
    component.calls.clear();
    component.loadProgram (program, false);
    EXPECT_EQ (component.getParameterValue (0), 1.0f);
    // The direct load runs the component's own hooks, without "before " and without telling
    // listeners; Model gets its hook although its value is the same.
    EXPECT_EQ (component.calls, "changed entry ");
}

TEST (ProgrammableComponent, ReturnsToTheDefaultsThatItStored)
{
    Recorder component;
    component.setParameterValue (0, 0.25f);
    component.setMetadataValue ("Model", "Valve");
    // From here the defaults are 0.25 and "Valve" in place of the constructor's 0.5 and "Tape".
    component.storeCurrentAsDefaults();

    component.setParameterValue (0, 1.0f);
    component.setMetadataValue ("Model", "Other");
    component.loadDefaultProgram();

    EXPECT_EQ (component.getParameterValue (0), 0.25f);
    EXPECT_EQ (component.getMetadataValue ("Model"), "Valve");
}
