/*
 * Runs programs for the tests, natively or under Wine, and measures how far two renders differ.
 * Each run ends in runNative, which starts the command through timeout(1) and gathers exit code
 * and printed text into an Outcome. runHost chooses the host program and the way files are named,
 * and its Wine runs pass through runUnderWine and getWineCommand, which put Wine in front. Wine
 * runs of the host need KORVEX_WINDOWS_BUILD and WINEPREFIX, which native ones do without. compare
 * stands apart and works on audio already in memory.
 */
#include "wine/WindowsBuild.h"

#include "platform/Files.h"
#include "support/ScratchHome.h"

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <limits>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wine
{
platform::Path getWindowsBuildFolder()
{
    const char* folder = std::getenv ("KORVEX_WINDOWS_BUILD");

    // The prefix is checked here although only the build folder is returned, so a half-prepared
    // environment fails before any program starts.
    if (folder == nullptr || std::getenv ("WINEPREFIX") == nullptr)
        throw std::runtime_error ("Run these through scripts/test --windows, which names the build and Wine's prefix");

    return std::filesystem::absolute (folder);
}

void installResourcesUnderWine()
{
    const auto resources = platform::Path (std::getenv ("WINEPREFIX")) / "drive_c/ProgramData/Quillon/Korvex/Resources";
    std::filesystem::create_directories (resources);

    // Takes the folder's direct entries only. Overwriting lets a prefix that is used again receive
    // newly built archives instead of failing on the old ones.
    for (const auto& entry : std::filesystem::directory_iterator (support::getBuildFolder() / "resources"))
        std::filesystem::copy_file (entry.path(), resources / entry.path().filename(),
                                    std::filesystem::copy_options::overwrite_existing);
}

Outcome runNative (const juce::StringArray& words, int timeoutMs)
{
    // The program's output goes to a file, and the wait is for the program alone. A Wine program that starts Wine's
    // server hands its output on to the server's own processes, which keep it open until the server ends: whoever
    // read it to its end would wait for them, past the time limit, which is timeout(1)'s to keep.
    constexpr int timedOut = 124;
    // timeout takes seconds and accepts fractions, so 1500 ms becomes "1.500000". A program that
    // ignores the first signal is killed ten seconds later.
    std::vector<std::string> limited { "timeout", "--kill-after=10", std::to_string (timeoutMs / 1000.0) };

    for (const auto& word : words)
        limited.push_back (word.toStdString());

    std::vector<char*> arguments;

    // The pointers lead into the strings of "limited", which must not grow or change from here
    // until the spawn.
    for (auto& word : limited)
        arguments.push_back (word.data());

    arguments.push_back (nullptr);

    const support::ScratchFolder folder;
    const auto log = folder / "output";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Comes after the open, so that errors join the output in the same file.
    posix_spawn_file_actions_adddup2 (&actions, STDOUT_FILENO, STDERR_FILENO);

    pid_t child = 0;
    const bool started = posix_spawnp (&child, arguments[0], &actions, nullptr, arguments.data(), environ) == 0;
    posix_spawn_file_actions_destroy (&actions);

    // exitCode keeps its -1 here, which no program that ran can give.
    if (! started)
        return { .output = "Cannot start " + words[0].toStdString() };

    int status = 0;

    // A signal to this process can interrupt the wait, which then has to be taken up again.
    while (waitpid (child, &status, 0) < 0 && errno == EINTR)
        continue;

    auto output = platform::readFile (log, std::numeric_limits<std::uintmax_t>::max()).value_or ("");
    // A death by signal is reported as a shell does it: signal 11 gives 139.
    const auto exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);

    // timeout ends with 124 when the first signal was enough, and with 137, which is 128 + 9, when
    // it had to kill.
    if (exitCode == timedOut || exitCode == 128 + 9)
        output += "\n(killed after " + std::to_string (timeoutMs) + " ms)";

    return { .exitCode = exitCode, .output = output };
}

juce::StringArray getWineCommand (const platform::Path& program, const juce::StringArray& arguments)
{
    const char* wine = std::getenv ("KORVEX_WINE");
    juce::StringArray words { wine != nullptr ? wine : "/usr/lib/wine/wine64", toWindowsPath (program) };
    words.addArray (arguments);
    return words;
}

Outcome runUnderWine (const platform::Path& program, const juce::StringArray& arguments, int timeoutMs)
{
    return runNative (getWineCommand (program, arguments), timeoutMs);
}

Outcome runHost (const PluginFile& plugin, const std::vector<std::string>& command,
                 const std::vector<platform::Path>& files, int timeoutMs)
{
    const auto name = [&] (const platform::Path& file)
    { return plugin.underWine ? toWindowsPath (file) : juce::String (file.string()); };

    juce::StringArray words { name (plugin.file) };

    for (const auto& word : command)
        words.add (word);

    for (const auto& file : files)
        words.add (name (file));

    if (plugin.underWine)
        return runUnderWine (getWindowsBuildFolder() / "bin/korvex-host.exe", words, timeoutMs);

    // runNative takes the first word as the program, so the host goes in front of the plug-in's
    // name. On the Wine path getWineCommand does this.
    words.insert (0, (support::getBuildFolder() / "bin/korvex-host").string());
    return runNative (words, timeoutMs);
}

// Wine maps its drive Z to the root folder, so the path has to be absolute: /tmp/a.wav becomes
// Z:\tmp\a.wav.
juce::String toWindowsPath (const platform::Path& path)
{
    return "Z:" + juce::String (platform::toUtf8 (std::filesystem::absolute (path))).replaceCharacter ('/', '\\');
}

Difference compare (const platform::AudioFile<float>& reference, const platform::AudioFile<float>& other)
{
    constexpr double apart = -HUGE_VAL;

    // The loops below index both files by the sizes of the first, so they rely on this check.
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
    // Larger values mean closer renders: an RMS level of 0.1 is -20 dB, a difference of 0.001 is
    // -60 dB, and differenceDb is then 40. The floor keeps the logarithm of a zero difference
    // finite, at -6000 dB.
    return { .signalDb = toDb (rms),
             .differenceDb = toDb (rms) - toDb (std::max (std::sqrt (difference / (double) count), floor)),
             .peakDb = toDb (rms) - toDb (std::max (peak, floor)) };
}
} // namespace wine
