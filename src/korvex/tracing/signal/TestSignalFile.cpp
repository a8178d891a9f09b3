#include "korvex/tracing/signal/TestSignalFile.h"

#include "halden/juce_ext/Conversions.h"
#include "korvex/presets/packs/KorvexProfilesManager.h"
#include "korvex/product/ProductFolders.h"
#include "korvex/tracing/signal/TestSignal.h"

#include <thread>

namespace
{
// A host that only scans the plug-in drops it within this time, and should not have to wait for a resampler.
constexpr std::chrono::seconds delayBeforeExport { 2 };

/** Looks at the token now and then: with MinGW's standard library, a wait that a stop token ends can miss the end of
    its own wake-up and never return, and the host that drops the plug-in would wait for it forever. */
void waitUnlessStopped (std::chrono::seconds time, std::stop_token stop)
{
    constexpr std::chrono::milliseconds step { 20 };
    const auto end = std::chrono::steady_clock::now() + time;

    while (! stop.stop_requested() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for (step);
}
} // namespace

CaptureAudio buildTestSignal (CaptureAudio tone, const nlohmann::json& captureSettings, int sampleRate,
                              const Cancellation& cancellation)
{
    auto signal = resampleAudioFile (std::move (tone), sampleRate, cancellation);
    cancellation.check();

    const AnalysedPart analysed (StaticCurveDataProps::fromJson (captureSettings, static_cast<float> (sampleRate)));

    for (auto& channel : signal.samples)
    {
        const auto start = channel.size() + static_cast<std::size_t> (secondsAfterTone * sampleRate);
        channel.resize (start + analysed.referenceSignal.size());
        std::ranges::copy (analysed.referenceSignal, channel.data() + start);
    }

    return signal;
}

void exportTracerToneFiles (const KorvexProfilesManager& profiles, std::stop_token stop)
{
    if (const auto legacyFile = getTracerToneV1File(); legacyFile.existsAsFile())
        legacyFile.deleteFile();

    const auto file = getTracerToneV2File();

    if (file == juce::File() || file.existsAsFile())
        return;

    waitUnlessStopped (delayBeforeExport, stop);
    const Cancellation cancellation ([&stop] { return stop.stop_requested(); });

    try
    {
        cancellation.check();
        const auto settings = profiles.getStaticCurveDataProps();
        const auto signal = buildTestSignal (loadReferenceTone(), settings, testSignalFileRate, cancellation);
        cancellation.check();

        if (file.getParentDirectory().createDirectory())
            std::ignore = platform::writeWavFile (Halden::juce_ext::toPath (file), signal);
    }
    catch (const std::exception&)
    {
        // Nobody is there to be told; the file is still missing at the next start.
    }
}
