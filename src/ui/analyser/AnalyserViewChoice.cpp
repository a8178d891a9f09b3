/*
 * Reconciles the view stored in the session with the modules that are available now. follow()
 * first reacts to EQs that came or went since its last call, then settles on a view within the
 * spectrum or the waveform group. The session holds the choice itself, as one flag for the group,
 * a number for the EQ and three flags for the waveform; the object remembers only which EQs were
 * available.
 */
#include "ui/analyser/AnalyserViewChoice.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/keys/SessionKeys.h"
#include "ui/analyser/AnalyserSession.h"

namespace
{
using View = AnalyserView;
using AnalyserSession::getFlag;

constexpr std::array eqViews { View::eq1, View::eq2, View::eq3 };
constexpr std::array waveformViews { View::limiter, View::clipper, View::gate };

// Indexed by indexOf, so the order has to match AnalyserView without its first value.
constexpr std::array<ModuleId, AnalyserViewChoice::numViews> modules { ModuleId::eq1,     ModuleId::eq2,
                                                                       ModuleId::eq3,     ModuleId::limiter,
                                                                       ModuleId::clipper, ModuleId::gate };

// View::none would wrap round to a huge index, so callers rule it out first.
constexpr size_t indexOf (View view)
{
    return (size_t) view - 1;
}
} // namespace

bool AnalyserViewChoice::isAvailable (View view) const
{
    return view != View::none && AnalyserSession::isAvailable (processor, modules[indexOf (view)]);
}

bool AnalyserViewChoice::wasAvailable (View eq) const
{
    return eq != View::none && eqWasAvailable[indexOf (eq)];
}

View AnalyserViewChoice::getChosenEq() const
{
    const int eq = AnalyserSession::getNumber (processor, SessionKeys::analyzerEqControlIsMaster);
    // A number outside 0 to 2 in the session gives View::none, not an index past the array.
    return AnalyserSession::isEqNumber (eq) ? eqViews[(size_t) eq] : View::none;
}

View AnalyserViewChoice::findFirstAvailable (const Views& views) const
{
    const auto found = std::ranges::find_if (views, [this] (View view) { return isAvailable (view); });
    return found != views.end() ? *found : View::none;
}

void AnalyserViewChoice::choose (View view)
{
    if (view == View::none)
        return;

    // The EQs have indices 0 to 2, the same numbers that the session uses. Choosing an EQ leaves
    // the waveform flags alone and the reverse, so each group keeps its last choice.
    const bool isEq = indexOf (view) < eqViews.size();
    processor.setSessionMetadataChecked (SessionKeys::showSpectrum, isEq);

    if (isEq)
    {
        processor.setSessionMetadataChecked (SessionKeys::analyzerEqControlIsMaster, (int) indexOf (view));
        return;
    }

    processor.setSessionMetadataChecked (SessionKeys::waveformViewIsLimiter, view == View::limiter);
    processor.setSessionMetadataChecked (SessionKeys::waveformViewIsClipper, view == View::clipper);
    processor.setSessionMetadataChecked (SessionKeys::waveformViewIsGate, view == View::gate);
}

View AnalyserViewChoice::follow()
{
    // This compares the chain with eqWasAvailable, so it has to run before the loop below
    // overwrites the old state.
    followEqs();

    for (const auto eq : eqViews)
        eqWasAvailable[indexOf (eq)] = isAvailable (eq);

    return getFlag (processor, SessionKeys::showSpectrum) ? settleSpectrum() : settleWaveform();
}

void AnalyserViewChoice::followEqs()
{
    // At the first follow() no EQ counts as formerly available, so one that is already in the
    // chain is new as well. If several are new, the lowest number wins.
    const auto isNew = [this] (View eq) { return isAvailable (eq) && ! wasAvailable (eq); };
    const auto chosen = getChosenEq();

    if (const auto newEq = std::ranges::find_if (eqViews, isNew); newEq != eqViews.end())
        choose (*newEq);
    else if (getFlag (processor, SessionKeys::showSpectrum) && wasAvailable (chosen) && ! isAvailable (chosen))
        replaceLostEq();
}

void AnalyserViewChoice::replaceLostEq()
{
    const auto waveform = findFirstAvailable (waveformViews);

    // Another EQ comes first, then the limiter, then the clipper or gate. If only the gate is left
    // and the limiter's flag is still set, this turns the spectrum off and settleWaveform then
    // chooses the gate.
    if (const auto eq = findFirstAvailable (eqViews); eq != View::none)
        choose (eq);
    else if (waveform == View::limiter)
        choose (waveform);
    else if (waveform != View::none) // The flags stay as they were; settleWaveform corrects them.
        processor.setSessionMetadataChecked (SessionKeys::showSpectrum, false);
}

View AnalyserViewChoice::settleSpectrum()
{
    const auto eq = getChosenEq();
    const auto waveform = findFirstAvailable (waveformViews);

    // With no waveform module to turn to, the EQ stays chosen although it is unavailable; it may
    // also be View::none.
    if (isAvailable (eq) || waveform == View::none)
        return eq;

    choose (waveform);
    return waveform;
}

View AnalyserViewChoice::settleWaveform()
{
    const auto first = findFirstAvailable (waveformViews);

    // A limiter choice gives way only if the limiter is gone and the clipper or gate is there. A
    // clipper or gate choice stays, even without its module, unless the limiter is the only one
    // available.
    if (getFlag (processor, SessionKeys::waveformViewIsLimiter))
    {
        if (first == View::limiter || first == View::none)
            return View::limiter;
    }
    else if (first != View::limiter || isAvailable (View::clipper) || isAvailable (View::gate))
    {
        return getFlag (processor, SessionKeys::waveformViewIsGate) ? View::gate : View::clipper;
    }

    // first is never View::none here: the upper branch falls through only for the clipper or gate,
    // the lower one only for the limiter.
    choose (first);
    return first;
}
