#pragma once

#include "exchange-standin/http/HttpMessage.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <future>
#include <list>
#include <mutex>
#include <thread>

namespace standin
{
/** A small HTTP/1.1 server on the loopback interface, one thread and one request to a connection.

    Handlers run one at a time. A route that is added later hides an earlier one, so a test makes a
    route fail, stall or lie by adding it again. Unknown paths are answered with 404.
*/
class HttpServer
{
public:
    using Handler = std::function<Reply (const Request&)>;

    /** Port 0 takes any free one. Throws std::runtime_error when the port cannot be opened. */
    explicit HttpServer (int port = 0);
    ~HttpServer();

    /** "http://127.0.0.1:" and the port. */
    std::string getAddress() const;

    /** A path that ends in "/" stands for everything below it, and an empty verb for every verb. */
    void route (std::string verb, std::string path, Handler handler);
    void route (std::string verb, std::string path, Reply fixedReply);

    /** Takes back the route that was added last. */
    void removeLastRoute();

    /** The requests so far, in order of arrival, whose path begins with the given text. */
    std::vector<Request> getRequests (const std::string& pathPrefix = {}) const;
    void clearRequests();

private:
    struct Route
    {
        std::string verb, path;
        Handler handler;
    };

    void acceptConnections();
    void serve (juce::StreamingSocket& socket);
    Reply dispatch (const Request& request);

    juce::StreamingSocket listener;
    std::atomic<bool> stopping { false };

    mutable std::mutex mutex;
    std::vector<Route> routes;
    std::vector<Request> requests;

    std::list<std::future<void>> connections;
    std::thread acceptor;
};
} // namespace standin
