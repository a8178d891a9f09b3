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

/** The sample loop. With a count known here the loop over the sections unrolls and their states stay in registers. */
template <size_t fixedCount>
void runSections (PairedSection* sections, size_t runtimeCount, const double* inLeft, const double* inRight,
                  double* outLeft, double* outRight, int count)
{
    const auto numSections = fixedCount > 0 ? fixedCount : runtimeCount;
    PairedSection local[fixedCount > 0 ? fixedCount : 1];
    auto* active = fixedCount > 0 ? local : sections;

    if constexpr (fixedCount > 0)
        std::copy_n (sections, fixedCount, local);

    for (int i = 0; i < count; ++i)
    {
        __m128d x = pair (inLeft[i], inRight[i]);

        for (size_t k = 0; k < numSections; ++k)
        {
            auto& s = active[k];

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
                x = y;
            }
            else
            {
                // As TDFII.
                auto& s1 = s.state[0];
                auto& s2 = s.state[1];
                const auto y = _mm_add_pd (_mm_mul_pd (s.b0, x), s1);
                s1 = _mm_sub_pd (_mm_add_pd (_mm_mul_pd (s.b1, x), s2), _mm_mul_pd (s.a1, y));
                s2 = _mm_sub_pd (_mm_mul_pd (s.b2, x), _mm_mul_pd (s.a2, y));
                x = y;
            }
        }

        _mm_storel_pd (outLeft + i, x);
        _mm_storeh_pd (outRight + i, x);
    }

    if constexpr (fixedCount > 0)
        std::copy_n (local, fixedCount, sections);
}

template <size_t... counts>
void runSectionsOfCount (std::index_sequence<counts...>, PairedSection* sections, size_t numSections,
                         const double* inLeft, const double* inRight, double* outLeft, double* outRight, int count)
{
    using Loop = void (*) (PairedSection*, size_t, const double*, const double*, double*, double*, int);
    static constexpr Loop loops[] { &runSections<counts>... };
    const auto loop = numSections < sizeof...(counts) ? loops[numSections] : &runSections<0>;
    loop (sections, numSections, inLeft, inRight, outLeft, outRight, count);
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
