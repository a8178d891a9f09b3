#pragma once

#include "korvex/tracing/signal/CaptureAudio.h"

#include <span>
#include <string>

/** The filters that turn the product's rendering of the reference tone into what the device made of it. */
struct MatchingEq
{
    static constexpr int numTaps = 16384;

    /** For each channel the rate and the taps as little-endian floats in Base64, with "|" between the channels. */
    std::string toText() const;

    int sampleRate = 0;

    /** Minimum phase, and silent after about 54 ms. */
    std::vector<std::vector<float>> channels;
};

/** Compares the long-term spectra of each of the reference's channels and the recording's, which has the same rate and
    in which the reference begins at the lag. Throws a TracingError when they overlap too little, or give no finite
    filter.
*/
MatchingEq matchSpectra (const CaptureAudio& recording, const CaptureAudio& reference, int lag,
                         const Cancellation& cancellation = {});

/** Replaces a packed spectrum of n + 2 values by the n taps of the minimum-phase filter with its magnitudes. */
void minimumPhaseImpulseResponse (std::vector<float>& spectrum, int n, float floorDb);
