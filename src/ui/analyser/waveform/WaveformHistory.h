#pragma once

#include "korvex/processor/audio/WaveformBin.h"

#include <optional>
#include <span>
#include <vector>

/** A mark at the limiter's strongest reduction within a second of audio. */
struct GainTag
{
    float gainDb;
    size_t column;
    double createdMs;
};

/** The columns of the waveform view, written from left to right, and their gain tags. It keeps the first channel only.
    Times are milliseconds on any one clock. */
class WaveformHistory
{
public:
    struct Column
    {
        float levelDb = WaveformBin::levelFloorDb;
        float gateInputDb = WaveformBin::levelFloorDb;
        float gainDb = Halden::decibelFloor;
        WaveformBin::Pair clipperInput {}, clipperOutput {};
    };

    /** The part of the picture that stays at a wrap. */
    static constexpr double keptProportion = 0.2;

    /** Starts again from the left edge, with columns that together cover the span. Both spans are in samples. */
    void restart (size_t numColumns, size_t span, size_t tagWindow);

    /** Does nothing while the history is full. */
    void add (const WaveformBin&, double nowMs);
    bool isFull() const { return written.size() >= numColumns; }

    /** Moves the newest columns to the left edge, and drops the others. */
    void wrap();

    void removeOldTags (double nowMs);
    void clearTags() { tags.clear(); }

    size_t getNumColumns() const { return numColumns; }
    size_t getSamplesPerColumn() const { return samplesPerColumn; }

    /** Those left of the write position. */
    std::span<const Column> getColumns() const { return written; }
    std::span<const GainTag> getTags() const { return tags; }

private:
    void updateTags (float gainDb, double nowMs);

    std::vector<Column> written;
    size_t numColumns = 0, samplesPerColumn = 1;

    std::vector<GainTag> tags;
    std::optional<GainTag> candidate;
    size_t tagWindowSamples = 0, samplesInWindow = 0;
};
