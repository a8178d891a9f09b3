#pragma once

#include <span>
#include <vector>

// These routines allocate: they are for preparation and job threads.

/** Gives a magnitude spectrum its minimum phase, and an empty DC bin. Both arrays are packed spectra of n + 2 values
    and must differ. Bins more than floorDb below the peak are raised to that level while the phase is worked out.
*/
void makeMinimumPhaseSpectrum (float* out, const float* in, int n, float floorDb);

/** Writes the minimum-phase kernel of another length (for another sample rate) that has the input's magnitude
    response at the same physical frequencies.
*/
void resampleImpulseResponse (const float* in, int inLength, float* out, int outLength);

/** Samples a polyline at increasing positions. Before its start it holds the first value; from its end on, the fill. */
std::vector<float> linearInterpolate (std::span<const float> queries, std::span<const float> positions,
                                      std::span<const float> values, float fill);
