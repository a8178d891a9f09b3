#pragma once

#include "halden/dsp/AlignedSampleBuffer.h"

#include <span>
#include <vector>

namespace Halden
{
/** A direct FIR filter for short kernels, without state of its own: it reads a window of the input that its caller
    keeps, in which getHistory() samples come before the first output's own. Each output adds its products from the
    oldest sample to the newest; but where the processor has fused multiply-adds, a symmetric kernel of the half-band
    phases' 64 taps first adds the two samples that share each tap, in an order that does not depend on where a call
    starts or ends. Zero taps at either end cost nothing. Only the constructor allocates.
*/
template <typename T>
class FirFilter
{
public:
    explicit FirFilter (std::span<const T> kernel);

    int getHistory() const { return history; }

    /** Writes n outputs from window[0] to window[history + n - 1]. */
    void process (const T* window, T* output, int n) const;

    /** Each output is a's plus b's, each over its own window. The scratch holds n samples. */
    static void processSum (const FirFilter& a, const T* windowA, const FirFilter& b, const T* windowB, T* output,
                            T* scratch, int n);

    /** Whether processPairs can run these two, a single tap and a folded kernel: only where processing needs no
        buffers in between. */
    static bool canProcessPairs (const FirFilter& even, const FirFilter& odd);

    /** pairs[2i] is even's output i and pairs[2i + 1] odd's, for i < n, each as process gives it. */
    template <typename Output>
    static void processPairs (const FirFilter& even, const T* evenWindow, const FirFilter& odd, const T* oddWindow,
                              Output* pairs, int n);

private:
    const T* getBroadcastTaps() const { return broadcastTaps.empty() ? nullptr : broadcastTaps.data(); }

    std::vector<T> reversedTaps;
    AlignedVector<T> broadcastTaps; // for a symmetric kernel of the half-band phases' length: its older half's taps,
                                    // in double precision each repeated across a vector, in single precision in rows
                                    // of the taps that one residue of the fold meets
    int history = 0;
};

extern template class FirFilter<float>;
extern template class FirFilter<double>;
} // namespace Halden
