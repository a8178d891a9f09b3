#pragma once

namespace support
{
/** How a processor with two outputs is fed: one input to one output or to both, or two inputs. */
enum class Routing
{
    mono,
    monoToStereo,
    stereo
};

/** One block through the processor, routed so. Mono routings read the left input alone, and mono writes the left
    output alone. */
template <typename Processor, typename Sample>
void processRouted (Processor& processor, Routing routing, const Sample* inLeft, const Sample* inRight, Sample* outLeft,
                    Sample* outRight, int n)
{
    if (routing == Routing::mono)
        processor.processMono (inLeft, outLeft, n);
    else if (routing == Routing::monoToStereo)
        processor.processMonoToStereo (inLeft, outLeft, outRight, n);
    else
        processor.processStereo (inLeft, inRight, outLeft, outRight, n);
}
} // namespace support
