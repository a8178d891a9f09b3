#pragma once

#include "halden/core/programs/Program.h"
#include "korvex/product/ModuleDescriptions.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

/** Brings a program that an older version wrote up to date while it is read. The program keeps its version number.
    One handler can serve any number of reads, one at a time.
*/
class ProgramUpdateHandler : public Halden::Program::BackwardCompatibilityHandler
{
public:
    /** The profile layout is that of artist packs; host state, presets and traces have the other. */
    static std::unique_ptr<ProgramUpdateHandler> create (bool useProfileLayout);

    explicit ProgramUpdateHandler (bool shouldUseProfileLayout) : useProfileLayout (shouldUseProfileLayout) {}

    void beforeRead (Halden::Program&, const Halden::Json*) override;
    void handleUnknownParameter (Halden::Program&, const Halden::Program::Parameter& parameter) override;
    void afterRead (Halden::Program& program) override;

private:
    static void keepEntriesInRange (Halden::Program& program);
    void applyGroupSwitches (Halden::Program& program) const;
    void applyDynamicsOrder (Halden::Program& program) const;
    void removeUnusedModules (Halden::Program& program) const;
    void splitBandwidthSelections (Halden::Program& program) const;

    bool isInUse (const Halden::Program& program, const ModuleDescription& module) const;
    std::optional<float> findRetiredValue (const std::string& name) const;
    int indexInLayout (int hostIndex) const;

    const bool useProfileLayout;
    std::map<std::string, float> retiredValues; // of the parameters that the layout no longer has
};
