#include "halden/core/parameters/ParameterRange.h"

#include <algorithm>
#include <cmath>

namespace Halden
{
namespace
{
float slowStart (float x, float shape)
{
    return x / (shape - (shape - 1.0f) * x);
}

float fastStart (float x, float shape)
{
    return shape * x / ((shape - 1.0f) * x + 1.0f);
}

float centreOfStep (float x, float stepCount)
{
    const float count = std::max (1.0f, std::nearbyint (stepCount));
    const float step = std::trunc (count * x);
    return ((step >= count ? step - 1.0f : step) + 0.5f) / count;
}

float bendPosition (const ParameterRange::SkewCurve& curve)
{
    return curve.a >= 1.0f ? 0.5f : curve.a;
}

bool bendsOnAnEdge (float p, float q)
{
    return p == 0.0f || p == 1.0f || q == 0.0f || q == 1.0f;
}

CurveType inverseOf (CurveType type)
{
    switch (type)
    {
        case CurveType::slowStart: return CurveType::fastStart;
        case CurveType::fastStart: return CurveType::slowStart;
        case CurveType::sCurve: return CurveType::inverseSCurve;
        case CurveType::inverseSCurve: return CurveType::sCurve;
        case CurveType::midpoint: return CurveType::inverseMidpoint;
        case CurveType::inverseMidpoint: return CurveType::midpoint;
        case CurveType::steps:
        case CurveType::linear: break;
    }

    return CurveType::linear;
}

float unshape (float x, const ParameterRange::SkewCurve& curve)
{
    return ParameterRange::shapeNormalised (x, { inverseOf (curve.type), curve.a, curve.b });
}
} // namespace

float ParameterRange::normalise (float plainValue, bool clamp) const
{
    if (clamp && plainValue >= max)
        return 1.0f;

    if (clamp && plainValue <= min)
        return 0.0f;

    return unshape ((plainValue - min) / (max - min), curve);
}

bool ParameterRange::contains (float plainValue) const
{
    return (plainValue > min && plainValue < max) || (minIncluded && plainValue == min)
           || (maxIncluded && plainValue == max);
}

float ParameterRange::shapeNormalised (float position, const SkewCurve& curve)
{
    switch (curve.type)
    {
        case CurveType::slowStart: return slowStart (position, curve.a);
        case CurveType::fastStart: return fastStart (position, curve.a);
        case CurveType::sCurve: return applySCurve (position, curve.a);
        case CurveType::inverseSCurve: return applyInverseSCurve (position, curve.a);
        case CurveType::midpoint: return applyMidpointCurve (position, bendPosition (curve), curve.b);
        case CurveType::inverseMidpoint: return applyInverseMidpointCurve (position, bendPosition (curve), curve.b);
        case CurveType::steps: return centreOfStep (position, curve.a);
        case CurveType::linear: break;
    }

    return position;
}

float ParameterRange::applySCurve (float x, float shape)
{
    return x < 0.5f ? 0.5f * slowStart (2.0f * x, shape) : 0.5f * (1.0f + fastStart (2.0f * x - 1.0f, shape));
}

float ParameterRange::applyInverseSCurve (float x, float shape)
{
    return x < 0.5f ? 0.5f * fastStart (2.0f * x, shape) : 0.5f * (1.0f + slowStart (2.0f * x - 1.0f, shape));
}

float ParameterRange::applyMidpointCurve (float x, float p, float q)
{
    if (bendsOnAnEdge (p, q))
        return x;

    return x <= p ? x * q / p : (q - 1.0f) / (p - 1.0f) * (x - p) + q;
}

float ParameterRange::applyInverseMidpointCurve (float x, float p, float q)
{
    if (bendsOnAnEdge (p, q))
        return x;

    return x <= q ? x * p / q : ((p - 1.0f) * x + q - p) / (q - 1.0f);
}

float mapNormalisedToRange (const ParameterRange& range, float position)
{
    return range.min + (range.max - range.min) * unshape (position, range.curve);
}

} // namespace Halden
