/*
 * Maps the ratio parameter onto a curve with a pole in the middle and passes ratio and knee to the
 * gain computer.
 */
#include "korvex/modules/dynamics/compressor/FeedForwardCompressorModel.h"

namespace Halden
{
namespace
{
constexpr float lastPositivePosition = 0.49f;
constexpr float firstNegativePosition = 0.51f;
constexpr float steepestRatio = 50.0f;
} // namespace

float FeedForwardCompressorModel::ratioFromNormalised (float position)
{
    // Position 0.5 would divide by zero. It counts as 0.49, which gives 1 / 0.02 = 50, while 0.505
    // moves to 0.51 and gives -50.
    const float awayFromPole =
        position <= 0.5f ? std::min (position, lastPositivePosition) : std::max (position, firstNegativePosition);
    return 1.0f / (1.0f - 2.0f * awayFromPole);
}

float FeedForwardCompressorModel::getMakeUpRatio() const
{
    const float ratio = ratioFromNormalised (getParameterValue (Index::ratio));
    // The make-up estimate takes the logarithm of the ratio, so negative ratios are treated as the
    // steepest positive one.
    return ratio > 0.0f ? ratio : steepestRatio;
}

void FeedForwardCompressorModel::applyParameter (int index)
{
    if (index == Index::ratio)
        gainComputer.setRatio (ratioFromNormalised (getParameterValue (index)));
    else if (index == Index::knee)
        gainComputer.setKnee (getParameterPlainValue (index));

    CompressorModelWith::applyParameter (index);
}
} // namespace Halden
