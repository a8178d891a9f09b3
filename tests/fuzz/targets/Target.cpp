/*
 * Ties each target's name to its factory in one table, and finds and reads the input files kept
 * under that name.
 */
#include "fuzz/targets/Target.h"

#include "platform/Files.h"
#include "support/ScratchHome.h"

#include <algorithm>

namespace fuzz
{
std::span<const TargetEntry> getTargets()
{
    static constexpr TargetEntry targets[] {
        { "state", createStateTarget }, { "preset", createPresetTarget }, { "bank", createBankTarget },
        { "pack", createPackTarget },   { "model", createModelTarget },   { "audio", createAudioFileTarget },
        { "reply", createReplyTarget }, { "markup", createMarkupTarget },
    };

    // The span only points at the array, so the array must be static to outlive this call.
    return targets;
}

std::vector<platform::Path> TargetEntry::getKeptFiles() const
{
    return listFiles (support::getBuildFolder() / "fuzz-inputs" / name);
}

std::vector<platform::Path> listFiles (const platform::Path& folder)
{
    std::error_code missing;
    std::vector<platform::Path> files (std::filesystem::directory_iterator (folder, missing), {});
    // Directory order is unspecified; sorting makes runs repeatable.
    std::ranges::sort (files);
    return files;
}

std::string readInput (const platform::Path& file)
{
    // 64 << 20 is 67,108,864 bytes, or 64 MiB.
    constexpr std::uintmax_t maximumBytes = 64 << 20;
    return platform::readFile (file, maximumBytes).value();
}
} // namespace fuzz
