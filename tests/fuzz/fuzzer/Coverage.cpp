#include "fuzz/fuzzer/Coverage.h"

#include <cstdint>
#include <cstring>

// Nothing here may call an inline function of a header: the linker might choose an instrumented copy of it.
namespace
{
constexpr int mapBits = 17;
constexpr unsigned mapSize = 1u << mapBits;

std::uint8_t counts[mapSize], seenClasses[mapSize];
unsigned previousBlock = 0;
int numEdges = 0;

__attribute__ ((tls_model ("initial-exec"))) thread_local bool isRecording = false;

unsigned getCountClass (unsigned count)
{
    return count == 1 ? 1 : count < 4 ? 2 : count < 32 ? 4 : 8;
}
} // namespace

extern "C" void __sanitizer_cov_trace_pc()
{
    if (! isRecording)
        return;

    constexpr std::uint64_t goldenRatio = 0x9e3779b97f4a7c15;
    const auto address = reinterpret_cast<std::uint64_t> (__builtin_return_address (0));
    const auto block = static_cast<unsigned> ((address * goldenRatio) >> (64 - mapBits));

    auto& count = counts[block ^ previousBlock];
    count += count < UINT8_MAX;
    previousBlock = block >> 1;
}

namespace fuzz::coverage
{
void beginRun()
{
    std::memset (counts, 0, sizeof (counts));
    previousBlock = 0;
    isRecording = true;
}

bool endRun()
{
    isRecording = false;
    bool isNew = false;

    for (unsigned edge = 0; edge < mapSize; ++edge)
    {
        if (counts[edge] == 0 || (seenClasses[edge] & getCountClass (counts[edge])) != 0)
            continue;

        numEdges += seenClasses[edge] == 0;
        seenClasses[edge] |= getCountClass (counts[edge]);
        isNew = true;
    }

    return isNew;
}

int getNumEdges()
{
    return numEdges;
}
} // namespace fuzz::coverage
