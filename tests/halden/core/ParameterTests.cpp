/*
 * Checks the path of a parameter from its normalised position through a curve to a plain value and
 * on to text, and back again. The components and binder that look parameters up by name or index
 * are tested beside it, as is the packing of version numbers.
 */
#include "halden/core/ApplicationDescriptor.h"
#include "halden/core/parameters/GenericParameter.h"
#include "halden/core/parameters/ParameterBinder.h"
#include "halden/core/parameters/ParametricComponent.h"

#include <gtest/gtest.h>

using namespace Halden;

TEST (ParameterRange, CurvesPassThroughTheirKnownPoints)
{
    // An S curve is two half-size curves joined at 0.5: slowStart gives 0.1 at its middle, so
    // sCurve gives 0.1 / 2 = 0.05 at 0.25. Four steps answer with the middle of each quarter, so
    // 0.25 already belongs to the second, 0.375, and 1.0 stays in the last, 0.875.
    const struct
    {
        ParameterRange::SkewCurve curve;
        float position, expected;
    } cases[] {
        { CurveType::slowStart, 0.5f, 0.1f },
        { CurveType::fastStart, 0.5f, 0.9f },
        { CurveType::sCurve, 0.25f, 0.05f },
        { CurveType::sCurve, 0.75f, 0.95f },
        { CurveType::inverseSCurve, 0.25f, 0.45f },
        { CurveType::midpoint, 0.75f, 0.55f },
        { CurveType::inverseMidpoint, 0.1f, 0.5f },
        { { CurveType::midpoint, 2.0f, 0.1f }, 0.5f, 0.1f },
        { { CurveType::midpoint, 0.5f, 1.0f }, 0.3f, 0.3f },
        { { CurveType::steps, 4.0f }, 0.24f, 0.125f },
        { { CurveType::steps, 4.0f }, 0.25f, 0.375f },
        { { CurveType::steps, 4.0f }, 1.0f, 0.875f },
    };

    for (const auto& [curve, position, expected] : cases)
        EXPECT_NEAR (ParameterRange::shapeNormalised (position, curve), expected, 1e-6f) << (int) curve.type;
}

TEST (ParameterRange, NormalisingUndoesEverySmoothCurve)
{
    // Only curves that can be undone may be in this span of types. Steps could not be, as they
    // give one value for a whole stretch of positions.
    for (int type = 0; type <= 6; ++type)
    {
        const ParameterRange range (-20.0f, 100.0f, static_cast<CurveType> (type));

        for (int step = 0; step <= 20; ++step)
            EXPECT_NEAR (range.normalise (range.toPlainValue ((float) step / 20)), (float) step / 20, 1e-5f) << type;

        EXPECT_EQ (range.normalise (101.0f), 1.0f);
        EXPECT_EQ (range.normalise (-21.0f), 0.0f);
    }

    // With false the result is not clamped: (-2 - 0) / 2 = -1.
    EXPECT_EQ (ParameterRange (0.0f, 2.0f).normalise (-2.0f, false), -1.0f);
}

TEST (ParametricComponent, FindsTheFirstOfANameAsDefinitionsChange)
{
    ParametricComponent component (3, 0.5f);
    component.defineParameter (2, "Gain", 0.2f, {});
    component.defineParameter (1, "Gain", 0.1f, {});
    // Three parameters have indices 0 to 2, so this definition is ignored.
    component.defineParameter (3, "Past the end", 0.3f, {});

    auto copy = component;
    copy.defineParameter (1, "Drive", 0.4f, {});

    // The lowest index wins, although index 2 got the name first. Renaming index 1 in the copy
    // uncovers index 2 there and must leave the original's lookup alone.
    EXPECT_EQ (component.indexOfParameter ("Gain"), 1);
    EXPECT_EQ (component.indexOfParameter ("Parameter 0"), 0);
    EXPECT_EQ (copy.indexOfParameter ("Gain"), 2);

    // Names are case-sensitive, and a defined parameter no longer answers to its default name.
    for (const auto* name : { "Drive", "gain", "Parameter 1", "Past the end" })
        EXPECT_FALSE (component.hasParameter (name)) << name;
}

TEST (ParametricComponent, KeepsAnExistingEntryAndThrowsForAMissingOne)
{
    ParametricComponent component (0, 0.5f);
    component.addMetadata ("Model", "first");
    component.addMetadata ("Model", "second");

    EXPECT_EQ (component.getMetadataText ("Model"), "first");
    // Setting does not create an entry; it has to be added first.
    EXPECT_THROW (component.setMetadataValue ("Other", 1), std::out_of_range);
}

