/*
 * Checks how a plug-in instance saves its state, reads it back and passes it on to the engine. A
 * test either sets values through the processor or writes a document with makeState, hands it to
 * plugin.restore, and then looks at several places that must agree: the host's parameters, the
 * processor's current program, the engine's own program, the chain and the saved text. The fixture
 * makes a new instance for each test, so a test starts from the default program. Some tests also
 * play noise, and some need the message loop to run before the result can be read.
 */
#include "korvex/processor/program/UsageEntities.h"
#include "korvex/product/TraceText.h"
#include "korvex/product/keys/SessionKeys.h"
#include "support/MessageLoop.h"
#include "support/PlayingProcessor.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>

#include <future>

using namespace support;
using Halden::Json;

namespace
{
class State : public testing::Test
{
protected:
    // Builds the text of a stored program named "Stored". Each value becomes an object of its own
    // in the array, in the order of the names: Reverb Status 1 and Reverb Mix 0.2 give [{"Reverb
    // Mix":0.2},{"Reverb Status":1.0}]. Nothing is checked here, so a test can write values that
    // are out of range.
    static std::string makeState (int version, const std::map<std::string, double>& values,
                                  Json entries = Json::object())
    {
        Json document { { "Name", "Stored" },
                        { "Attributes", { { "Version", version } } },
                        { "Parameters", Json::array() },
                        { "Metadata", std::move (entries) } };

        for (const auto& [name, value] : values)
            document["Parameters"].push_back (Json::object ({ { name, value } }));

        return document.dump();
    }

    // Reads the program that the engine holds, not the processor's currentProgram, so a value that
    // stops on its way to the engine shows up.
    float getEngineValue (const char* name) const
    {
        return processor.engine.getCurrentProgram().getParameterValue (name);
    }

    // The order of these members matters: the scratch home exists before the plug-in is made and
    // outlives it, and the reference can only be bound once the plug-in is there.
    const ScratchHome home;
    PlayingProcessor plugin;
    KorvexProfilerAudioProcessor& processor = plugin.processor;
};
} // namespace

TEST_F (State, StartsWithTheDefaultProgramInTheHostAndTheEngine)
{
    // An ASSERT, since the next lines index into this list.
    ASSERT_EQ (processor.getParameters().size(), 233);
    EXPECT_EQ (processor.getParameters()[110]->getName (100), "Parameter 110");
    EXPECT_EQ (processor.getParameters()[ParameterIndex::limiterStatus]->getCurrentValueAsText(), "On");
    EXPECT_EQ (plugin.getChain(), (std::vector { ModuleId::eq1, ModuleId::color, ModuleId::compressor, ModuleId::eq2,
                                                 ModuleId::limiter }));

    EXPECT_EQ (getEngineValue ("Limiter Threshold"), 1);
    EXPECT_EQ (Json::parse (plugin.save().c_str())["Session Metadata"].size(), 57u);

    // The host sees this parameter only as "Parameter 110", while the engine is asked for it by
    // its real name.
    plugin.set (ParameterIndex::limiterLookAhead, 0.75f);
    EXPECT_EQ (getEngineValue ("Limiter LookAhead"), 0.75f);
}

TEST_F (State, RestoresTheSameBytesAndTheSameSoundInAnotherInstance)
{
    // The fixed seed gives the same settings in every run. The values below lie from 0.2 to 0.799,
    // so none sits at an end of its range: a draw of 1437 leaves 437 and gives 0.637.
    std::mt19937 random (3);
    plugin.setChain ({ ModuleId::eq2, ModuleId::compressor2, ModuleId::color, ModuleId::eq1, ModuleId::reverb });
    processor.setProgramMetadata (ProgramKeys::compressor2Model, ProgramValues::modelSsl);
    processor.setSessionMetadata (SessionKeys::guiScalingFactor, 1.25);

    // Backwards, as a user may well choose a band's shape before its bandwidth.
    for (const auto& module : ModuleDescriptions::getAll())
        for (auto index = module.parameterIndices.rbegin(); index != module.parameterIndices.rend(); ++index)
            plugin.set (*index, 0.2f + (float) (random() % 600) / 1000);

    PlayingProcessor other;
    other.restore (plugin.save());
    // Byte for byte, so a value that is rounded on the way in or out fails here even if nobody
    // could hear it.
    EXPECT_EQ (other.save(), plugin.save());

    const auto noise = makeStereoNoise (8192);
    const auto original = plugin.play (noise).left;
    // The limit is 80 dB below the peak of the first instance. As the comparison is strict, two
    // silent renders would fail too.
    EXPECT_LT (getLargestDifference (other.play (noise).left, original), 1e-4 * getPeak (original));
}

