#pragma once

#include <array>

class KorvexProfilerAudioProcessor;

/** The values are the ids of the selector's items. */
enum class AnalyserView
{
    none,
    eq1,
    eq2,
    eq3,
    limiter,
    clipper,
    gate
};

/** Keeps the session's choice of analyser view in step with the chain: an EQ that appears is shown at once, and a view
    whose module goes gives way to another. Message thread only. */
class AnalyserViewChoice
{
public:
    static constexpr int numViews = 6;

    explicit AnalyserViewChoice (KorvexProfilerAudioProcessor& owner) : processor (owner) {}

    /** Writes the view into the session. */
    void choose (AnalyserView);

    /** Corrects the session for the chain as it is now, and gives the view to name. That may be an unavailable one. */
    AnalyserView follow();

    /** Whether the view's module is switched on and in the chain. */
    bool isAvailable (AnalyserView) const;

private:
    using Views = std::array<AnalyserView, 3>;

    AnalyserView getChosenEq() const;
    AnalyserView findFirstAvailable (const Views&) const;
    bool wasAvailable (AnalyserView eq) const;

    void followEqs();
    void replaceLostEq();
    AnalyserView settleSpectrum();
    AnalyserView settleWaveform();

    KorvexProfilerAudioProcessor& processor;
    std::array<bool, 3> eqWasAvailable {};
};
