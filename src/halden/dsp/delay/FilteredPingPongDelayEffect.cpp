#include "halden/dsp/delay/FilteredPingPongDelayEffect.h"

namespace Halden
{
namespace
{
constexpr float longestDelayPerSpan = 5000;
}

template <typename T>
FilteredPingPongDelayEffect<T>::FilteredPingPongDelayEffect (std::string name, float minimumDelayMs,
                                                             float maximumDelayMs, float sampleRate)
    : Base (std::move (name), minimumDelayMs, maximumDelayMs, sampleRate),
      constructionRate (sampleRate),
      spanAtConstructionRate (millisecondsToSamples (maximumDelayMs / longestDelayPerSpan, sampleRate)),
      modulationSpan (spanAtConstructionRate),
      wetPaths { WetPath { ToneFilters (sampleRate), { 1, sampleRate } },
                 WetPath { ToneFilters (sampleRate), { 1, sampleRate } } }
{
    this->defineParameter (DelayParameter::highPassFrequency, "HPF Frequency", 0, { 10, 10000, CurveType::slowStart });
    this->defineParameter (DelayParameter::lowPassFrequency, "LPF Frequency", 1, { 500, 22000, CurveType::slowStart });
    this->defineParameter (DelayParameter::pingPong, "Ping Pong", 1);
    this->defineParameter (DelayParameter::modulationRate, "Modulation Rate", 0, { 0.1f, 10 });
    this->defineParameter (DelayParameter::modulationDepth, "Modulation Depth", 0);
    this->defineParameter (DelayParameter::modulationType, "Modulation Type", 0);
    this->notifyAllValues();
}

template <typename T>
void FilteredPingPongDelayEffect<T>::applyParameters()
{
    Base::applyParameters();
    pingPong = this->isOn (DelayParameter::pingPong);

    const float halfDepth = 0.5f * this->getParameterPlainValue (DelayParameter::modulationDepth);
    const int waveform = this->getStep (DelayParameter::modulationType, LowFrequencyOscillator::waveformCount);

    for (auto& [filters, modulator] : wetPaths)
    {
        filters.setHighPassFrequency (this->getParameterPlainValue (DelayParameter::highPassFrequency));
        filters.setLowPassFrequency (this->getParameterPlainValue (DelayParameter::lowPassFrequency));
        modulator.setRate (this->getParameterPlainValue (DelayParameter::modulationRate));
        modulator.setDepthAndOffset (halfDepth, halfDepth);
        modulator.setWaveform (static_cast<LowFrequencyOscillator::Waveform> (waveform));
    }
}

template <typename T>
void FilteredPingPongDelayEffect<T>::sampleRateChanged (float rate)
{
    Base::sampleRateChanged (rate);
    modulationSpan = static_cast<int> (static_cast<double> (spanAtConstructionRate) * rate / constructionRate);

    for (auto& [filters, modulator] : wetPaths)
    {
        filters.setSampleRate (rate);
        modulator.setSampleRate (rate);
    }
}

template <typename T>
void FilteredPingPongDelayEffect<T>::resetState()
{
    Base::resetState();

    for (auto& [filters, modulator] : wetPaths)
    {
        filters.reset();
        modulator.reset();
    }
}

template <typename T>
void FilteredPingPongDelayEffect<T>::renderMono (const T* input, T* output, int n)
{
    this->beginBlock();
    auto& line = this->delayLines[0];

    for (int i = 0; i < n; ++i)
    {
        line.push (input[i] + this->feedback * line.read (line.getDelay()));
        output[i] = mixOutput (line, wetPaths[0], input[i]);
    }
}

template <typename T>
void FilteredPingPongDelayEffect<T>::renderMonoToStereo (const T* input, T* left, T* right, int n)
{
    renderPair (input, input, left, right, n, 0);
}

template <typename T>
void FilteredPingPongDelayEffect<T>::renderStereo (const T* inLeft, const T* inRight, T* outLeft, T* outRight, int n)
{
    renderPair (inLeft, inRight, outLeft, outRight, n, 1);
}

template <typename T>
void FilteredPingPongDelayEffect<T>::renderPair (const T* inLeft, const T* inRight, T* outLeft, T* outRight, int n,
                                                 T rightShare)
{
    this->beginBlock();
    auto &leftLine = this->delayLines[0], &rightLine = this->delayLines[1];
    const int delay = leftLine.getDelay();

    for (int i = 0; i < n; ++i)
    {
        const T left = inLeft[i], right = inRight[i];
        const T leftRepeat = this->feedback * leftLine.read (delay);
        const T rightRepeat = this->feedback * rightLine.read (delay);

        leftLine.push (pingPong ? left + rightShare * right + rightRepeat : left + leftRepeat);
        rightLine.push (pingPong ? leftRepeat : right + rightRepeat);

        outLeft[i] = mixOutput (leftLine, wetPaths[0], left);
        outRight[i] = mixOutput (rightLine, wetPaths[1], right);
    }
}

template <typename T>
inline T FilteredPingPongDelayEffect<T>::mixOutput (const DelayLine<T>& line, WetPath& path, T dry)
{
    // The tap is read after the write, so the repeats are heard one sample before the delay is up.
    const double delay = line.getDelay();
    const double age = delay - modulationSpan * static_cast<double> (path.modulator.next());
    const T tap = line.readInterpolated (age > 0 ? std::max (age, 1.0) : delay);
    return path.filters.processSample (tap) * this->wetLevel + dry * this->dryLevel;
}

template class FilteredPingPongDelayEffect<float>;
} // namespace Halden
