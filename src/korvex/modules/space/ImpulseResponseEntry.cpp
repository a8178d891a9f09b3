/*
 * Checks the response that a program entry names, fetches it from a pack, converts it to the
 * stage's rate and hands it to the convolution stage. validate() only answers, while apply()
 * either loads at once or, as long as a deferred name is held, just replaces that name. Both
 * loadNow() and a rate change end in load(), which remembers the name and rate that it last
 * succeeded with.
 */
#include "korvex/modules/space/ImpulseResponseEntry.h"

#include "halden/dsp/VectorOperations.h"
#include "halden/dsp/resampling/OfflineResampler.h"

namespace Halden
{
namespace
{
constexpr double longestResponseSeconds = 60;

std::vector<float> convertKernel (const std::vector<float>& kernel, double fileRate, double rate)
{
    // Rounded up so that no tail is cut: 1000 samples at 44100 Hz become 1089 at 48000 Hz.
    const auto length = static_cast<int> (std::ceil (static_cast<double> (kernel.size()) * rate / fileRate));
    auto converted = resampleOffline (kernel, fileRate, rate, static_cast<std::size_t> (length));
    // More samples per second would add up to a louder response, so the gain falls in proportion:
    // 44100 / 48000 is about 0.919.
    vectorScale (static_cast<float> (fileRate / rate), converted.data(), length);
    return converted;
}
} // namespace

ImpulseResponseEntry::ImpulseResponseEntry (std::string key, std::shared_ptr<const IRDescriptor> responsePack,
                                            ConvolutionReverb<float, 1>& convolutionStage, Loading loading)
    : entryKey (std::move (key)),
      pack (std::move (responsePack)),
      stage (convolutionStage)
{
    stage.setNeutralResponse();

    if (loading == Loading::onDemand)
        deferredName = "";
}

Result ImpulseResponseEntry::validate (const std::string& key, const Json& value) const
{
    if (key != entryKey)
        return Result::failure ("Unknown Metadata key: " + key);

    const auto name = json::asString (value);

    if (name.empty())
        return Result::failure ("IR reference not valid: " + json::dump (value));

    if (! pack->hasEntryName (name))
        return Result::failure ("Unknown IR reference: " + name);

    return Result::success();
}

void ImpulseResponseEntry::apply (const std::string& key, const Json& value)
{
    if (key != entryKey)
        return;

    if (deferredName)
        deferredName = json::asString (value);
    else
        load (json::asString (value));
}

void ImpulseResponseEntry::loadNow()
{
    // The exchange empties the optional before the load, so a second call does nothing and later
    // calls of apply() load directly.
    if (const auto name = std::exchange (deferredName, std::nullopt))
        load (*name);
}

void ImpulseResponseEntry::load (const std::string& name)
{
    const float rate = stage.getSampleRate();

    // The rate belongs to the test, so followSampleRate() can pass the same name and still get a
    // new conversion.
    if (name == loadedName && rate == loadedRate)
        return;

    const auto file = pack->loadImpulseResponse (name);

    // Leaves the remembered name and rate alone too, so the same request is tried again next time.
    if (! file || file->getLengthInSeconds() > longestResponseSeconds)
        return;

    const auto left = convertKernel (file->samples[0], file->sampleRate, rate);
    const auto right = file->getNumChannels() > 1 ? convertKernel (file->samples[1], file->sampleRate, rate) : left;
    stage.setImpulseResponse (left.data(), static_cast<int> (left.size()), right.data(),
                              static_cast<int> (right.size()));

    loadedName = name;
    loadedRate = rate;
}
} // namespace Halden
