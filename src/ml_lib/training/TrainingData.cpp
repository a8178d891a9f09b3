/*
 * Turns a two-channel reference and a recording of its processed version into aligned training and
 * validation pairs. Both are brought to the training rate, their onsets give the delay between
 * them, and the overlap that remains is cut into two parts. The settings collect every measurement
 * along the way, together with a message for the user. A refused input still returns an object,
 * with ok set to false and no pairs cut.
 */
#include "ml_lib/training/TrainingData.h"

#include "halden/dsp/resampling/OfflineResampler.h"
#include "ml_lib/training/FixedText.h"
#include "ml_lib/training/RecordingLevels.h"

#include <cmath>
#include <iostream>
#include <stdexcept>

namespace
{
using Samples = std::vector<float>;

// 5000 samples at 44100 Hz, scaled to the training rate; a rate of 48000 would give 5442.
constexpr std::size_t noiseWindow = 5000 * TraceSettings::trainingRate / 44100;
constexpr int onsetMargin = 7; // Leaves the target a little late, so that the model never has to look ahead.
constexpr std::int64_t validationLength = TraceSettings::trainingRate / 10;

constexpr double leastHeadroomDb = 3.1, mostHeadroomDb = 20, advisedHeadroomDb = 5;

Samples toTrainingRate (const platform::AudioFile<float>& file, std::size_t channel)
{
    const auto& samples = file.samples[channel];

    if (file.sampleRate == TraceSettings::trainingRate || samples.empty())
        return samples;

    // Multiplies first, so that the duration is kept to within a sample.
    const auto length = samples.size() * TraceSettings::trainingRate / file.sampleRate;
    return Halden::resampleOffline (samples, file.sampleRate, TraceSettings::trainingRate, length);
}

void judgeLevel (const Samples& processed, TraceSettings& settings)
{
    // A peak of 1 gives 0 dB and a peak of 0.5 about 6 dB. The peak must not be 0, which the
    // caller rules out beforehand.
    const double headroom = settings.headroom_db = -20.0 * std::log10 (findPeak (processed));
    const auto headroomText = "Imported audio file has " + toFixedText (headroom, 1) + "dB of headroom.";

    // A positive change means louder. The sign goes into the verb and the number is printed
    // without it.
    const auto advise = [] (double changeDb)
    {
        return (changeDb > 0 ? "INCREASE" : "REDUCE") + std::string (" the level of your signal chain by ")
               + toFixedText (std::abs (changeDb), 1) + "dB and reprocess your audio.";
    };

    // Tested before the headroom: samples beyond 0.96 leave less than 0.4 dB, so a clipped file
    // would otherwise get the general advice of the last branch.
    if (hasClipping (processed))
    {
        settings.level_verdict = LevelVerdict::clipping;
        settings.message = "Imported audio file has clipping.\n\nWe recommend to " + advise (-advisedHeadroomDb);
    }
    else if (headroom > leastHeadroomDb && headroom < mostHeadroomDb)
    {
        settings.level_verdict = LevelVerdict::good;
        settings.message = "Tracing levels are good!\n\n" + headroomText;
    }
    else
    {
        settings.level_verdict = LevelVerdict::shouldChange;
        // A headroom of 2 dB gives -3, hence a reduction by 3.0 dB; 25 dB gives an increase by
        // 20.0 dB.
        settings.message = "We recommended to " + advise (headroom - advisedHeadroomDb) + "\n\n" + headroomText;
    }
}

void align (const Samples& reference, const Samples& processed, TraceSettings& settings)
{
    settings.ref_length = static_cast<std::int32_t> (reference.size());
    settings.proc_length = static_cast<std::int32_t> (processed.size());
    settings.ref_onset = static_cast<std::int32_t> (findOnset (reference, noiseWindow));
    settings.proc_onset = static_cast<std::int32_t> (findOnset (processed, noiseWindow));
    // Onsets at 1000 and 400 give a delay of 593. It is negative when the recording starts earlier
    // than the reference.
    settings.delay = settings.proc_onset - settings.ref_onset - onsetMargin;
    // The later signal loses its first samples. With lengths of 10000 and 10200 and a delay of
    // 593, min (10000, 10200 - 593) leaves 9607; a delay of -100 would shorten the reference
    // instead.
    settings.used_samples = std::min (settings.ref_length + std::min (settings.delay, 0),
                                      settings.proc_length - std::max (settings.delay, 0));
}

// Makes one column per channel. Each channel must hold start + length samples, which used_samples
// ensures for the cuts below.
TensorView cut (std::initializer_list<const Samples*> channels, std::int64_t start, std::int64_t length)
{
    TensorView part (length, channels.size());
    std::size_t column = 0;

    for (const auto* channel : channels)
        std::copy_n (channel->begin() + start, length, part.column (column++));

    return part;
}

TensorView copyOf (const TensorView& source)
{
    TensorView copy (source.getNumRows(), source.getNumColumns());
    copy.copyFrom (source);
    return copy;
}
} // namespace

