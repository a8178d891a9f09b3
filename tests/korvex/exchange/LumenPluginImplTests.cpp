#include "korvex/exchange/LumenPluginImpl.h"

#include "exchange-standin/product/ProductContent.h"
#include "korvex/exchange/KorvexProcessorInterface.h"
#include "korvex/presets/packs/KorvexProfilesManager.h"
#include "korvex/product/ProductFolders.h"
#include "korvex/product/PrototypeProgram.h"
#include "lumen/ExchangeFixture.h"
#include "ml_lib/runtime/ModelFile.h"

using Halden::Program;

namespace
{
// The shared pointer gives the one store that the process shares while anyone holds it, which is
// how the plugin can find the traces that save() puts there.
struct Traces : testing::Test
{
    Traces() { exchange_test::clearSessions(); }

    /** Saves a program into the bank "Bank", and gives a copy of what was stored. */
    std::shared_ptr<Program> save (ProgramType type, const std::string& name,
                                   const std::map<std::string, std::string>& entries = {},
                                   const std::string& author = "")
    {
        // Indexed by the numeric value of ProgramType, so the order here must follow that enum.
        constexpr std::array presetTypes { "UserPreset", "SignalChainPreset", "CompressorPreset", "ModelPreset" };

        auto program = getPrototypeProgram();
        program.setUserId (author);
        program.setMetadataValue ("TracerPresetType", presetTypes[static_cast<size_t> (type)]);

        // Entries go in after the author and the type, so a test's own entry wins if it uses the
        // same key.
        for (const auto& [key, value] : entries)
            program.setMetadataValue (key, value);

        // Overwriting lets a test save one name repeatedly, as the loop over "Chain" does. The
        // result is then looked up in the bank, so the caller gets what was stored and not the
        // program built above.
        EXPECT_EQ (store->getManager (type).saveProgram (program, "Bank", name, { .overwrite = true }), "");
        return std::make_shared<Program> (*store->getManager (type).findProgram ("Bank", name));
    }

    const support::ScratchHome home;
    const juce::SharedResourcePointer<ProgramBankManagerStore> store;
    LumenPluginImpl plugin;
};

// Stands in for the processor and keeps only the last bank and name it was asked to show, joined
// as "bank/name".
struct RecordingProcessor : KorvexProcessorInterface
{
    bool hasProfileInPack (const std::string&, const std::string&) override { return false; }
    void loadProfileFromPack (const std::string&, const std::string&, bool) override {}
    void showSavedProgram (ProgramBankManager&, const std::string& bank, const std::string& name) override
    {
        shown = bank + "/" + name;
    }

    std::string shown;
};

/** The product as it runs for a user who has pointed it at the stand-in and signed in. */
struct Online : testing::Test
{
    // The order matters: the service is already running as a member, its address is written to the
    // file next, and only then is the manager built and signed in. That is why the manager is a
    // pointer filled in here. It is also destroyed first, while the service still exists.
    Online()
    {
        getServiceUrlFile().create();
        getServiceUrlFile().replaceWithText (service.getAddress() + "\n");

        manager = std::make_unique<LumenManager> (std::make_unique<LumenPluginImpl>());
        EXPECT_EQ (manager->getAccountTokenProvider().signIn (exchange_test::tom, "secret"), "");
    }

    const support::ScratchHome home;
    standin::ExchangeService service { standin::makeProductContent() };
    std::unique_ptr<LumenManager> manager;
};
} // namespace

TEST_F (Traces, EachTypeHasItsEntityTypeMetadataAndDescription)
{
    // Each case gives the type, its entity type, the metadata keys in their exact order, and the
    // description. Only the preamp and the compressor are set below, so "Misc" and "Default" are
    // what a chain shows for entries left unset. Notes are among the keys but not in the
    // description.
    const std::tuple<ProgramType, const char*, const char*, const char*> cases[] = {
        { ProgramType::userPreset, "", "", "" },
        { ProgramType::userTrace, "full_signal_chain",
          "TracePreamp TraceCompressor TraceMasterEq TraceEffect TraceNotes TraceCategory",
          "Category: Misc\nColor: Valve\nDynamics: Opto\nMaster EQ: Default\nEffects: Default" },
        { ProgramType::compressorTrace, "compressor", "TraceCompressor TraceNotes", "Compression: Opto\n" },
        { ProgramType::tracerModel, "entity_type_9", "TracePreamp TraceNotes", "Model: Valve\n" },
    };

    for (const auto& [type, entityType, keys, description] : cases)
    {
        const auto program = save (type, "Same name", { { "TracePreamp", "Valve" }, { "TraceCompressor", "Opto" } });
        const auto metadata = plugin.createEntityMetadata (program.get());
        juce::StringArray names;

        for (const auto& property : metadata.getDynamicObject()->getProperties())
            names.add (property.name.toString());

        EXPECT_EQ (plugin.getEntityType (program.get()), entityType);
        EXPECT_EQ (names.joinIntoString (" "), keys);
        EXPECT_EQ (plugin.describeEntityMetadata (metadata, entityType), description);
        // A user preset has no entity type, and it can be neither serialised nor uploaded; the
        // three trace types can be both.
        EXPECT_EQ (plugin.serialiseProgram (program.get()).has_value(), type != ProgramType::userPreset);
        EXPECT_EQ (plugin.checkUpload (program.get(), "me").wasOk(), type != ProgramType::userPreset);
    }

    EXPECT_EQ (plugin.describeEntityMetadata ({}, "folder_type"), "Na\n");
}

