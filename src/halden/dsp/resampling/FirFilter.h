#pragma once

#include <span>
#include <vector>

namespace Halden
{
/** A direct FIR filter for short kernels. Zero taps at either end cost nothing. Only the constructor allocates. */
template <typename T>
class FirFilter
{
public:
    explicit FirFilter (std::span<const T> kernel);

    /** Input and output may be the same array. */
    void process (const T* input, T* output, int n);
    void reset();

private:
    std::vector<T> reversedTaps, window, tileOutput;
    int historyLength = 0;
};

extern template class FirFilter<float>;
extern template class FirFilter<double>;
} // namespace Halden
