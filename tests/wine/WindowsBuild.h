#pragma once

#include "platform/AudioFile.h"

#include <juce_core/juce_core.h>

namespace wine
{
/** The plug-ins' files in the Windows build's "plugins": JUCE's host loads the DLL inside a VST3 bundle. */
constexpr auto windowsVst3 = "VST3/Quillon Korvex.vst3/Contents/x86_64-win/Quillon Korvex.vst3";
constexpr auto windowsVst2 = "VST/Quillon Korvex.dll";

/** A program's exit code and what it printed. */
struct Outcome
{
    int exitCode = -1;
    std::string output;
};

/** The Windows build that scripts/test --windows names in KORVEX_WINDOWS_BUILD, and Wine to run its programs in the
    prefix that the script prepared. Throws std::runtime_error when there is none. */
platform::Path getWindowsBuildFolder();

/** Puts the built resource archives where the Windows plug-in looks for them: the common application data of Wine's
    drive C. */
void installResourcesUnderWine();

/** Runs a program of this system, and waits for it at most that long. */
Outcome runNative (const juce::StringArray& words, int timeoutMs);

/** The command line that runs a Windows program under Wine. */
juce::StringArray getWineCommand (const platform::Path& program, const juce::StringArray& arguments);

/** Runs a Windows program under Wine. */
Outcome runUnderWine (const platform::Path& program, const juce::StringArray& arguments, int timeoutMs);

/** The name under which a program under Wine sees a file of this system. */
juce::String toWindowsPath (const platform::Path& path);

/** A plug-in's file for korvex-host: this system's host loads one of this build, and the Windows build's host, under
    Wine, one of that build. */
struct PluginFile
{
    platform::Path file;
    bool underWine = false;
};

/** Runs korvex-host on a plug-in with a command's words, then the files that it takes, named as the host's system names
    them. */
Outcome runHost (const PluginFile& plugin, const std::vector<std::string>& command,
                 const std::vector<platform::Path>& files, int timeoutMs);

/** How far apart two renders of the same input are. */
struct Difference
{
    double signalDb = 0;     ///< the RMS level of the first, in dB full scale
    double differenceDb = 0; ///< the RMS level of their difference, in dB below the first's
    double peakDb = 0;       ///< the largest difference of one sample, in dB below the first's RMS level
};

/** Compares in double precision. Renders of different lengths or channel counts are infinitely apart. */
Difference compare (const platform::AudioFile<float>& reference, const platform::AudioFile<float>& other);
} // namespace wine