TEST_F (State, MigratesAnOldProgram)
{
    // The old program has its effects switched off as a whole but the reverb on. The migrated one
    // must carry the outer switch in the reverb's own status, 0, and leave the mix at 0.2.
    plugin.restore (makeState (2999, { { "Effects Status", 0 }, { "Reverb Status", 1 }, { "Reverb Mix", 0.2 } }));

    EXPECT_EQ (processor.currentProgram.getVersion(), 3300);
    EXPECT_EQ (getEngineValue ("Reverb Status"), 0);
    EXPECT_EQ (getEngineValue ("Reverb Mix"), 0.2f);
}

TEST_F (State, LoadsTheDefaultForGarbageAndNothingForADocumentThatIsNoProgram)
{
    for (const std::string garbage : { "", "\xff\xfe{{" })
    {
        // Each round first loads a program with another name and another input level, so that
        // "Default" and 0.5 further down can only come from the garbage.
        plugin.restore (makeState (3300, { { "Input Level", 0.1 } }));
        // Without the parts of a program, the document leaves the current one as it is, but its
        // session entries are still taken.
        plugin.restore (R"({"Session Metadata": {"Profile": "x", "GUITheme": "Light", "ShowSpectrum": 3}})");
        EXPECT_EQ (processor.currentProgram.getName(), "Stored");

        plugin.restore (garbage);
        EXPECT_EQ (processor.currentProgram.getName(), "Default");
        EXPECT_EQ (plugin.get (ParameterIndex::inputLevel), 0.5f);
    }

    // Read after the garbage, so these also show that loading the default program leaves the
    // session's entries alone. "Profile" was not taken over, and the number 3 came back as the
    // switch value true.
    EXPECT_TRUE (processor.getSessionMetadata ("Profile").is_null());
    EXPECT_EQ (processor.getSessionMetadata (SessionKeys::guiTheme), "Light");
    EXPECT_EQ (processor.getSessionMetadata (SessionKeys::showSpectrum), true);
}

TEST_F (State, KeepsHostileValuesFromTheEngine)
{
    // Taken before the first restore, while the engine still has its defaults.
    const float defaultDelayTime = getEngineValue ("Delay Time");

    // Two values far outside the range of 0 to 1 and two just outside it.
    for (const double wild : { 1e30, -1e30, 1.5, -0.25 })
    {
        std::map<std::string, double> values;
        // Entries of the wrong type, with missing parts or with a path that leaves its folder.
        Json entries { { "ProfileReference", "a|b" }, { "CompressorModel", 5 },
                       { "ReverbModel", "../x" },     { "MatchingEq", "abc" },
                       { "SaturationModel", "Ref|" }, { "TracerPresetType", "SignalChainPreset" } };

        for (int index = 0; index < ParameterIndex::count; ++index)
            values[processor.prototypeProgram.getParameter (index).getName()] = wild;

        // The largest int is no place in the chain, so the chain is expected to be empty below.
        for (const auto& module : ProgramKeys::modulePositions)
            entries[module.key] = std::numeric_limits<int>::max();

        plugin.restore (makeState (3300, values, entries));
        EXPECT_TRUE (isFinite (plugin.play (makeStereoNoise (4096)).left));

        // Each takes its default, and so does the engine's.
        for (int index = 0; index < ParameterIndex::count; ++index)
            EXPECT_EQ (plugin.get (index), processor.prototypeProgram.getParameterValue (index))
                << index << " " << wild;

        EXPECT_EQ (getEngineValue ("Delay Time"), defaultDelayTime);
        EXPECT_EQ (plugin.getChain(), std::vector<ModuleId>());
    }

    // A refused entry is reported to the caller with a message that names its key; a reference has
    // two parts, not three.
    EXPECT_EQ (processor.setProgramMetadata (ProgramKeys::profileReference, "a|b|c").message,
               "ProfileReference is not valid");
    EXPECT_FALSE (processor.setProgramMetadata (ProgramKeys::delayModel, "No/Such/Echo.wav"));
}