std::unique_ptr<TrainingData> buildTrainingData (const platform::AudioFile<float>& reference,
                                                 const platform::AudioFile<float>& processed,
                                                 std::uint64_t segment_length)
{
    auto data = std::make_unique<TrainingData>();
    auto& settings = data->settings;
    settings.segment_length = segment_length;
    settings.ref_samplerate = reference.sampleRate;
    settings.proc_samplerate = processed.sampleRate;

    // Moves the result out, so a call has to be returned at once and data must not be used
    // afterwards.
    const auto refuse = [&] (std::string message)
    {
        settings.ok = false;
        settings.message = std::move (message);
        return std::move (data);
    };

    if (reference.getNumChannels() < 2)
        return refuse ("Reference file has wrong number of channels: " + std::to_string (reference.getNumChannels()));

    if (processed.getNumChannels() < 1)
        return refuse ("Processed file has wrong number of channels: " + std::to_string (processed.getNumChannels()));

    const auto left = toTrainingRate (reference, 0), right = toTrainingRate (reference, 1);
    const auto recording = toTrainingRate (processed, 0);
    // Only the left channel is used for alignment, and the right one shares its delay.
    align (left, recording, settings);

    // Has to come before judgeLevel, which takes the logarithm of the peak.
    if (findPeak (recording) == 0)
        return refuse ("Imported audio file is silent.");

    // Leaves at least one sample for training. If the recording has no onset, findOnset returns
    // its length, and the delay then leaves at most ref_onset + 7 samples, which normally ends
    // here.
    if (settings.used_samples <= validationLength)
        return refuse ("Imported audio file is too short, or the test signal was not found in it.");

    judgeLevel (recording, settings);

    std::cout << "Ref file len: " << settings.ref_length << ", Proc file len: " << settings.proc_length
              << ", Using samples: " << settings.used_samples << ", Delay: " << settings.delay
              << ", Samplerate: " << toFixedText (settings.samplerate) << "\n"
              << settings.message << std::endl;

    // start counts aligned samples. A delay of 593 skips that many in the recording, and one of
    // -100 skips 100 in the reference.
    const auto cutPair = [&] (std::int64_t start, std::int64_t length)
    {
        return makeTrainingPair (cut ({ &left, &right }, start + std::max (-settings.delay, 0), length),
                                 cut ({ &recording }, start + std::max (settings.delay, 0), length));
    };

    // Validation takes the last samples, so the two parts never overlap.
    const auto trainingLength = settings.used_samples - validationLength;
    data->training = cutPair (0, trainingLength);
    data->validation = cutPair (trainingLength, validationLength);
    return data;
}

TrainingPair makeTrainingPair (const TensorView& input, const TensorView& target)
{
    const auto length = input.getNumRows();

    // Compared first, so that unequal lengths get their own message instead of a complaint about a
    // shape.
    if (target.getNumRows() != length)
        throw std::runtime_error ("Data in and out have different number of samples");

    if (input.getShape() != TensorView::Extents { length, 2, 1 })
        throw std::runtime_error ("Data in has wrong shape");

    if (target.getShape() != TensorView::Extents { length, 1, 1 })
        throw std::runtime_error ("Data out has wrong shape");

    return { copyOf (input), copyOf (target) };
}

std::size_t findOnset (std::span<const float> samples, std::size_t window)
{
    // A short input is treated as noise throughout, and an empty one gives 0.
    window = std::min (window, samples.size());
    const float noise = findPeak (samples.first (window));
    // The larger margin wins: noise of 0.5 gives 0.505, while silence gives 0.001, so that tiny
    // residues do not count as an onset.
    const float threshold = std::max (1.01f * noise, noise + 0.001f);

    const auto isAboveNoise = [threshold] (float sample) { return std::abs (sample) > threshold; };
    // The search starts behind the window, so an onset is never reported inside it. Without one,
    // the result is the number of samples.
    return std::find_if (samples.begin() + window, samples.end(), isAboveNoise) - samples.begin();
}
