/*
 * Gives a test a scratch home and a local HTTP server, and writes the server's address into the
 * file that overrides the service address. Tests then choose the replies for version and changelog
 * and count the version requests.
 */
#pragma once

#include "exchange-standin/http/HttpServer.h"
#include "korvex/product/ProductFolders.h"
#include "support/ScratchHome.h"

#include <nlohmann/json.hpp>

/** A clean home folder whose service address leads to an update server. */
struct UpdateServer
{
    UpdateServer()
    {
        /* Both members exist by now, so the home is in place and the server can name its address. */
        getServiceUrlFile().create();
        getServiceUrlFile().replaceWithText (http.getAddress());
    }

    void answerVersion (standin::Reply reply) { http.route ("GET", "/updates/version", std::move (reply)); }
    void publish (const std::string& version)
    {
        answerVersion ({ 200, nlohmann::json { { "version", version } }.dump() });
    }

    void publishChangelog (const std::string& summary, const std::string& content)
    {
        const nlohmann::json document { { "lastUpdateSummary", summary }, { "content", content } };
        http.route ("GET", "/updates/changelog", standin::Reply { 200, document.dump() });
    }

    size_t countChecks() const { return http.getRequests ("/updates/version").size(); }

    const support::ScratchHome home;
    standin::HttpServer http;
};
