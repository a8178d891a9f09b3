/*
 * Accepts connections on one thread and serves each on a thread of its own. acceptConnections
 * hands a socket to serve, which reads the request, has dispatch record it and find its reply, and
 * writes that. The mutex guards the routes and the recorded requests, which callers may change or
 * read while the server runs. The list of connections has no lock, as the accepting thread alone
 * uses it until it is joined.
 */
#include "exchange-standin/http/HttpServer.h"

#include "exchange-standin/http/HttpConnection.h"

#include <csignal>

namespace standin
{
HttpServer::HttpServer (int port)
{
#ifdef SIGPIPE
    // A client that hangs up in the middle of a reply must not end the process.
    std::signal (SIGPIPE, SIG_IGN);
#endif

    if (! listener.createListener (port, "127.0.0.1"))
        throw std::runtime_error ("Cannot listen on port " + std::to_string (port));

    // Started last, when the listener is open and can be waited on.
    acceptor = std::thread ([this] { acceptConnections(); });
}

HttpServer::~HttpServer()
{
    stopping = true;
    // The accepting thread must end before the list is cleared, since it adds to it. Clearing then
    // waits for every connection, because a future from std::async blocks in its destructor. The
    // stop flag cuts their socket waits short.
    acceptor.join();
    connections.clear();
}

std::string HttpServer::getAddress() const
{
    return "http://127.0.0.1:" + std::to_string (listener.getBoundPort());
}

void HttpServer::route (std::string verb, std::string path, Handler handler)
{
    const std::scoped_lock lock (mutex);
    routes.push_back ({ std::move (verb), std::move (path), std::move (handler) });
}

void HttpServer::route (std::string verb, std::string path, Reply fixedReply)
{
    route (std::move (verb), std::move (path), [reply = std::move (fixedReply)] (const Request&) { return reply; });
}

void HttpServer::removeLastRoute()
{
    const std::scoped_lock lock (mutex);
    routes.pop_back();
}

std::vector<Request> HttpServer::getRequests (const std::string& pathPrefix) const
{
    const std::scoped_lock lock (mutex);
    std::vector<Request> matches;

    for (const auto& request : requests)
        if (request.target.starts_with (pathPrefix))
            matches.push_back (request);

    return matches;
}

void HttpServer::clearRequests()
{
    const std::scoped_lock lock (mutex);
    requests.clear();
}

void HttpServer::acceptConnections()
{
    const auto hasEnded = [] (const std::future<void>& connection)
    { return connection.wait_for (std::chrono::seconds (0)) == std::future_status::ready; };

    while (! stopping)
    {
        connections.remove_if (hasEnded);

        if (listener.waitUntilReady (true, HttpConnection::pollMs) != 1)
            continue;

        // The future has to be kept: dropped here, it would hold up the loop until the connection
        // ended.
        if (std::shared_ptr<juce::StreamingSocket> socket { listener.waitForNextConnection() })
            connections.push_back (std::async (std::launch::async, [this, socket] { serve (*socket); }));
    }
}

void HttpServer::serve (juce::StreamingSocket& socket)
{
    HttpConnection connection (socket, stopping);

    // dispatch has released the mutex by the time the reply is written, so a stalled reply does
    // not hold up other connections.
    if (const auto request = connection.readRequest())
        connection.writeReply (dispatch (*request));

    socket.close();
}

Reply HttpServer::dispatch (const Request& request)
{
    // Held while the handler runs, so a handler must not call the server's own locking methods,
    // such as route or getRequests: the mutex is not recursive.
    const std::scoped_lock lock (mutex);
    requests.push_back (request);
    const auto path = request.getPath();

    for (auto route = routes.rbegin(); route != routes.rend(); ++route)
    {
        const auto pathMatches = route->path.ends_with ('/') ? path.starts_with (route->path) : path == route->path;

        // A route for another verb does not end the search, so an earlier one for the same path
        // can still answer.
        if (! pathMatches || ! (route->verb.empty() || route->verb == request.verb))
            continue;

        try
        {
            return route->handler (request);
        }
        catch (const std::exception&)
        {
            return { 422, R"({"detail":"Malformed request"})" };
        }
    }

    return { 404, R"({"detail":"Not found"})" };
}
} // namespace standin
