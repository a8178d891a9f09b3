/*
 * Saves the sound and the readings of one test case to disk, in a folder named after the running
 * test. Unless the environment variable names a folder, nothing is touched. Channels are joined
 * end to end into one block, and both files go through one writer that turns a failure to write
 * into a test failure.
 */
#include "support/KeptRenders.h"

#include "platform/Files.h"
#include "support/Environment.h"

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <string_view>
#include <vector>

namespace support
{
namespace
{
void write (const platform::Path& file, std::span<const std::byte> bytes)
{
    if (! platform::replaceFile (file, { reinterpret_cast<const char*> (bytes.data()), bytes.size() }))
        ADD_FAILURE() << "Cannot write " << platform::toUtf8 (file);
}

/** A case's name as a file's: what no system's names take becomes "_". */
std::string toFileName (const std::string& name)
{
    std::string result;

    // The cast keeps bytes above 127, as in UTF-8 text, within the range that isalnum accepts.
    // "a/b: 2" becomes "a_b_ 2".
    for (const char c : name)
        result += std::isalnum ((unsigned char) c) || std::string_view (" ,.+-=()").find (c) != std::string_view::npos
                      ? c
                      : '_';

    return result;
}
} // namespace

void keepRender (const std::string& name, std::initializer_list<std::span<const float>> channels,
                 std::span<const double> readings)
{
    // The bytes go out as they lie in memory.
    static_assert (std::endian::native == std::endian::little);
    const auto folder = getVariable ("KORVEX_KEEP_RENDERS");

    if (folder.empty())
        return;

    // Null outside a running test, so call this only from within one.
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    const auto caseFolder = platform::toPath (folder) / (std::string (test->test_suite_name()) + "." + test->name());

    if (! platform::createFolder (caseFolder))
    {
        ADD_FAILURE() << "Cannot make " << platform::toUtf8 (caseFolder);
        return;
    }

    std::vector<float> samples;

    for (const auto channel : channels)
        samples.insert (samples.end(), channel.begin(), channel.end());

    const auto file = caseFolder / platform::toPath (toFileName (name));
    // Appends to a copy, as replacing an extension would cut "gain 0.5" to "gain 0".
    write (platform::Path (file).concat (".f32"), std::as_bytes (std::span (samples)));

    if (! readings.empty())
        write (platform::Path (file).concat (".f64"), std::as_bytes (readings));
}
} // namespace support
