#pragma once

namespace Halden
{

/** How a normalised position is bent before it is spread over a range. */
enum class CurveType
{
    linear = 0,
    slowStart = 1,       ///< the middle of the travel lies at a tenth of the range
    fastStart = 2,       ///< the middle of the travel lies at nine tenths of the range
    sCurve = 3,          ///< flat at both ends
    inverseSCurve = 4,   ///< flat in the middle
    midpoint = 5,        ///< two straight lines through (a, b)
    inverseMidpoint = 6, ///< two straight lines through (b, a)
    steps = 7            ///< `a` equal steps; its inverse is linear
};

/** Maps a normalised position 0..1 to a plain value and back. Never allocates. */
struct ParameterRange
{
    struct SkewCurve
    {
        /** The curve with the usual shape of its type. */
        constexpr SkewCurve (CurveType curveType = CurveType::linear) : type (curveType)
        {
            if (type >= CurveType::slowStart && type <= CurveType::inverseSCurve)
            {
                a = 9.0f;
            }
            else if (type == CurveType::midpoint || type == CurveType::inverseMidpoint)
            {
                a = 0.5f;
                b = 0.1f;
            }
        }

        constexpr SkewCurve (CurveType curveType, float shapeA, float shapeB = 0.0f)
            : type (curveType),
              a (shapeA),
              b (shapeB)
        {
        }

        bool operator== (const SkewCurve&) const = default;

        CurveType type;
        float a = 0.0f;
        float b = 0.0f;
    };

    constexpr ParameterRange() = default;

    constexpr ParameterRange (float minimum, float maximum, SkewCurve skew = CurveType::linear)
        : min (minimum),
          max (maximum),
          curve (skew)
    {
    }

    float toPlainValue (float position) const { return min + (max - min) * shapeNormalised (position, curve); }

    /** Without clamping, a value outside the range gives a position outside 0..1. */
    float normalise (float plainValue, bool clamp = true) const;

    /** Whether the value lies inside the range or on an included bound. */
    bool contains (float plainValue) const;

    static float shapeNormalised (float position, const SkewCurve& curve);

    static float applySCurve (float x, float shape);
    static float applyInverseSCurve (float x, float shape);
    static float applyMidpointCurve (float x, float p, float q);
    static float applyInverseMidpointCurve (float x, float p, float q);

    bool operator== (const ParameterRange&) const = default;

    float min = 0.0f;
    float max = 1.0f;
    SkewCurve curve { CurveType::linear };
    bool minIncluded = true;
    bool maxIncluded = true;
};

/** Like `toPlainValue`, but bent by the inverse of the range's curve. */
float mapNormalisedToRange (const ParameterRange& range, float position);

} // namespace Halden