TEST_F (Traces, AChainIsRefusedWhenATraceThatItRefersToIsMissingOrAThirdUsers)
{
    // The empty author stands for a trace that names no maker; it is saved as "By .".
    for (const std::string author : { "", "author", "uploader", "stranger" })
    {
        save (ProgramType::compressorTrace, "By " + author + ".", {}, author);
        save (ProgramType::tracerModel, "By " + author + ".", {}, author);
    }

    // A reference reads "Ref|bank|name". The chain is by "author" and sent by "uploader", so
    // traces by either of them, or by nobody, pass and one by "stranger" does not. A further bar
    // after the name makes the reference malformed, which gives the general serialisation error
    // instead of a missing trace.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        { "CompressorModel", "Ref|Bank|By .", "" },
        { "CompressorModel", "Ref|Bank|By author.", "" },
        { "SaturationModel", "Ref|Bank|By uploader.", "" },
        { "CompressorModel", "Ref|Bank|By .|", "Cannot upload file - error during serialization." },
        { "Compressor2Model", "Ref|Bank|Gone",
          "Cannot upload Trace - it contains a Tracer Compressor which cannot be found." },
        { "SaturationModel", "Ref|Bank|By stranger.",
          "Cannot upload Trace - it contains a Tracer Individual Model originally made by another user." },
    };

    for (const auto& [key, reference, error] : cases)
    {
        const auto chain = save (ProgramType::userTrace, "Chain", { { key, reference } }, "author");
        EXPECT_EQ (plugin.checkUpload (chain.get(), "uploader").getErrorMessage(), error) << reference;
        // The question depends on the chain still holding references, not on whether they can be
        // resolved, so refused chains have one too.
        EXPECT_TRUE (plugin.getUploadQuestion (chain.get()).has_value());
    }
}

TEST_F (Traces, MergingMakesAChainSelfContainedOrLeavesItAlone)
{
    save (ProgramType::compressorTrace, "First", { { "TracerCompressorDescription", "Raw|1" } });
    save (ProgramType::compressorTrace, "Second", { { "TracerCompressorDescription", "Raw|2" } });

    // "Model" is not saved yet, so one of the three references cannot be resolved at first.
    const auto chain = save (ProgramType::userTrace, "Chain",
                             { { "CompressorModel", "Ref|Bank|First" },
                               { "Compressor2Model", "Ref|Bank|Second" },
                               { "SaturationModel", "Ref|Bank|Model" } });
    // Both values are exact in binary (1/8 and 3/8), so they can be compared for equality after
    // the round trip.
    chain->setParameterValue (137, 0.125f);
    chain->setParameterValue (187, 0.375f);

    // One missing trace stops the whole merge: the first compressor could be resolved, yet its
    // reference must still be there afterwards.
    EXPECT_EQ (plugin.prepareForUpload (chain), nullptr);
    EXPECT_EQ (chain->getMetadataText ("CompressorModel"), "Ref|Bank|First");

    save (ProgramType::tracerModel, "Model", { { "TracerSaturationDescription", "{}" } });
    // Success returns the same pointer: the chain is merged in place, not copied.
    ASSERT_EQ (plugin.prepareForUpload (chain), chain);

    const auto parsed = plugin.parseProgram (plugin.serialiseProgram (chain.get()).value(), "full_signal_chain");
    const auto& received = dynamic_cast<const Program&> (*parsed);

    EXPECT_FALSE (plugin.getUploadQuestion (chain.get()).has_value());
    // The reference gives way to "Tracer", and the trace's description moves to the key of the
    // slot that used it: "Second" stored "Raw|2" under the first compressor's key, and it arrives
    // under the second's.
    EXPECT_EQ (received.getMetadataText ("Compressor2Model"), "Tracer");
    EXPECT_EQ (received.getMetadataText ("TracerCompressorDescription"), "Raw|1");
    EXPECT_EQ (received.getMetadataText ("TracerCompressor2Description"), "Raw|2");
    EXPECT_EQ (received.getMetadataText ("TracerSaturationDescription"), "{}");
    // The values set at 137 and 187 are read back six places lower, at 131 and 181.
    EXPECT_EQ (received.getParameterValue (131), 0.125f);
    EXPECT_EQ (received.getParameterValue (181), 0.375f);
}

