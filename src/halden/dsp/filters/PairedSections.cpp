#include "halden/dsp/filters/PairedSections.h"

#include <emmintrin.h>

#include <algorithm>
#include <utility>

namespace Halden
{
namespace
{
/** One section's coefficients and state, the left channel's in the low lane. */
struct PairedSection
{
    bool isDirectForm;
    __m128d b0, b1, b2, a1, a2;
    __m128d state[4];
};

__m128d pair (double left, double right)
{
    return _mm_set_pd (right, left);
}

/** Runs one section on a pair of samples and returns its output pair. */
inline __m128d runSection (PairedSection& s, __m128d x)
{
    if (s.isDirectForm)
    {
        // As DFI: b0 x + b1 x1 + b2 x2 - a2 y2 - a1 y1, summed from the left.
        auto& [x1, x2, y1, y2] = s.state;
        auto y = _mm_add_pd (_mm_mul_pd (s.b0, x), _mm_mul_pd (s.b1, x1));
        y = _mm_add_pd (y, _mm_mul_pd (s.b2, x2));
        y = _mm_sub_pd (y, _mm_mul_pd (s.a2, y2));
        y = _mm_sub_pd (y, _mm_mul_pd (s.a1, y1));
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    // As TDFII.
    auto& s1 = s.state[0];
    auto& s2 = s.state[1];
    const auto y = _mm_add_pd (_mm_mul_pd (s.b0, x), s1);
    s1 = _mm_sub_pd (_mm_add_pd (_mm_mul_pd (s.b1, x), s2), _mm_mul_pd (s.a1, y));
    s2 = _mm_sub_pd (_mm_mul_pd (s.b2, x), _mm_mul_pd (s.a2, y));
    return y;
}

/** Any number of sections, each sample through all of them before the next. */
void runSections (PairedSection* sections, size_t numSections, const double* inLeft, const double* inRight,
                  double* outLeft, double* outRight, int count)
{
    for (int i = 0; i < count; ++i)
    {
        __m128d x = pair (inLeft[i], inRight[i]);

        for (size_t k = 0; k < numSections; ++k)
            x = runSection (sections[k], x);

        _mm_storel_pd (outLeft + i, x);
        _mm_storeh_pd (outRight + i, x);
    }
}

// The cascade as a pipeline: in step t, section k takes sample t - k, which section k - 1 gave in the step before.
// The sections of one step do not wait for each other, so their recursions overlap. Each section still sees its own
// samples in order, so the bits are those of the plain loop. carried[k] holds what section k gave in the last step.

/** A step while the pipeline fills or drains: only the sections from first to lastSection have a sample. Later
    sections go first, so that each reads what its predecessor gave in the step before. */
void runPartStep (PairedSection* sections, int numSections, __m128d* carried, int t, int first, int lastSection,
                  const double* inLeft, const double* inRight, double* outLeft, double* outRight)
{
    const int last = numSections - 1;

    for (int k = lastSection; k >= first; --k)
    {
        const auto y = runSection (sections[k], k == 0 ? pair (inLeft[t], inRight[t]) : carried[k - 1]);

        if (k == last)
        {
            _mm_storel_pd (outLeft + t - last, y);
            _mm_storeh_pd (outRight + t - last, y);
        }
        else
        {
            carried[k] = y;
        }
    }
}

/** The full steps from t to end, for a count of sections known here and, unless it is negative, their forms (bit k
    set where section k is of direct form), so that the states stay in registers. */
template <size_t fixedCount, int forms>
void runFullSteps (PairedSection* sections, __m128d* carried, int t, int end, const double* inLeft,
                   const double* inRight, double* outLeft, double* outRight)
{
    constexpr int last = static_cast<int> (fixedCount) - 1;
    PairedSection local[fixedCount];
    __m128d values[fixedCount];
    std::copy_n (sections, fixedCount, local);
    std::copy_n (carried, fixedCount, values);

    for (; t < end; ++t)
    {
#pragma GCC unroll 16
        for (int k = last; k >= 0; --k)
        {
            const auto x = k == 0 ? pair (inLeft[t], inRight[t]) : values[k - 1];

            if constexpr (forms >= 0)
                local[k].isDirectForm = ((forms >> k) & 1) != 0;

            const auto y = runSection (local[k], x);

            if (k == last)
            {
                _mm_storel_pd (outLeft + t - last, y);
                _mm_storeh_pd (outRight + t - last, y);
            }
            else
            {
                values[k] = y;
            }
        }
    }

    std::copy_n (local, fixedCount, sections);
    std::copy_n (values, fixedCount, carried);
}

using FullSteps = void (*) (PairedSection*, __m128d*, int, int, const double*, const double*, double*, double*);

/** Up to this many sections, the loop of full steps knows their forms. */
constexpr size_t mostWithKnownForms = 6;

template <size_t fixedCount, size_t... forms>
FullSteps findFullStepsOfForms (std::index_sequence<forms...>, size_t sectionForms)
{
    static constexpr FullSteps loops[] { &runFullSteps<fixedCount, (int) forms>... };
    return loops[sectionForms];
}

template <size_t fixedCount>
FullSteps findFullSteps (const PairedSection* sections)
{
    if constexpr (fixedCount > mostWithKnownForms)
    {
        return &runFullSteps<fixedCount, -1>;
    }
    else
    {
        size_t forms = 0;

        for (size_t k = 0; k < fixedCount; ++k)
            forms |= sections[k].isDirectForm ? 1u << k : 0u;

        return findFullStepsOfForms<fixedCount> (std::make_index_sequence<1u << fixedCount>(), forms);
    }
}

template <size_t fixedCount>
void runPipelined (PairedSection* sections, const double* inLeft, const double* inRight, double* outLeft,
                   double* outRight, int count)
{
    constexpr int numSections = static_cast<int> (fixedCount), last = numSections - 1;
    __m128d carried[fixedCount] {};
    const int steps = count + last;
    int t = 0;

    const auto runPart = [&] (int step)
    {
        runPartStep (sections, numSections, carried, step, std::max (0, step - count + 1), std::min (last, step),
                     inLeft, inRight, outLeft, outRight);
    };

    for (; t < std::min (last, steps); ++t)
        runPart (t);

    if (t < count)
    {
        findFullSteps<fixedCount> (sections) (sections, carried, t, count, inLeft, inRight, outLeft, outRight);
        t = count;
    }

    for (; t < steps; ++t)
        runPart (t);
}

template <size_t... counts>
void runSectionsOfCount (std::index_sequence<0, counts...>, PairedSection* sections, size_t numSections,
                         const double* inLeft, const double* inRight, double* outLeft, double* outRight, int count)
{
    using Loop = void (*) (PairedSection*, const double*, const double*, double*, double*, int);
    static constexpr Loop loops[] { &runPipelined<counts>... };

    if (numSections >= 1 && numSections <= sizeof...(counts))
        loops[numSections - 1](sections, inLeft, inRight, outLeft, outRight, count);
    else
        runSections (sections, numSections, inLeft, inRight, outLeft, outRight, count);
}
} // namespace

bool haveSameForms (std::span<const SectionView> left, std::span<const SectionView> right)
{
    return std::ranges::equal (left, right, {}, &SectionView::form, &SectionView::form);
}

void runPairedSections (std::span<const SectionView> left, std::span<const SectionView> right, const double* inLeft,
                        const double* inRight, double* outLeft, double* outRight, int count)
{
    constexpr size_t capacity = 64, mostUnrolled = 12;
    const auto numSections = std::min ({ left.size(), right.size(), capacity });
    PairedSection sections[capacity];

    for (size_t k = 0; k < numSections; ++k)
    {
        const auto& l = *left[k].coefficients;
        const auto& r = *right[k].coefficients;
        auto& section = sections[k];
        section = { .isDirectForm = left[k].form == SectionView::Form::directFormOne,
                    .b0 = pair (l.b[0], r.b[0]),
                    .b1 = pair (l.b[1], r.b[1]),
                    .b2 = pair (l.b[2], r.b[2]),
                    .a1 = pair (l.a[1], r.a[1]),
                    .a2 = pair (l.a[2], r.a[2]),
                    .state = {} };

        for (int i = 0; i < (section.isDirectForm ? 4 : 2); ++i)
            section.state[i] = pair (left[k].state[i], right[k].state[i]);
    }

    // Count 0 copies the input, as a cascade of no sections does.
    runSectionsOfCount (std::make_index_sequence<mostUnrolled + 1>(), sections, numSections, inLeft, inRight, outLeft,
                        outRight, count);

    for (size_t k = 0; k < numSections; ++k)
    {
        for (int i = 0; i < (sections[k].isDirectForm ? 4 : 2); ++i)
        {
            _mm_storel_pd (left[k].state + i, sections[k].state[i]);
            _mm_storeh_pd (right[k].state + i, sections[k].state[i]);
        }
    }
}
} // namespace Halden
