#pragma once

#ifndef _WIN32 // SQLCipher is loaded at run time on Linux alone.
#include "support/ChildOutput.h"
#include "support/Environment.h"

#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace support
{
/** Set in a test program that runs one test of its own without SQLCipher, to a value that the test may read. */
constexpr auto withoutSqlCipherVariable = "KORVEX_WITHOUT_SQLCIPHER";

inline bool runsWithoutSqlCipher()
{
    return ! getVariable (withoutSqlCipherVariable).empty();
}

/** The file that the loader found for the SQLCipher that this process loaded, or nothing. */
inline std::string findLoadedSqlCipher()
{
    std::ifstream maps ("/proc/self/maps");

    for (std::string line; std::getline (maps, line);)
        if (const auto start = line.find ('/');
            start != std::string::npos && line.find ("sqlcipher", start) != std::string::npos)
            return line.substr (start);

    return {};
}

/** Runs one test of this program in a second process, in a mount namespace of its own where the SQLCipher that this
    process loaded is an empty file, with withoutSqlCipherVariable set to the value. Gives what it wrote, its standard
   error alone or with its standard output, and fails the test when it does not end with success within a minute.
*/
inline std::string runWithoutSqlCipher (const juce::String& test, bool onlyErrors, const std::string& value = "1")
{
    const auto loaded = findLoadedSqlCipher();
    EXPECT_FALSE (loaded.empty());

    const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    juce::StringArray command { "unshare", "--mount" };
    if (geteuid() != 0)
        command.add ("--map-root-user");
    // The one test runs whole in the second process, whichever shard of the program this process runs.
    command.addArray ({ "sh", "-c",
                        onlyErrors ? "mount --bind /dev/null \"$1\" && unset GTEST_SHARD_INDEX GTEST_TOTAL_SHARDS && "
                                     "exec \"$2\" \"$3\" 2>&1 >/dev/null"
                                   : "mount --bind /dev/null \"$1\" && unset GTEST_SHARD_INDEX GTEST_TOTAL_SHARDS && "
                                     "exec \"$2\" \"$3\" 2>&1",
                        "sh", loaded, program, "--gtest_filter=" + test });

    juce::ChildProcess other;
    setVariable (withoutSqlCipherVariable, value);
    const bool started = other.start (command);
    setVariable (withoutSqlCipherVariable, {});
    EXPECT_TRUE (started);

    std::string output;
    if (! started)
        return output;

    EXPECT_TRUE (readUntilEnded (other, output, 60000)) << output;
    EXPECT_EQ (other.getExitCode(), 0u) << output;
    return output;
}
} // namespace support
#endif
