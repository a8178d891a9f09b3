#include "korvex/presets/PresetFixtures.h"
#include "korvex/presets/packs/KorvexProfilesManager.h"
#include "korvex/product/ProductFolders.h"
#include "lumen/ExchangeFixture.h"
#include "lumen/LumenMessages.h"

namespace
{
/** Remembers the profile that it was asked to load. */
struct ProfileLoader final : juce::AudioProcessorGraph, LumenPluginInterface::PluginProcessorInterface
{
    bool hasProfileInPack (const std::string&, const std::string&) override { return true; }
    void loadProfileFromPack (const std::string& pack, const std::string& name, bool) override
    {
        loaded = { pack, name };
    }

    std::pair<std::string, std::string> loaded;
};

/** Hears an announcement after every listener that was added later, which JUCE tells first. */
struct AnnouncementWatch final : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override
    {
        // An empty std::function throws when called, so the watch checks that a callback is set.
        if (message == LumenMessages::notificationsUpdated && onAnnouncement)
            onAnnouncement();
    }

    std::function<void()> onAnnouncement;
};

using AnnouncedPacks = exchange_test::ExchangeFixture;
} // namespace

TEST_F (AnnouncedPacks, APackThatTheExchangeAnnouncesIsInstalledAndLoadsItsProfile)
{
    const auto programs = Halden::Json::array ({ makeProgramDocument ("Warm", 0.25) });
    standin::CatalogueContent content;
    content.makePackBank = [&] (const standin::Pack& pack)
    { return makeBankDocument (pack.name, "Korvex - Tracer", programs).dump(); };

    standin::ExchangeService serviceWithPack (content);
    endpoints = { "korvex",         serviceWithPack.getAddress(),
                  "Quillon Korvex", "3.1.2 2025.12",
                  "3.3.0",          pathOf (".lm"),
                  pathOf (".dblm"), pathOf ("img_cache") };
    restart();
    startAs (exchange_test::mara);

    // Declared before the manager, so the manager starts with no packs and is destroyed before its
    // folders are.
    const support::ScratchHome emptyHome;
    KorvexProfilesManager profiles;

    // The announcement's callback only writes the pack's file; a message after it loads the pack.
    std::optional<int> numPacksAfterCallback;
    AnnouncementWatch watch;
    watch.onAnnouncement = [&]
    {
        // Records the count once, at the first announcement that finds a file on disk. If none
        // does, the optional stays empty and the comparison with 0 fails.
        if (getUserContentFolder().getNumberOfChildFiles (juce::File::findFiles) > 0 && ! numPacksAfterCallback)
            numPacksAfterCallback = profiles.getNumPacks();
    };
    // Must come before attachLoginContext(): the watch has to run after the manager's own listener
    // to see the file it wrote.
    manager->autoLoginManager->addActionListener (&watch);
    profiles.attachLoginContext (manager->autoLoginManager);

    ASSERT_TRUE (support::pumpUntil ([&] { return profiles.getNumPacks() == 1; }));
    // The watch is a local object while the login manager belongs to the fixture, so it is
    // unregistered before it goes out of scope.
    manager->autoLoginManager->removeActionListener (&watch);
    EXPECT_EQ (numPacksAfterCallback, 0);
    const auto& pack = profiles.getPack (0);
    ASSERT_TRUE (support::pumpUntil ([&] { return pack.getInstallStatus() != PackInstallStatus::installing; }));
    ASSERT_EQ (pack.getInstallStatus(), PackInstallStatus::installed);

    ProfileLoader processor;
    pack.getPresets().at (0)->loadIntoProcessor (processor);
    EXPECT_EQ (processor.loaded, std::pair (pack.getName(), std::string ("Warm")));
}
