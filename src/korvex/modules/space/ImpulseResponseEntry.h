#pragma once

#include "halden/core/Json.h"
#include "halden/core/Result.h"
#include "halden/dsp/reverb/ConvolutionReverb.h"
#include "korvex/modules/space/IRDescriptor.h"

namespace Halden
{
/** When a module builds its response and its long rings, which take tens of milliseconds and megabytes. */
enum class Loading
{
    atOnce,
    onDemand ///< not before its loadNow()
};

/** A module's program entry that names a response in a pack, and the loading of that response into its convolution
    stage. Loads run on the caller's thread, one at a time, while audio goes on. One that fails changes nothing.
*/
class ImpulseResponseEntry
{
public:
    /** The stage is neutral until the first response has loaded. */
    ImpulseResponseEntry (std::string key, std::shared_ptr<const IRDescriptor> responsePack,
                          ConvolutionReverb<float, 1>& convolutionStage, Loading loading);

    Result validate (const std::string& key, const Json& value) const;
    void apply (const std::string& key, const Json& value);

    /** Converts the response in use to the stage's present rate. */
    void followSampleRate() { load (loadedName); }

    /** Loads the response that has been put off, and every later one at once. */
    void loadNow();

private:
    void load (const std::string& name);

    const std::string entryKey;
    const std::shared_ptr<const IRDescriptor> pack;
    ConvolutionReverb<float, 1>& stage;

    std::optional<std::string> deferredName; // empty once loading is no longer put off
    std::string loadedName;
    float loadedRate = 0;
};
} // namespace Halden
