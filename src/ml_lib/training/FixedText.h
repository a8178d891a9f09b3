#pragma once

#include <iomanip>
#include <sstream>

/** A number with a fixed count of decimals after a point, whatever the host's locale. */
inline std::string toFixedText (double value, int decimals = 6)
{
    std::ostringstream text;
    text.imbue (std::locale::classic());
    text << std::fixed << std::setprecision (decimals) << value;
    return text.str();
}
