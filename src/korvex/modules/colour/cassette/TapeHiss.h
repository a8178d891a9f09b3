#pragma once

#include "platform/AudioFile.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>

namespace TapeHiss
{
using Channels = std::vector<std::vector<float>>;

/** The hiss recording, and one copy for each sample rate asked for. A missing recording has no samples. */
class WAVFileLoader
{
public:
    WAVFileLoader() { load(); }
    explicit WAVFileLoader (platform::AudioFile<float> givenRecording) : recording (std::move (givenRecording)) {}

    /** Resamples on first use. The result never changes, and lives as long as the loader. For any thread but the
        audio thread. */
    const Channels& getForSampleRate (int sampleRate);

private:
    bool load();

    platform::AudioFile<float> recording;
    std::map<int, Channels> resampled;
    std::mutex mutex;
};
} // namespace TapeHiss

/** The process's loader, which lives for as long as someone holds it. */
std::shared_ptr<TapeHiss::WAVFileLoader> getSharedHissLoader();

/** Adds the looping hiss recording to two channels. */
class TapeHissPlayer
{
public:
    explicit TapeHissPlayer (int sampleRate, std::shared_ptr<TapeHiss::WAVFileLoader> recording = getSharedHissLoader())
        : loader (std::move (recording))
    {
        setSampleRate (sampleRate);
    }

    /** Rewinds, and may resample the recording. */
    void setSampleRate (int sampleRate);

    void addHiss (double* samples, int count, std::size_t channel);

    /** Linear. */
    float level = 1;

private:
    std::shared_ptr<TapeHiss::WAVFileLoader> loader;
    const TapeHiss::Channels* channels = nullptr;
    std::array<std::size_t, 2> positions {};
};
