#pragma once

#include "exchange-standin/service/ExchangeService.h"
#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/ProductFolders.h"
#include "support/MessageLoop.h"
#include "support/SqliteLocks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <limits>
#include <optional>
#include <vector>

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

/** How long the making of an instance and its end took, in milliseconds. */
struct CreationTimes
{
    double madeMs = std::numeric_limits<double>::infinity();
    double goneMs = std::numeric_limits<double>::infinity();
};

/** Makes and ends an instance in every case, the cases taking turns over a few rounds, and gives each case's quickest
    times in the order of creationCases. A busy machine holds up some of the makings by more than a case may take
    beyond the normal one, but hardly all of them, while a wait in the code holds up each. */
inline std::vector<CreationTimes> timeQuickestOfRounds (SignedInHome& home, const char* name,
                                                        const std::function<CreationTimes()>& makeAndEnd)
{
    constexpr int numRounds = 3;
    std::vector<CreationTimes> quickest (std::size (creationCases));

    for (int round = 0; round < numRounds; ++round)
    {
        for (std::size_t index = 0; index < quickest.size(); ++index)
        {
            const auto& creationCase = creationCases[index];
            const SignedInHome::Situation situation (home, creationCase);
            EXPECT_TRUE (situation.isReady()) << creationCase.situation;

            const auto times = makeAndEnd();
            std::cout << name << ", " << creationCase.situation << ": made in " << times.madeMs << " ms, gone in "
                      << times.goneMs << " ms" << std::endl;

            quickest[index].madeMs = std::min (quickest[index].madeMs, times.madeMs);
            quickest[index].goneMs = std::min (quickest[index].goneMs, times.goneMs);
        }
    }

    return quickest;
}

/** Fails where a case took longer than the normal one, the first, by as much as its allowance or more. */
inline void expectNoCaseWaits (const std::vector<CreationTimes>& quickest, const CreationTimes& allowanceMs)
{
    for (std::size_t index = 1; index < quickest.size(); ++index)
    {
        SCOPED_TRACE (creationCases[index].situation);
        EXPECT_LT (quickest[index].madeMs, quickest[0].madeMs + allowanceMs.madeMs) << "the making waited";
#ifdef _WIN32
        // Under Wine an instance that goes while a request to the service hangs still waits some three seconds for
        // the request to end.
        if (creationCases[index].serviceStalls)
            continue;
#endif
        EXPECT_LT (quickest[index].goneMs, quickest[0].goneMs + allowanceMs.goneMs) << "the end waited";
    }
}
} // namespace support
