#include "ml_lib/tensor/core/Assert.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
/** Drops the blanks that the formatter puts before an argument list and after a negation. */
std::string compact (const char* condition)
{
    std::string text;

    for (const char* c = condition; *c != 0; ++c)
    {
        const auto previous = static_cast<unsigned char> (text.empty() ? ' ' : text.back());

        if (*c != ' ' || ! (previous == '!' || (std::isalnum (previous) && c[1] == '(')))
            text += *c;
    }

    return text;
}
} // namespace

void tl_assert_failed (const char* file, int line, const char* condition)
{
    std::fflush (stdout);
    std::fprintf (stderr, "TL_ASSERT: %s:%d: %s\n", file, line, compact (condition).c_str());
    std::abort();
}
