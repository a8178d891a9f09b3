/*
 * Builds variants of a prototype program and uses them as seeds for three readers: the plugin's
 * saved state, preset and trace files, and profile banks. Each target wraps the same four variants
 * in the format that it reads. The state and bank targets also play what was loaded, with checks
 * on heap use, output and parameter values. Each target keeps its processor or store from one
 * input to the next, so whatever an input leaves behind meets the next one.
 */
#include "fuzz/targets/Target.h"

#include "halden/core/encoding/Base64.h"
#include "korvex/presets/search/SearchRanking.h"
#include "korvex/product/ProgramUpdateHandler.h"
#include "korvex/product/PrototypeProgram.h"
#include "korvex/product/TraceText.h"
#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"
#include "support/ModelDocuments.h"
#include "support/PlayingProcessor.h"

namespace fuzz
{
namespace
{
using Halden::Json;
using Halden::Program;

constexpr int blockSize = 128;
constexpr int versionBeforeFreeChain = 2000;

std::string makeMatchingEq()
{
    // Six floats of 4 bytes are 24 bytes, which Base64 turns into 32 characters without padding.
    // They are stored in the machine's own byte order.
    const float rateAndTaps[] { 48000, 0.5f, 0.25f, -0.125f, 0.0625f, 0 };
    return Base64::encode ({ reinterpret_cast<const char*> (rateAndTaps), sizeof (rateAndTaps) });
}

void switchEverythingOn (Json& document)
{
    // Each parameter is an object with a single entry, the name as its key. So { "X Status": 0.0 }
    // becomes { "X Status": 1.0 }, and a name with another ending keeps its value.
    for (auto& parameter : document["Parameters"])
        if (parameter.begin().key().ends_with ("Status"))
            parameter.front() = 1.0;
}

Program withFullChain (Program program)
{
    // The first module of the list gets position 1, the next 2 and so on, so no two modules share
    // a place and none has 0.
    int position = 0;

    for (const auto& module : ProgramKeys::modulePositions)
        program.setMetadataValue (module.key, ++position);

    return program;
}

Program withTraces (Program program)
{
    using namespace ProgramKeys;

    for (const auto* key : { saturationModel, compressorModel, compressor2Model })
        program.setMetadataValue (key, ProgramValues::modelTracer);

    auto model = support::makeDelayModel (7);
    // The compensation is the same number that the delay model was made with; change both
    // together.
    model["delay_compensation"] = 7;

    if (program.hasMetadata (tracerPresetType))
        program.setMetadataValue (tracerPresetType, ProgramValues::signalChainPreset);

    program.setMetadataValue (tracerSaturationDescription, model.dump());
    program.setMetadataValue (tracerCompressorDescription, encodeCompressorTrace ({ 0.5f, 0.5f, 0.5f, 0.5f, 0.5f }));
    program.setMetadataValue (tracerCompressor2Description, TraceReference { "Bank", "Trace" }.toText());
    // Two encoded curves of 32 characters with a bar between them, 65 in all. The bar is not in
    // the Base64 alphabet, so it cannot be taken for a part of either curve.
    program.setMetadataValue (matchingEq, makeMatchingEq() + "|" + makeMatchingEq());
    return program;
}

Program withOtherModels (Program program)
{
    program.setMetadataValue (ProgramKeys::compressorModel, ProgramValues::modelSsl);
    program.setMetadataValue (ProgramKeys::routing, ProgramValues::routingMonoToStereo);

    if (program.hasMetadata (ProgramKeys::profileReference))
        program.setMetadataValue (ProgramKeys::profileReference, ProfileReference { "Pack", "Profile" }.toText());

    // The version is set below the one where the chain became free, to give the documents made
    // from this program an older format number.
    program.setBankAndVersion ("Bank", versionBeforeFreeChain);
    return program;
}

std::vector<Json> makeProgramDocuments (const Program& prototype)
{
    const auto full = withFullChain (prototype);
    std::vector<Json> documents;

    // The reference from emplace_back is filled at once, before the next one can move the vector's
    // elements. The order matters below: the plain prototype is first and the one with the old
    // version is last.
    for (const auto& program : { prototype, full, withTraces (full), withOtherModels (full) })
        program.toJson (documents.emplace_back());

    // The first document is skipped, so one seed keeps the prototype's own switches.
    std::for_each (documents.begin() + 1, documents.end(), switchEverythingOn);

    // These names go to the last document alone, which is the one that carries version 2000. They
    // are added after the switching and bring their value 1 with them.
    for (const auto* retired : { "Effects Status", "DynamicsModule Status", "CompressorModulePosition",
                                 "TransientDesignerModulePosition", "DeesserModulePosition" })
        documents.back()["Parameters"].push_back ({ { retired, 1 } });

    return documents;
}

void playAndCheck (support::PlayingProcessor& plugin)
{
    // The 512 samples, four blocks, are allocated here, outside the counted call, so that just the
    // processor's own heap use is counted. The buffer is processed in place and then holds the
    // output.
    auto signal = support::makeStereoNoise (4 * blockSize);
    const auto play = [&] { plugin.process (signal, 0, signal.left.size()); };

    require (support::countHeapOperations (play) == 0, "playing leaves the heap alone");
    require (support::isFinite (signal.left) && support::isFinite (signal.right), "the output is finite");
    require (plugin.processor.getLatencySamples() >= 0, "the latency is not negative");

    // A NaN fails this check too, since each comparison with it is false.
    for (const auto* parameter : plugin.processor.getParameters())
        require (parameter->getValue() >= 0 && parameter->getValue() <= 1, "the host sees values from 0 to 1");

    // Messages that playing has posted are delivered here, before the caller goes on to load or
    // save something else.
    support::pumpPendingMessages();
}

/** A host's state is restored, played and saved again. */
class StateTarget final : public Target
{
public:
    Inputs makeSeeds() override
    {
        Inputs seeds;

        for (const auto& program : makeProgramDocuments (getProcessorPrototypeProgram()))
        {
            auto state = Json::parse (freshState.c_str());
            // The program's top-level keys replace those of the fresh state, and keys that just
            // the state has stay. The seed is thus a whole host state with another program in it.
            state.update (program);
            seeds.push_back (state.dump());
        }

        return seeds;
    }