TEST_F (Traces, ADownloadIsSavedOnceAndItsNameCannotLeaveTheBank)
{
    const auto program = save (ProgramType::compressorTrace, "Source");
    RecordingProcessor processor;

    EXPECT_TRUE (plugin.checkImport ("New", "Glue", "compressor").wasOk());
    EXPECT_TRUE (plugin.importProgram (program.get(), "New", "Glue", "compressor", &processor).wasOk());
    EXPECT_EQ (processor.shown, "New/Glue");
    // Only a compressor was imported into "New", yet the bank is also offered for the other entity
    // type.
    EXPECT_TRUE (plugin.getFolderNames ("entity_type_9").contains ("New"));
    EXPECT_TRUE (
        plugin.checkImport ("New", "Glue", "compressor").getErrorMessage().startsWith ("A trace named 'Glue'"));

    // Path parts are refused in the program's name and in the bank's name alike. These calls also
    // show that an import may be given no processor.
    EXPECT_TRUE (plugin.importProgram (program.get(), "New", "../../Escaped", "compressor", nullptr).failed());
    EXPECT_TRUE (plugin.importProgram (program.get(), "..", "Escaped", "compressor", nullptr).failed());
    EXPECT_EQ (plugin.importProgram (program.get(), "New", "Other", "folder_type", nullptr).getErrorMessage(),
               "Invalid entity type");
    // The 11 is the length of the text in bytes. Unreadable data gives null, not an exception.
    EXPECT_EQ (plugin.parseProgram ({ "not a trace", 11 }, "compressor"), nullptr);
}

TEST_F (Online, AFolderOfTheCatalogueDownloadsIntoTheUsersBanks)
{
    LumenPageResponse found;
    ASSERT_EQ (manager->client.searchPresets ({ .pageSize = 1, .entityType = "folder_type" }, found, false), "");
    const auto folder = found.page.items[0];

    LumenDownloadResponse download;
    // Asking for the folder's id alone gives one address for each of its four children, in the
    // children's order; the loop below pairs them by index.
    ASSERT_EQ (manager->client.requestPresetDownloads ({ folder.id }, download), "");
    ASSERT_EQ (download.urls.size(), 4);

    for (int index = 0; const auto& child : folder.children)
    {
        const auto bytes = LumenClient::HttpRequest::get (download.urls[index++]).send().body;
        const auto program = manager->pluginInterface->parseProgram ({ bytes.data(), bytes.size() }, child.entityType);
        ASSERT_NE (program, nullptr);

        const auto result =
            manager->pluginInterface->importProgram (program.get(), folder.name, child.name, child.entityType, nullptr);
        EXPECT_EQ (result.getErrorMessage(), "");
    }

    // A store built anew, not the shared one, has to load the banks itself, so finding the model
    // shows that the import reached the disk.
    ProgramBankManagerStore reloaded;
    const auto* model = reloaded.getTracerModelsManager().findProgram (folder.name, "Session Guitar");
    ASSERT_NE (model, nullptr);
    // The parsing is inside the check as well, so text that is not valid JSON fails here just like
    // an unusable model.
    EXPECT_NO_THROW (readWaveNetModel (nlohmann::json::parse (model->getMetadataText ("TracerSaturationDescription"))));
}

TEST_F (Online, AnAnnouncedPackInstalls)
{
    KorvexProfilesManager profiles;
    profiles.attachLoginContext (manager->autoLoginManager);

    ASSERT_TRUE (support::pumpUntil (
        [&]
        {
            // Tried repeatedly until the installation has finished. hasPack comes first so that
            // getPack (0) is not reached while the list is still empty.
            return profiles.hasPack ("Mara Vale Essentials")
                   && profiles.getPack (0).getInstallStatus() == PackInstallStatus::installed;
        }));
    EXPECT_EQ (profiles.getPackBank (0).indexOfProgram ("Room Drums"), 1);
    EXPECT_TRUE (profiles.getPack (0).getImage().isValid());
}
