/*
 * Runs the exchange client against a local service, with its files in a scratch folder and its
 * time under the control of the test. A test signs in through the provider, which keeps the
 * account in the home folder, and then restarts, which builds a new manager from those files. The
 * sessions and the clock are shared by the whole process, so the fixture resets them before and
 * after each test. Waiting is done by pumping the message loop, so these calls belong on the
 * message thread.
 */
#pragma once

#include "exchange-standin/service/ExchangeService.h"
#include "lumen/LumenManager.h"
#include "lumen/account/ServiceAccountProvider.h"
#include "lumen/support/LumenClock.h"
#include "support/MessageLoop.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>

namespace exchange_test
{
using standin::Json;
using standin::Reply;

constexpr std::int64_t startTimeMs = 1'800'000'000'000;
constexpr auto mara = "mara_vale@example.com";
constexpr auto tom = "tom_okafor@example.com";

inline Reply jsonReply (const Json& body, int status = 200)
{
    return { status, body.dump() };
}

inline juce::String makeToken (const Json& claims)
{
    const auto payload = juce::Base64::toBase64 (juce::String (claims.dump()));
    // Tokens use the URL alphabet of Base64 without padding, while JUCE writes the standard one.
    // Just the middle part carries data.
    return "head." + payload.replaceCharacters ("+/", "-_").removeCharacters ("=") + ".signature";
}

// Both sessions are reached through static functions, so whatever is left in them would pass from
// one test to the next.
inline void clearSessions()
{
    LumenSession::getAccountSession().clear();
    LumenSession::getUserSession().clear();
}

/** A plug-in without programs. */
struct BarePlugin : LumenPluginInterface
{
    LumenEndpoints getProductInfo() override { return endpoints; }
    std::shared_ptr<AccountTokenProvider> getAccountTokenProvider() override { return provider; }

    std::string getEntityType (ProgramInterface*) override { return {}; }
    std::string getProgramName (ProgramInterface*) override { return {}; }
    juce::var createEntityMetadata (ProgramInterface*) override { return {}; }
    std::optional<juce::MemoryBlock> serialiseProgram (ProgramInterface*) override { return {}; }
    std::shared_ptr<ProgramInterface> parseProgram (const juce::MemoryBlock&, const std::string&) override
    {
        return {};
    }
    juce::StringArray getFolderNames (const std::string&) override { return {}; }
    std::string describeEntityMetadata (const juce::var&, const std::string&) override { return {}; }

    juce::Result checkImport (const std::string&, const std::string&, const std::string&) override
    {
        // Reports success although nothing is imported, so a test can't take this result as proof
        // of an import.
        return juce::Result::ok();
    }

    juce::Result importProgram (ProgramInterface*, const std::string&, const std::string&, const std::string&,
                                PluginProcessorInterface*) override
    {
        return juce::Result::ok();
    }

    // Both must be set before the manager takes the plug-in over, as makeManager does.
    LumenEndpoints endpoints;
    std::shared_ptr<AccountTokenProvider> provider;
};

/** Collects the action messages of a broadcaster that outlives it. */
struct MessageLog : juce::ActionListener
{
    explicit MessageLog (juce::ActionBroadcaster& source) : broadcaster (source)
    {
        broadcaster.addActionListener (this);
    }
    ~MessageLog() override { broadcaster.removeActionListener (this); }

    void actionListenerCallback (const juce::String& message) override { messages.add (message); }

    /** Waits for a message, and forgets all so far. */
    bool receive (const juce::String& message)
    {
        // JUCE delivers action messages through the message loop, so without pumping nothing would
        // arrive. A message that came before this call counts too.
        const auto arrived = support::pumpUntil ([&] { return messages.contains (message); });
        // Also drops messages that weren't asked for. Of two that arrive together, the second
        // can't be waited for afterwards.
        messages.clear();
        return arrived;
    }

    juce::ActionBroadcaster& broadcaster;
    juce::StringArray messages;
};

/** The stand-in service, an empty home folder, and a clock that moves only when told. */
struct ExchangeFixture : testing::Test
{
    ExchangeFixture()
    {
        // The time is fixed before anything that might read it is created.
        LumenClock::setFixedTime (startTimeMs);
        clearSessions();
        moveToHome ("first");
    }

    ~ExchangeFixture() override
    {
        // The manager goes first, while the sessions and the clock it may use are still in the
        // state the test gave them.
        manager.reset();
        clearSessions();
        LumenClock::setFixedTime (std::nullopt);
    }

    static void advance (std::int64_t milliseconds)
    {
        // Starts from the fixed time, so several advances add up.
        LumenClock::setFixedTime (LumenClock::getWallTimeMs() + milliseconds);
    }

    juce::String pathOf (const char* name) const { return platform::toUtf8 (home / name); }

    // Changes just the fixture's own endpoints and provider. A manager that already exists keeps
    // the copies it was given until the next restart.
    void moveToHome (const char* name)
    {
        home = scratch / name / "Korvex";
        endpoints = { "korvex", service.getAddress(), "Quillon Korvex", "3.1.2 2025.12",
                      "3.3.0",  pathOf (".lm"),       pathOf (".dblm"), pathOf ("img_cache") };
        provider = std::make_shared<ServiceAccountProvider> (endpoints, pathOf (".account"));
    }

    // An empty text means success. A failed ASSERT leaves this function but not the test that
    // called it.
    void signIn (const char* identity) { ASSERT_EQ (provider->signIn (identity, "secret"), ""); }

    std::unique_ptr<LumenManager> makeManager() const
    {
        auto plugin = std::make_unique<BarePlugin>();
        plugin->endpoints = endpoints;
        plugin->provider = provider;
        return std::make_unique<LumenManager> (std::move (plugin));
    }

    /** Loads the plug-in as a new process would, with nothing but the files of the home folder. */
    AutoLoginManager& restart()
    {
        // The old manager must be gone before the sessions are cleared, or it could still work
        // with them. The new provider has nothing but the account file to go by.
        manager.reset();
        clearSessions();
        provider = std::make_shared<ServiceAccountProvider> (endpoints, pathOf (".account"));
        // Cleared right before the start, so that countRequests covers what this start sends and
        // no earlier sign-in.
        server.clearRequests();
        manager = makeManager();
        EXPECT_TRUE (support::pumpUntil ([this] { return manager->autoLoginManager->hasRefreshedAtStart(); }));
        // The reference is good until the manager is next reset or replaced.
        return *manager->autoLoginManager;
    }

    AutoLoginManager& startAs (const char* identity)
    {
        manager.reset();
        // Signs in through the old provider, which restart then replaces, so the account has to
        // come back from its file.
        signIn (identity);
        return restart();
    }

    size_t countRequests (const char* path) const { return server.getRequests (path).size(); }

    bool waitForRequests (const char* path, size_t count) const
    {
        // Returns as soon as the count is reached, which doesn't rule out further requests.
        return support::pumpUntil ([&] { return countRequests (path) >= count; });
    }

    // The order matters: server refers into service, and manager comes last so that it is
    // destroyed before the things it works with.
    const support::ScratchFolder scratch;
    platform::Path home;
    standin::ExchangeService service;
    standin::HttpServer& server = service.getServer();
    LumenEndpoints endpoints;
    std::shared_ptr<AccountTokenProvider> provider;
    std::unique_ptr<LumenManager> manager;
};
} // namespace exchange_test