    bool run (const std::string& input) override
    {
        plugin.restore (input);
        playAndCheck (plugin);
        require (Halden::json::parse (plugin.save().c_str()).has_value(), "the saved state can be read");

        // The same plugin serves each input, so a known state must sound again after whatever came
        // before. The reset follows the restore, to clear what the noise left in the processing.
        plugin.restore (freshState);
        plugin.processor.resetProcessing();
        const auto sine = plugin.playSine (1000, 0.25, 0.02).left;
        // Silence gives a peak of 0 and fails the lower bound; a NaN peak fails both.
        const auto peak = std::abs (sine[support::findPeakIndex (sine)]);

        // The limiter may still be letting go, for a reset leaves its gain alone.
        require (peak > 0 && peak < 0.5f, "a good state plays after any other");

        // A restore has no result.
        return true;
    }

private:
    support::PlayingProcessor plugin { 48000, blockSize };
    // Saved while the plugin is still untouched, so the plugin must be declared before it.
    const std::string freshState = plugin.save();
};

/** The input as a preset file, as a trace file, and as the text inside a trace file. */
class PresetTarget final : public Target
{
public:
    Inputs makeSeeds() override
    {
        Inputs seeds;

        for (const auto& program : makeProgramDocuments (getPrototypeProgram()))
            seeds.push_back (program.dump());

        // The four documents are followed by the first of them in its encoded form, which makes
        // five seeds.
        seeds.push_back (traces.encodePayload (seeds.front()).value());
        return seeds;
    }

    bool run (const std::string& input) override
    {
        const bool isPreset = read (presets, input);
        // The raw input read as a preset and the encoded input read as a trace must be accepted or
        // refused alike.
        require (read (traces, traces.encodePayload (input).value()) == isPreset, "ciphering changes nothing");
        // The trace reader stands on the left, so it also runs when the input was a preset; the
        // other order would skip it.
        return read (traces, input) || isPreset;
    }

private:
    static bool read (const ProgramBankManager& manager, const std::string& file)
    {
        const auto program = manager.parseProgram ({ file.data(), file.size() });

        if (! program)
            return false;

        const auto saved = manager.serialiseProgram (*program);
        // Saving must succeed and its result must be readable again. The second program is not
        // compared with the first.
        require (saved && manager.parseProgram (*saved), "a program that was read survives saving");

        // A bank map with one bank and one program, keyed by the names that the input gave them.
        // Ranking just has to finish, so its result is dropped.
        const ProgramBankManager::Banks banks { { program->getBank(), { { program->getName(), *program } } } };
        rankSearchCandidates (collectBankSearchCandidates (banks, TraceFields::with), "default");
        return true;
    }

    ProgramBankManagerStore store;
    const ProgramBankManager& presets = store.getUserPresetsManager();
    const ProgramBankManager& traces = store.getUserTracesManager();
};

/** A pack's bank document is read, and its first profile is loaded and played. */
class BankTarget final : public Target
{
public:
    Inputs makeSeeds() override
    {
        Inputs seeds;

        for (const auto& program : makeProgramDocuments (profiles.getProfilePrototype()))
        {
            // The bank repeats the version of the program in it, so the last seed is an old bank
            // with an old program. The second program has no parameters at all.
            const Json bank { { "Name", "Pack" },
                              { "Application", { { "Name", profiles.getProfileDescriptor().getDisplayName() } } },
                              { "Attributes", { { "Version", program["Attributes"]["Version"] } } },
                              { "Metadata", { { "Artist", "Someone" } } },
                              { "Default Program", 1 },
                              { "Programs", { program, { { "Name", "Bare" }, { "Parameters", Json::array() } } } } };
            seeds.push_back (bank.dump());
        }

        return seeds;
    }

    bool run (const std::string& input) override
    {
        Halden::ProgramBank bank ("Default", profiles.getProfilePrototype(), profiles.getProfileDescriptor());

        // The temporary update handler lives until the whole condition is evaluated, so it
        // outlasts the reading. The count is checked here because program 0 is taken next.
        if (! bank.fromJsonText (input, ProgramUpdateHandler::create (true).get()) || bank.getNumPrograms() == 0)
            return false;

        plugin.processor.loadProfile (bank.getProgram (0));
        playAndCheck (plugin);
        // Sorting comes last, so the profile that was played is the first in the document's own
        // order.
        bank.sortPrograms();
        return true;
    }

private:
    const PrototypeProfileBinder profiles;
    support::PlayingProcessor plugin { 44100, blockSize };
};
} // namespace

std::unique_ptr<Target> createStateTarget()
{
    return std::make_unique<StateTarget>();
}

std::unique_ptr<Target> createPresetTarget()
{
    return std::make_unique<PresetTarget>();
}

std::unique_ptr<Target> createBankTarget()
{
    return std::make_unique<BankTarget>();
}
} // namespace fuzz
