/*
 * Checks that the JSON helpers answer with a fallback instead of throwing, and that parsing
 * refuses bad text.
 */
#include "halden/core/Json.h"

#include <gtest/gtest.h>

using namespace Halden;

TEST (Json, GivesTheFallbackForWhatIsMissingOrDoesNotFit)
{
    const auto object =
        *json::parse (R"({"text":"a","whole":3,"real":-2.75,"huge":1e300,"long":5000000000,"list":["x",1,"y"]})");

    EXPECT_EQ (json::getString (object, "text"), "a");
    // Fractions are cut towards zero, so -2.75 gives -2, not -3.
    EXPECT_EQ (json::getInt (object, "real"), -2);
    EXPECT_EQ (json::getFloat (object, "whole"), 3.0f);
    EXPECT_EQ (json::getInt64 (object, "long"), 5000000000);
    EXPECT_EQ (json::getStrings (object, "list"), (std::vector<std::string> { "x", "y" }));

    // 5000000000 is a whole number but exceeds the int limit of 2147483647, so it counts as not
    // fitting.
    for (const auto* key : { "text", "huge", "long", "list", "absent" })
        EXPECT_EQ (json::getInt (object, key, 7), 7) << key;

    EXPECT_EQ (json::getFloat (object, "huge", 7.0f), 7.0f);
    EXPECT_EQ (json::asDouble (std::nan (""), 7.0), 7.0);
    EXPECT_EQ (json::getString (object, "whole", "none"), "none");
    EXPECT_TRUE (json::getBool (object["list"], "text", true));
    EXPECT_TRUE (json::getObject (object, "list").empty());
}

TEST (Json, RefusesBrokenAndBottomlessTexts)
{
    EXPECT_FALSE (json::parse (""));
    EXPECT_FALSE (json::parse (R"({"a":)"));
    EXPECT_FALSE (json::parse (std::string (100000, '[') + std::string (100000, ']')));
    // Brackets inside a string are not nesting. The escaped quote in front must not be taken for
    // the string's end.
    EXPECT_TRUE (json::parse ("\"\\\"" + std::string (1000, '[') + "\""));
}

TEST (Json, PrintsANameThatIsNotUtf8)
{
    // The stray byte becomes U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ (json::dump ("a\xff"), "\"a\xef\xbf\xbd\"");
}
