#pragma once

#include "halden/dsp/filters/FilterStructures.h"

#include <span>

namespace Halden
{
/** A second-order section as seen by runPairedSections(): its recursion, its coefficients and its state. */
struct SectionView
{
    enum class Form
    {
        directFormOne,
        transposedDirectFormTwo
    };

    Form form;
    const TFilterCoefficients<double, 2>* coefficients;
    double* state; ///< as DFI or TDFII holds it
};

inline SectionView viewSection (const TFilterCoefficients<double, 2>& coefficients, DFI<double, 2>& state)
{
    return { SectionView::Form::directFormOne, &coefficients, state.getValues().data() };
}

inline SectionView viewSection (const TFilterCoefficients<double, 2>& coefficients, TDFII<double, 2>& state)
{
    return { SectionView::Form::transposedDirectFormTwo, &coefficients, state.getValues().data() };
}

/** True when two cascades have the same forms in the same order, so that runPairedSections() can run them. */
bool haveSameForms (std::span<const SectionView> left, std::span<const SectionView> right);

/** Runs two channels through their cascades in one pass: the left channel in one lane of a vector register and the
    right in the other, with the sections as a pipeline in which each works on a later sample than the next one, so
    that their recursions overlap. Each channel gets the operations of DFI and TDFII in the same order, so the same
    bits as those sections run one by one. The cascades must have the same forms. The inputs may be the outputs. Never
    allocates.
*/
void runPairedSections (std::span<const SectionView> left, std::span<const SectionView> right, const double* inLeft,
                        const double* inRight, double* outLeft, double* outRight, int count);
} // namespace Halden