// A position that is no place in the chain leaves its module out, and no other value is stored back as it came.
TEST_F (State, StoresBackOnlyValuesInTheirRanges)
{
    const std::vector<std::pair<const char*, Json>> positions {
        { ProgramKeys::modulePositionEq1, 2.7 },        { ProgramKeys::modulePositionColor, -5 },
        { ProgramKeys::modulePositionCompressor, 1e9 }, { ProgramKeys::modulePositionGate, 16 },
        { ProgramKeys::modulePositionEq2, 2.0 },        { ProgramKeys::modulePositionLimiter, 1 },
    };
    Json entries { { ProgramKeys::linkThresholdCeiling, 7.5 } };

    // All modules are taken out first and the listed positions written over that; in the other
    // order the zeros would wipe them out.
    for (const auto& module : ProgramKeys::modulePositions)
        entries[module.key] = 0;

    for (const auto& [key, position] : positions)
        entries[key] = position;

    // 1.0000001 is still above 1 when rounded to a float, so it tests the very edge: it is
    // replaced by the default 0.5, not clamped to 1.
    plugin.restore (makeState (3300, { { "Input Level", 1.0000001 }, { "Output Level", 0.75 } }, entries));
    const auto stored = Json::parse (plugin.save().c_str());
    const auto& metadata = stored.at ("Metadata");

    EXPECT_EQ (plugin.getChain(), (std::vector { ModuleId::limiter, ModuleId::eq2 }));
    EXPECT_EQ (metadata.at (ProgramKeys::linkThresholdCeiling), ProgramValues::defaultLinkThresholdCeiling);

    // Compares the text, as the numbers 2 and 2.0 would count as equal: the position 2.0 has to be
    // stored as the whole number 2.
    for (const auto& [key, position] : positions)
        EXPECT_EQ (metadata.at (key).dump(), (key == ProgramKeys::modulePositionEq2       ? "2"
                                              : key == ProgramKeys::modulePositionLimiter ? "1"
                                                                                          : "0"))
            << key;

    EXPECT_EQ (plugin.get (ParameterIndex::inputLevel), 0.5f);
    EXPECT_EQ (plugin.get (ParameterIndex::outputLevel), 0.75f);
}

// A program's name and its folder become file names, which keep 128 characters: a longer one is cut there. (A state
// too large for any program is not read at all.)
TEST_F (State, CutsItsNamesAsFileNamesAreCut)
{
    // One character in two bytes. The 200 of them take 400 bytes, of which 128 characters or 256
    // bytes stay; a cut that counted bytes would keep only 64 characters.
    const std::string umlaut = "\xc3\xbc";
    std::string umlauts;

    for (int i = 0; i < 200; ++i)
        umlauts += umlaut;

    const std::pair<std::string, std::string> names[] {
        { std::string (5'000'000, 'n'), std::string (128, 'n') },
        { umlauts, umlauts.substr (0, 128 * umlaut.size()) },
        { "Lead", "Lead" },
    };

    for (const auto& [name, kept] : names)
    {
        auto document = Json::parse (makeState (3300, {}));
        document["Name"] = name;
        document["Attributes"]["Bank"] = name;
        plugin.restore (document.dump());

        EXPECT_EQ (processor.currentProgram.getName(), kept);
        EXPECT_EQ (processor.currentProgram.getBank(), kept);
    }
}

TEST_F (State, PlaysTheDefaultResponseForOneThatIsNotInThePack)
{
    // Chooses another response first, so that the default found at the end cannot simply be left
    // over from the start.
    ASSERT_TRUE (processor.setProgramMetadata (ProgramKeys::reverbModel, "Heaven/Chamber 1/Medium.wav"));
    plugin.restore (makeState (3300, {}, { { ProgramKeys::reverbModel, "Gone/Gone/Gone.wav" } }));

    EXPECT_EQ (processor.engine.getMetadataValue (ProgramKeys::reverbModel), ProgramValues::defaultReverbModel);
}

TEST_F (State, ARestoreOnAnotherThreadPausesAnOpenEditorAndOutlastsABlockedOne)
{
    // Notes whether the thread that changes a parameter holds the message lock at that moment. The
    // flag is atomic because the restoring thread writes it and the test's thread reads it.
    struct Witness final : Halden::ProgrammableComponent::ParameterChangeListener
    {
        void componentParameterChanged (Halden::ProgrammableComponent&, int, float) override
        {
            sawPause = juce::MessageManager::existsAndIsLockedByCurrentThread();
        }

        void componentProgramEntryChanged (Halden::ProgrammableComponent&, const std::string&, const Json&) override {}

        std::atomic<bool> sawPause { false };
    } witness;

    const auto restoreElsewhere = [this] (double drive)
    {
        // The text is made on the calling thread and copied into the task, so it lives as long as
        // the task needs it.
        const auto state = makeState (3300, { { "Preamp Drive", drive } });
        return std::async (std::launch::async, [this, state] { plugin.restore (state); });
    };

    processor.setEditorOpen (true);
    processor.engine.addListener (&witness);

    const auto restored = restoreElsewhere (0.25);
    // Polls without waiting while messages keep running, which lets the other thread get the
    // message lock.
    EXPECT_TRUE (pumpUntil ([&] { return restored.wait_for (std::chrono::seconds (0)) == std::future_status::ready; }));
    EXPECT_TRUE (witness.sawPause);
    EXPECT_EQ (plugin.get (ParameterIndex::preampDrive), 0.25f);

    // Here this thread only waits and runs no messages, so the restore has to finish without their
    // help.
    restoreElsewhere (0.75).wait();
    EXPECT_EQ (plugin.get (ParameterIndex::preampDrive), 0.75f);

    // The witness is a local and dies before the engine does, so it must be taken off the list. An
    // ASSERT further up would return without doing so.
    processor.engine.removeListener (&witness);
}