TEST (ParameterBinder, KeepsTheFirstBindingOfEachDirection)
{
    ParameterBinder binder;
    binder.bindIndices (5, 7);
    // The two directions are kept apart: source 5 keeps target 7, yet target 8 now has source 5.
    // That is why the second survives when 5 and 7 are unbound.
    binder.bindIndices (5, 8);
    EXPECT_EQ (binder.getTargetIndex (5), 7);

    binder.unbindIndices (5, 7);
    EXPECT_EQ (binder.getTargetIndexOr (5, -1), -1);
    EXPECT_EQ (binder.getSourceIndexOr (8, -1), 5);

    binder.bindNames ("DelayModel", "Model");
    EXPECT_EQ (binder.getSourceName ("Model"), "DelayModel");
    EXPECT_EQ (binder.getTargetNameOr ("Model", "none"), "none");
    EXPECT_THROW (binder.getTargetName ("Model"), std::out_of_range);
}

TEST (ParameterTextToValueMapper, ShowsAndReadsNumbers)
{
    const ParameterTextToValueMapper percent (0, 100, CurveType::linear, 0, "%");
    EXPECT_EQ (percent.toTextWithUnits (0.5f), "50 %");
    // The middle position is not the middle value here: the curve gives 0.1, and 0.2 + 19.8 * 0.1
    // = 2.18.
    EXPECT_EQ (ParameterTextToValueMapper (0.2f, 20, "", "Q:").toTextWithUnits (0.5f), "Q: 2.18");

    // Lies outside 0 to 1, so it cannot be mistaken for a position that was read. Refused text
    // must leave the output as it was.
    constexpr float untouched = -1.0f;
    const std::pair<const char*, float> cases[] { { " 50 % ", 0.5f }, { "50%", 0.5f },        { "150", 1.0f },
                                                  { "-5", 0.0f },     { "12abc", untouched }, { "nan", untouched },
                                                  { "", untouched } };

    for (const auto& [text, expected] : cases)
    {
        float position = untouched;
        EXPECT_EQ (percent.textToNormalisedValue (text, position), expected != untouched) << text;
        EXPECT_EQ (position, expected) << text;
    }

    float plain = 0.0f;
    // A plain value out of range is refused, whereas the normalised reading above clamps 150 to 1.
    EXPECT_FALSE (percent.textToPlainValue ("150", plain));
    // Dropping the unit "s" from "5 ms" leaves "5 m", which must not be read as five seconds.
    EXPECT_FALSE (ParameterTextToValueMapper (0, 10, CurveType::linear, 0, "s").textToPlainValue ("5 ms", plain));
    EXPECT_TRUE (ParameterTextToValueMapper (20, 22000, "Hz", "").textToPlainValue ("440 HZ", plain));
    EXPECT_EQ (plain, 440.0f);
}

TEST (ParameterTextToValueMapper, ShowsAndReadsLabelsAfterAssignment)
{
    ParameterTextToValueMapper mapper;
    // The temporary dies at the end of this line, so the mapper must hold labels of its own.
    mapper = ParameterTextToValueMapper (std::vector<std::string> { "Off", "On" });

    EXPECT_EQ (mapper.toText (0.2f), "Off");
    EXPECT_EQ (mapper.toText (0.5f), "On");
    EXPECT_EQ (mapper.toText (2.0f), "On");

    float position = 0.0f;
    EXPECT_TRUE (mapper.textToNormalisedValue ("ON ", position));
    EXPECT_FALSE (mapper.textToNormalisedValue ("maybe", position));
    // Two labels halve the range, and reading one gives the middle of its half: (1 + 0.5) / 2 =
    // 0.75. The refused "maybe" did not change it.
    EXPECT_EQ (position, 0.75f);
}

TEST (ApplicationDescriptor, PacksAVersionIntoOneNumber)
{
    ApplicationDescriptor descriptor;
    descriptor.setVersionString ("3.1.2-beta");
    // The parts weigh 1000, 100, 10 and 1, and the suffix is dropped: 3000 + 100 + 20 + 0 = 3120.
    EXPECT_EQ (descriptor.getVersionNumber(), 3120);
    EXPECT_EQ (descriptor.getFullName(), "My Application v3.1.2 x86_64");

    descriptor.setVersionString ("1.10.0.4");
    EXPECT_THROW (descriptor.setVersionString ("3..1"), std::invalid_argument);
    // 2000000000 fits an int by itself, but not once multiplied by 1000.
    EXPECT_THROW (descriptor.setVersionString ("2000000000"), std::out_of_range);
    // The text is rebuilt from the number, where a part of 10 carries over: 1000 + 10 * 100 + 0 +
    // 4 = 2004. The two refused versions left it unchanged.
    EXPECT_EQ (descriptor.getVersionString (ApplicationDescriptor::VersionFormat::fourParts), "2.0.0.4");
}
