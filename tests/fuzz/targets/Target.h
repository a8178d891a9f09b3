#pragma once

#include "platform/Path.h"

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace fuzz
{
using Inputs = std::vector<std::string>;

/** One way in for bytes from strangers. Lives on the message thread, inside a scratch home folder. */
class Target
{
public:
    virtual ~Target() = default;

    /** Good inputs, which between them use all of the format. */
    virtual Inputs makeSeeds() = 0;

    /** Whether the product took the input. Whatever it is, this must end soon, and neither crash nor throw. */
    virtual bool run (const std::string& input) = 0;
};

/** For what the product promises of any input, beside surviving it. */
inline void require (bool holds, const char* promise)
{
    if (! holds)
        throw std::logic_error (std::string ("It is not true that ") + promise);
}

struct TargetEntry
{
    const char* name;
    std::unique_ptr<Target> (*create)();

    /** The files in tests/fuzz/inputs/NAME: each once showed a fault. */
    std::vector<platform::Path> getKeptFiles() const;
};

std::span<const TargetEntry> getTargets();

/** In name order; none if there is no such folder. */
std::vector<platform::Path> listFiles (const platform::Path& folder);
std::string readInput (const platform::Path& file);

std::unique_ptr<Target> createStateTarget();
std::unique_ptr<Target> createPresetTarget();
std::unique_ptr<Target> createBankTarget();
std::unique_ptr<Target> createPackTarget();
std::unique_ptr<Target> createModelTarget();
std::unique_ptr<Target> createAudioFileTarget();
std::unique_ptr<Target> createReplyTarget();
std::unique_ptr<Target> createMarkupTarget();
} // namespace fuzz
