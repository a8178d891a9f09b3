/*
 * Returns the build's key, whose length of 16 characters is checked at compile time.
 */
#include "korvex/presets/banks/ProgramFileKey.h"

#include <string_view>

std::string getProgramFileKey()
{
    static_assert (std::string_view (KORVEX_FILE_KEY).size() == 16, "KORVEX_FILE_KEY must be 16 characters long");
    return KORVEX_FILE_KEY;
}
