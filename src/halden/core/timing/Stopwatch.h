#pragma once

#include <chrono>
#include <iostream>
#include <string_view>

namespace Halden
{
/** Measures from its construction, for the console's lines about slow steps. */
class Stopwatch
{
public:
    double getMilliseconds() const { return std::chrono::duration<double, std::milli> (Clock::now() - start).count(); }

    /** Writes, for example, "createEditor took: 12ms". */
    void print (std::string_view stepName) const
    {
        std::cout << stepName << " took: " << static_cast<long long> (getMilliseconds()) << "ms" << std::endl;
    }

private:
    using Clock = std::chrono::steady_clock;

    const Clock::time_point start = Clock::now();
};
} // namespace Halden
