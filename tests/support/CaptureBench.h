#pragma once

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/tracing/signal/TestSignalFile.h"
#include "support/MessageLoop.h"
#include "support/ScratchHome.h"
#include "support/SimulatedGear.h"

namespace support
{
/** A plug-in instance, and the means to capture simulated gear with it and to listen to the result. */
struct CaptureBench
{
    static constexpr int playbackRate = 48000;

    /** Cuts the reference tone short, so that a capture takes seconds, and makes the fits repeatable. */
    void useShortTone (size_t seconds)
    {
        auto tone = loadReferenceTone();

        for (auto& channel : tone.samples)
            channel.resize (seconds * (size_t) tone.sampleRate);

        manager.options.loadTone = [tone] { return tone; };
        manager.options.seed = 1;
    }

    void trainSmallModelFor (int epochs)
    {
        manager.options.trainingRequest["predefined_config"] = "EWA_FEATHER_NO_GAIN_RED";
        manager.options.trainingRequest["override_stopping_criteria"] = { { "minimum_epochs", epochs },
                                                                          { "maximum_epochs", epochs } };
    }

    std::vector<float> makeTestSignal (int sampleRate)
    {
        const auto settings = processor.profilesManager->getStaticCurveDataProps();
        return buildTestSignal (manager.options.loadTone(), settings, sampleRate).samples.front();
    }

    /** Writes a recording of 24 bits, and gives its path. */
    juce::String writeRecording (std::vector<std::vector<float>> channels, int sampleRate,
                                 const std::string& name = "Recording.wav")
    {
        if (! platform::writeWavFile (folder / name, CaptureAudio { std::move (channels), sampleRate, 24 }))
            throw std::runtime_error ("Cannot write " + name);

        return platform::toUtf8 (folder / name);
    }

    void startTrace (TraceMode mode, const juce::String& file, bool stereo = false)
    {
        manager.traceMode = mode;
        manager.importedFilePath = file;
        manager.startTrace (stereo, false);
    }

    /** Runs a trace to its end, and gives its error text. */
    juce::String trace (TraceMode mode, const juce::String& file, bool stereo = false, int limitMs = 600000)
    {
        startTrace (mode, file, stereo);
        (void) pumpUntil ([this] { return ! manager.isTracing(); }, limitMs);
        return manager.result.value_or ("Nothing was published");
    }

    /** Plays a signal on both channels, and gives one of them with the reported latency taken off. */
    std::vector<float> play (std::vector<float> signal, int channel = 0)
    {
        constexpr int blockSize = 512;
        processor.setRateAndBufferSizeDetails (playbackRate, blockSize);
        processor.prepareToPlay (playbackRate, blockSize);

        const auto latency = processor.getLatencySamples();
        signal.resize (signal.size() + (size_t) latency);

        auto right = signal;
        float* channels[] { signal.data(), right.data() };
        juce::AudioBuffer<float> buffer (channels, 2, (int) signal.size());
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        return { channels[channel] + latency, channels[channel] + signal.size() };
    }

    ScratchFolder folder;
    KorvexProfilerAudioProcessor processor;
    TracingManager& manager = processor.tracingManager;
};
} // namespace support
