/*
 * Finds the places in a signal chain that refer to separately stored traces, checks that those may
 * be uploaded with it, and makes the chain independent of them. The slots table drives all three
 * public functions: it says which metadata key may hold a reference, and where the description and
 * controls go. A reference is looked up anew through the store each time it is needed.
 */
#include "korvex/exchange/TraceMerging.h"

#include "korvex/presets/banks/ProgramBankManagerStore.h"
#include "korvex/product/ParameterIndex.h"
#include "korvex/product/TraceText.h"
#include "korvex/product/keys/ProgramKeys.h"

using Halden::Program;

namespace
{
// Counts both ends, so controls at 10 to 15 would make 6. It relies on ratio to mix being
// consecutive, and serves both compressors.
constexpr int numCompressorControls = ParameterIndex::compressorTracerMix - ParameterIndex::compressorTracerRatio + 1;

// What slots of one kind have in common. Its descriptionKey is the key in the stored trace, while
// the one in Slot is the key in the chain; for the second compressor the two differ.
struct TraceKind
{
    ProgramType type;
    const char* name;
    const char* descriptionKey;
    int numControls;
};

constexpr TraceKind compressorTrace { ProgramType::compressorTrace, "Tracer Compressor",
                                      ProgramKeys::tracerCompressorDescription, numCompressorControls };
// With no controls to copy, a model slot never uses its two first indices, and they can stay 0.
constexpr TraceKind modelTrace { ProgramType::tracerModel, "Tracer Individual Model",
                                 ProgramKeys::tracerSaturationDescription, 0 };

/** A place in the chain that can hold a trace. A trace of the chain's own has other controls than one it refers to. */
struct Slot
{
    // Refers to one of the constants above, so copies of a slot remain valid.
    const TraceKind& kind;
    const char* modelKey;
    const char* descriptionKey;
    int firstOwnControl = 0;
    int firstReferenceControl = 0;
};

constexpr Slot slots[] = {
    { compressorTrace, ProgramKeys::compressorModel, ProgramKeys::tracerCompressorDescription,
      ParameterIndex::compressorTracerRatio, ParameterIndex::compressorTraceModelRatio },
    { compressorTrace, ProgramKeys::compressor2Model, ProgramKeys::tracerCompressor2Description,
      ParameterIndex::compressor2TracerRatio, ParameterIndex::compressor2TraceModelRatio },
    { modelTrace, ProgramKeys::saturationModel, ProgramKeys::tracerSaturationDescription },
};

std::vector<Slot> getReferringSlots (const Program& chain)
{
    std::vector<Slot> referring;

    for (const auto& slot : slots)
        if (TraceReference::isReference (chain.getMetadataText (slot.modelKey)))
            referring.push_back (slot);

    return referring;
}

// Null means either that the reference cannot be parsed or that the bank lacks the program.
// checkReferences parses first to tell the two apart.
const Program* findTrace (const Program& chain, const Slot& slot, ProgramBankManagerStore& store)
{
    const auto reference = TraceReference::parse (chain.getMetadataText (slot.modelKey));
    return reference ? store.getManager (slot.kind.type).findProgram (reference->bank, reference->program) : nullptr;
}
} // namespace

bool TraceMerging::hasReferences (const Program& chain)
{
    return ! getReferringSlots (chain).empty();
}

juce::Result TraceMerging::checkReferences (const Program& chain, const std::string& uploaderId,
                                            ProgramBankManagerStore& store)
{
    for (const auto& slot : getReferringSlots (chain))
    {
        if (! TraceReference::parse (chain.getMetadataText (slot.modelKey)))
            return juce::Result::fail ("Cannot upload file - error during serialization.");

        const auto refusal = "Cannot upload Trace - it contains a " + juce::String (slot.kind.name);
        const auto* trace = findTrace (chain, slot, store);

        if (trace == nullptr)
            return juce::Result::fail (refusal + " which cannot be found.");

        // A trace passes if it names no author, or if its author is the chain's or the uploader.
        // With a chain by A and uploader B, a trace by C is refused.
        if (const auto author = trace->getUserId();
            ! author.empty() && author != chain.getUserId() && author != uploaderId)
            return juce::Result::fail (refusal + " originally made by another user.");
    }

    return juce::Result::ok();
}

bool TraceMerging::mergeReferences (Program& chain, ProgramBankManagerStore& store)
{
    const auto referring = getReferringSlots (chain);

    // All traces are looked up before the first write, so a missing one cannot leave the chain
    // half merged.
    if (! std::ranges::all_of (referring, [&] (const Slot& slot) { return findTrace (chain, slot, store) != nullptr; }))
        return false;

    for (const auto& slot : referring)
    {
        // The description must be copied first, because findTrace reads the reference from
        // modelKey, which the next statement overwrites.
        chain.setMetadataValue (slot.descriptionKey,
                                findTrace (chain, slot, store)->getMetadataText (slot.kind.descriptionKey));
        chain.setMetadataValue (slot.modelKey, ProgramValues::modelTracer);

        // The values come from the chain's own reference controls, not from the stored trace. With
        // starts of 40 and 20 and six controls, 40 to 45 are copied to 20 to 25.
        for (int i = 0; i < slot.kind.numControls; ++i)
            chain.setParameterValue (slot.firstOwnControl + i,
                                     chain.getParameterValue (slot.firstReferenceControl + i));
    }

    return true;
}
