/*
 * Stores one column per bin until the row is full, and tags the deepest gain reduction of each
 * window of samples. Tags refer to columns by index, so a wrap shifts both by the same amount. The
 * caller wraps a full history to make room for more.
 */
#include "ui/analyser/waveform/WaveformHistory.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float tagThresholdDb = -1.0f;
constexpr double tagLifeMs = 15000.0;
} // namespace

void WaveformHistory::restart (size_t newNumColumns, size_t span, size_t tagWindow)
{
    numColumns = std::max<size_t> (1, newNumColumns);
    samplesPerColumn = std::max<size_t> (1, span / numColumns);
    written.clear();
    written.reserve (numColumns);

    tags.clear();
    candidate.reset();
    tagWindowSamples = tagWindow;
    samplesInWindow = 0;
}

void WaveformHistory::add (const WaveformBin& bin, double nowMs)
{
    if (isFull())
        return;

    // Tags go first: until the column is stored, the size of the row is its index.
    updateTags (bin.gainDbPairs[0].maximum, nowMs);
    written.push_back ({ bin.dbPairs[0].maximum, bin.dbPairs[2].maximum, bin.gainDbPairs[0].maximum, bin.linearPairs[0],
                         bin.linearPairs[2] });
}

void WaveformHistory::updateTags (float gainDb, double nowMs)
{
    // Only the limiter's columns have a finite gain.
    if (std::isfinite (gainDb) && gainDb < (candidate ? candidate->gainDb : tagThresholdDb))
        candidate = GainTag { gainDb, written.size(), nowMs };

    samplesInWindow += samplesPerColumn;

    if (samplesInWindow < tagWindowSamples)
        return;

    if (candidate)
        tags.push_back ({ candidate->gainDb, candidate->column, nowMs });

    // The excess carries over, so windows do not drift: with 700 samples per column and a window
    // of 48000, the 69th column closes it and leaves 300.
    samplesInWindow -= tagWindowSamples;
    candidate.reset();
}

void WaveformHistory::wrap()
{
    // Of 1000 full columns, 201 stay and 799 are cut, so old column 799 becomes column 0.
    const size_t kept = std::min (written.size(), 1 + (size_t) (keptProportion * (double) numColumns));
    const size_t cut = written.size() - kept;

    written.erase (written.begin(), written.begin() + (std::ptrdiff_t) cut);
    std::erase_if (tags, [cut] (const GainTag& tag) { return tag.column < cut; });

    for (auto& tag : tags)
        tag.column -= cut;

    if (candidate && candidate->column >= cut)
        candidate->column -= cut;
    else
        candidate.reset();
}

void WaveformHistory::removeOldTags (double nowMs)
{
    std::erase_if (tags, [nowMs] (const GainTag& tag) { return nowMs - tag.createdMs > tagLifeMs; });
}
