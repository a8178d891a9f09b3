#include "wine/WindowsBuild.h"

#include "platform/Files.h"

#include <cmath>

namespace wine
{
platform::Path getWindowsBuildFolder()
{
    const char* folder = std::getenv ("KORVEX_WINDOWS_BUILD");

    if (folder == nullptr || std::getenv ("WINEPREFIX") == nullptr)
        throw std::runtime_error ("Run these through scripts/test --windows, which names the build and Wine's prefix");

    return std::filesystem::absolute (folder);
}

Outcome runNative (const juce::StringArray& words, int timeoutMs)
{
    juce::ChildProcess process;

    if (! process.start (words, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return { .output = "Cannot start " + words[0].toStdString() };

    std::string output;
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    std::array<char, 4096> buffer;

    while (juce::Time::getMillisecondCounter() < deadline)
    {
        const auto read = process.readProcessOutput (buffer.data(), (int) buffer.size());

        if (read > 0)
            output.append (buffer.data(), (size_t) read);
        else if (! process.isRunning())
            return { .exitCode = (int) process.getExitCode(), .output = output };
        else
            juce::Thread::sleep (10);
    }

    process.kill();
    return { .output = output + "\n(killed after " + std::to_string (timeoutMs) + " ms)" };
}

Outcome runUnderWine (const platform::Path& program, const juce::StringArray& arguments, int timeoutMs)
{
    const char* wine = std::getenv ("KORVEX_WINE");
    juce::StringArray words { wine != nullptr ? wine : "/usr/lib/wine/wine64", toWindowsPath (program) };
    words.addArray (arguments);
    return runNative (words, timeoutMs);
}

juce::String toWindowsPath (const platform::Path& path)
{
    return "Z:" + juce::String (platform::toUtf8 (std::filesystem::absolute (path))).replaceCharacter ('/', '\\');
}

Difference compare (const platform::AudioFile<float>& reference, const platform::AudioFile<float>& other)
{
    constexpr double apart = -HUGE_VAL;

    if (reference.samples.size() != other.samples.size()
        || reference.getNumSamplesPerChannel() != other.getNumSamplesPerChannel())
        return { .differenceDb = apart, .peakDb = apart };

    double signal = 0, difference = 0, peak = 0;
    size_t count = 0;

    for (size_t channel = 0; channel < reference.samples.size(); ++channel)
    {
        for (size_t i = 0; i < reference.samples[channel].size(); ++i)
        {
            const double a = reference.samples[channel][i], b = other.samples[channel][i];
            signal += a * a;
            difference += (a - b) * (a - b);
            peak = std::max (peak, std::abs (a - b));
            ++count;
        }
    }

    const auto rms = std::sqrt (signal / (double) count);
    const auto toDb = [] (double gain) { return 20 * std::log10 (gain); };

    // Bit-identical renders are as far apart as a double's rounding.
    constexpr double floor = 1e-300;
    return { .signalDb = toDb (rms),
             .differenceDb = toDb (rms) - toDb (std::max (std::sqrt (difference / (double) count), floor)),
             .peakDb = toDb (rms) - toDb (std::max (peak, floor)) };
}
} // namespace wine
