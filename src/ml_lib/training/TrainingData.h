#pragma once

#include "ml_lib/runtime/TensorView.h"
#include "platform/AudioFile.h"

#include <memory>
#include <optional>
#include <span>
#include <string>

enum class LevelVerdict : std::int32_t
{
    good,
    shouldChange,
    clipping
};

/** What was found in a pair of recordings. Onsets, lengths and the delay count samples at the training rate. */
struct TraceSettings
{
    static constexpr int trainingRate = 48000;

    std::uint64_t segment_length = 0;
    std::int32_t ref_onset = 0, proc_onset = 0, delay = 0;
    std::int32_t ref_length = 0, proc_length = 0;
    std::int64_t used_samples = 0; ///< for training and validation together
    double ref_samplerate = 0, proc_samplerate = 0;
    double samplerate = trainingRate;
    bool ok = true;
    std::string message; ///< why the pair cannot be used, or else advice on its level
    std::string ref_file_path, proc_file_path;
    double headroom_db = 0;
    LevelVerdict level_verdict = LevelVerdict::good;
};

/** Two reference channels [n, 2], and what the equipment made of them [n, 1]. */
struct TrainingPair
{
    TensorView input, target;
};

struct TrainingData
{
    std::optional<TrainingPair> training, validation; ///< both absent when the settings are not ok
    TraceSettings settings;
};

/** Brings the test signal and the recording of it to the training rate, aligns them by their onsets, and keeps the
    last tenth of a second apart. A poor level only changes the message and the verdict. */
std::unique_ptr<TrainingData> buildTrainingData (const platform::AudioFile<float>& reference,
                                                 const platform::AudioFile<float>& processed,
                                                 std::uint64_t segment_length);

/** Copies both. Throws std::runtime_error if their shapes are not those of a pair. */
TrainingPair makeTrainingPair (const TensorView& input, const TensorView& target);

/** The first sample after the window that rises above the noise within it; the length if there is none. */
std::size_t findOnset (std::span<const float> samples, std::size_t window);
