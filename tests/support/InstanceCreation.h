#pragma once

#include "exchange-standin/service/ExchangeService.h"
#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/ProductFolders.h"
#include "support/MessageLoop.h"
#include "support/SqliteLocks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace support
{
/** What may hold up the making of a plug-in instance, and must not. */
struct CreationCase
{
    const char* situation;
    std::optional<SqliteLockHolder::Lock> heldByAnotherProcess;
    bool serviceStalls = false;
};

inline const CreationCase creationCases[] = {
    { "normal", {} },
    { "another process holds the database's lock bytes", SqliteLockHolder::Lock::lockBytes },
    { "another process holds the lock of opening", SqliteLockHolder::Lock::opening },
    { "the service never answers, and the stored login is missing", {}, true },
};

/** A home where an account is signed in and its login stored, with the stand-in service that it signed in to. Each
    case is arranged while a Situation lives. For test programs that have a home of their own. */
class SignedInHome
{
public:
    SignedInHome()
    {
        getServiceUrlFile().create();
        getServiceUrlFile().replaceWithText (service.getAddress());

        KorvexProfilerAudioProcessor processor;
        EXPECT_EQ (processor.lumenManager.getAccountTokenProvider().signIn ("mara_vale@example.com", "secret"), "");
        processor.lumenManager.autoLoginManager->refreshLoginIfNeeded (false);
        EXPECT_TRUE (getStoredLoginFile().existsAsFile());
    }

    static platform::Path getDatabasePath()
    {
        return platform::toPath (getDatabaseFile().getFullPathName().toStdString());
    }

    class Situation
    {
    public:
        Situation (SignedInHome& home, const CreationCase& creationCase) : server (home.service.getServer())
        {
            if (creationCase.heldByAnotherProcess)
                otherProcess.emplace (getDatabasePath(), *creationCase.heldByAnotherProcess);

            // As in a new process, which has no session yet.
            if (creationCase.serviceStalls)
            {
                LumenSession::getAccountSession().clear();
                LumenSession::getUserSession().clear();
                stalls = getStoredLoginFile().deleteFile();
                server.route ("", "/", standin::Reply::stalled());
            }
        }

        ~Situation()
        {
            if (stalls)
                server.removeLastRoute();
        }

        /** Whether the other process holds what it was to hold, and the service stalls if it was to. */
        bool isReady() const { return otherProcess ? otherProcess->isHolding() : true; }

    private:
        standin::HttpServer& server;
        std::optional<SqliteLockHolder> otherProcess;
        bool stalls = false;
    };

    standin::ExchangeService service;
};

/** How long a function takes, in milliseconds. */
inline double timeMs (const std::function<void()>& function)
{
    const auto start = std::chrono::steady_clock::now();
    function();
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}
} // namespace support