TEST_F (State, IsModifiedUnlessItEqualsTheStoredPreset)
{
    auto& presets = processor.bankStore->getUserPresetsManager();
    plugin.set (ParameterIndex::preampDrive, 0.7f);
    // An empty text means that the program was saved, and the next line relies on finding it.
    ASSERT_EQ (presets.saveProgram (processor.currentProgram, "Bank", "Mine"), "");
    processor.loadProgram (*presets.findProgram ("Bank", "Mine"));

    plugin.restore (plugin.save());
    EXPECT_FALSE (processor.currentProgram.isModified());

    // Now 0.8 stands against the preset's 0.7, and the restored program must count as modified.
    plugin.set (ParameterIndex::preampDrive, 0.8f);
    plugin.restore (plugin.save());
    EXPECT_TRUE (processor.currentProgram.isModified());
}

TEST_F (State, PlaysAndReportsTheTraceThatTheModelEntryChooses)
{
    const auto ownText = encodeCompressorTrace ({ .detectorSmoothing = 0.25f });
    const auto savedText = encodeCompressorTrace ({ .detectorSmoothing = 0.75f });
    const auto getPlayedText = [&]
    { return processor.engine.getMetadataValue (ProgramKeys::tracerCompressorDescription); };

    auto trace = processor.prototypeProgram;
    trace.setMetadataValue (ProgramKeys::tracerPresetType, ProgramValues::compressorPreset);
    trace.setMetadataValue (ProgramKeys::tracerCompressorDescription, savedText);
    trace.setExchangeId ("trace-1");
    ASSERT_EQ (processor.bankStore->getCompressorTracesManager().saveProgram (trace, "Bank", "Bus"), "");

    // The processor's program keeps this text, but the engine does not get it until the model
    // entry chooses it.
    processor.setProgramMetadata (ProgramKeys::tracerCompressorDescription, ownText);
    EXPECT_EQ (getPlayedText(), "");

    // The reference names the bank and the program under which the trace was saved above.
    processor.setProgramMetadata (ProgramKeys::compressorModel, "Ref|Bank|Bus");
    EXPECT_EQ (getPlayedText(), savedText);

    processor.setProgramMetadata (ProgramKeys::tracerPresetType, ProgramValues::signalChainPreset);
    // Sets the id on the program itself, past the processor. The list worked out afresh next has
    // "chain-1", while the processor's own list after it does not yet.
    processor.currentProgram.setExchangeId ("chain-1");
    EXPECT_EQ (findUsageEntities (processor.currentProgram, *processor.profilesManager, *processor.bankStore),
               (std::vector<UsageEntity> {
                   { "Default" }, { "chain-1", false, true, true }, { "trace-1", false, false, true } }));

    // The records of the blocks follow, also when the trace is given another exchange id later.
    EXPECT_EQ (processor.getUsageEntities(),
               (std::vector<UsageEntity> { { "Default" }, { "trace-1", false, false, true } }));
    processor.setProgramMetadata (ProgramKeys::compressorModel, "Ref|Bank|Bus");
    trace.setExchangeId ("trace-2");
    // The name is already taken in this bank, hence updateExisting.
    ASSERT_EQ (processor.bankStore->getCompressorTracesManager().saveProgram (trace, "Bank", "Bus",
                                                                              ProgramBankManager::updateExisting),
               "");
    pumpPendingMessages();
    EXPECT_EQ (processor.getUsageEntities(),
               (std::vector<UsageEntity> {
                   { "Default" }, { "chain-1", false, true, true }, { "trace-2", false, false, true } }));

    // The program's own text has outlasted the reference and is played again.
    processor.setProgramMetadata (ProgramKeys::compressorModel, ProgramValues::modelTracer);
    EXPECT_EQ (getPlayedText(), ownText);
}
