/*
 * Checks what loading a profile from an installed pack changes in a plug-in and what it leaves
 * alone. Each test gets a scratch home with one pack, whose profile sets parameters and metadata,
 * and a plug-in built on top of it. Some of the profile's values show in the program, others only
 * in the engine, so the tests ask both. They also follow these values through saving, restoring,
 * loading the default program and reloading.
 */
#include "korvex/presets/PresetFixtures.h"
#include "korvex/processor/program/UsageEntities.h"
#include "korvex/product/ProductFolders.h"
#include "korvex/product/keys/SessionKeys.h"
#include "support/PlayingProcessor.h"
#include "support/ScratchHome.h"

using namespace support;
using Halden::Json;

namespace
{
// The three escaped bytes are U+2019, the curly apostrophe, in UTF-8. The last test asks for the
// same profile with a plain one.
constexpr auto profileName = "Rock\xe2\x80\x99n Roll";
constexpr auto matchingText = "AIA7RwAAAD8AAAAA"; // 48000, 0.5, 0

/** A home folder with one installed pack. */
struct HomeWithPack : ScratchHome
{
    HomeWithPack()
    {
        // The values differ from those that the tests expect of an untouched plug-in, such as 0.1
        // against 0.5 for the input level, so it shows whether each was taken over.
        const Json profile { { "Name", profileName },
                             { "Parameters",
                               { { { "Input Level", 0.1 } },
                                 { { "Compressor Threshold", 0.25 } },
                                 { { "Reverb Mix", 0.125 } },
                                 { { "PreLimiter OutputLevel", 0.75 } } } },
                             { "Metadata",
                               { { "MatchingEq", matchingText },
                                 { "CompressorModel", "SSL" },
                                 { "ModulePositionCompressor", 0 },
                                 { "TraceNotes", "Loud" } } } };

        writeInstalledPack (Json::array ({ profile }));
    }
};

class Profiles : public testing::Test
{
protected:
    static void expectEngineValues (const PlayingProcessor& instance, const std::string& text, float level)
    {
        EXPECT_EQ (instance.processor.engine.getMetadataValue (ProgramKeys::matchingEq), text);
        EXPECT_EQ (instance.processor.engine.getParameterValue (Halden::EngineIndex::preLimiterOutputLevel), level);
    }

    // Declared before the plug-in, so the pack is on disk when the processor is built and the
    // folder outlives the processor.
    const HomeWithPack home;
    PlayingProcessor plugin;
    KorvexProfilerAudioProcessor& processor = plugin.processor;
};
} // namespace

TEST_F (Profiles, SetEverythingButTheLevelsAndAreRememberedAcrossARestore)
{
    ASSERT_EQ (processor.loadProfileByName ("Pack", profileName).message, "OK");

    EXPECT_EQ (plugin.get (ParameterIndex::compressorThreshold), 0.25f);
    EXPECT_EQ (plugin.get (ParameterIndex::inputLevel), 0.5f);
    EXPECT_EQ (processor.getProgramMetadata (ProgramKeys::traceNotes), "Loud");
    // The profile's matching EQ reaches the engine but not the program's own metadata, which stays
    // empty.
    EXPECT_EQ (processor.getProgramMetadata (ProgramKeys::matchingEq), "");
    expectEngineValues (plugin, matchingText, 0.75f);

    EXPECT_EQ (findUsageEntities (processor.currentProgram, *processor.profilesManager, *processor.bankStore),
               (std::vector<UsageEntity> { { std::string ("pack-7\x1f") + profileName, false, true } }));

    // A change made after loading. The restored instance must show 0.9 and not the profile's 0.25,
    // yet still get the two engine values that came from the profile.
    plugin.set (ParameterIndex::compressorThreshold, 0.9f);
    PlayingProcessor other;
    other.restore (plugin.save());
    EXPECT_EQ (other.get (ParameterIndex::compressorThreshold), 0.9f);
    expectEngineValues (other, matchingText, 0.75f);

    other.processor.loadDefaultProgram();
    expectEngineValues (other, "", 0.5f);

    // Now the text comes from the program itself. The level stays at 0.5, since no profile is
    // loaded to bring 0.75.
    other.processor.setProgramMetadata (ProgramKeys::matchingEq, matchingText);
    other.processor.setProgramMetadata (ProgramKeys::tracerPresetType, ProgramValues::signalChainPreset);
    other.processor.reloadCurrentProgram();
    expectEngineValues (other, matchingText, 0.5f);
}

TEST_F (Profiles, LeaveALockedModuleAlone)
{
    // Must come before loading, as the lock is to hold the profile's compressor values back.
    processor.setSessionMetadata (SessionKeys::lockControlsCompressor, true);
    ASSERT_TRUE (processor.loadProfileByName ("Pack", profileName));

    EXPECT_EQ (plugin.get (ParameterIndex::compressorThreshold), 1);
    EXPECT_EQ (processor.getProgramMetadata (ProgramKeys::compressorModel), "1176");
    // The profile asks for position 0. The highest position must still match the length of the
    // chain, so the locked module's place may not leave the others out of step.
    EXPECT_EQ (processor.getModulePosition (ModuleId::compressor), 3);
    EXPECT_EQ (processor.getHighestModulePosition(), (int) plugin.getChain().size());
    // The reverb is not locked, so its new value proves that the profile was loaded at all.
    EXPECT_EQ (plugin.get (ParameterIndex::reverbMix), 0.125f);
}

TEST_F (Profiles, AreFoundByNameOnly)
{
    // Compared only at the end, so it covers the two failed loads as well as the last call.
    const auto before = plugin.save();

    EXPECT_TRUE (processor.hasProfileInPack ("Pack", "Rock'n Roll"));
    EXPECT_FALSE (processor.hasProfileInPack ("pack", "Default"));
    EXPECT_EQ (processor.loadProfileByName ("Other", profileName).message, "Pack not found");
    EXPECT_EQ (processor.loadProfileByName ("Pack", "Other").message, "Preset not found in selected Pack");

    processor.loadProfileFromPack ("Pack", "Rock'n Roll", true);
    EXPECT_EQ (plugin.save(), before);
}
