#pragma once

#include <cstddef>

/** Reports a violated precondition on standard error and ends the process. */
[[noreturn]] void tl_assert_failed (const char* file, int line, const char* condition);

/** Checked in every build. For programming errors only: outside input is checked before it reaches the library. */
#define TL_ASSERT(condition) TL_ASSERT_AS (condition, #condition)
#define TL_ASSERT_AS(condition, text) ((condition) ? (void) 0 : tl_assert_failed (__FILE__, __LINE__, text))

/** For an operation or a combination of types that is not supported. */
#define TL_UNSUPPORTED() tl_assert_failed (__FILE__, __LINE__, "false")
