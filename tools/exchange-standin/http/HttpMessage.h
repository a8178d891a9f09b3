#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace standin
{
struct FormPart
{
    std::string name;
    std::string fileName; // empty for a text field
    std::string content;
};

struct Request
{
    std::string verb;
    std::string target;                         // path and query as they were sent
    std::map<std::string, std::string> headers; // by lower-case name
    std::string body;

    /** The target without its query, still escaped. */
    std::string getPath() const;

    /** These give an empty text for a name that is missing. */
    std::string getHeader (const std::string& lowerCaseName) const;
    std::string getParameter (const std::string& name) const;
    std::string getFormValue (const std::string& name) const;

    /** The parts of a multipart body in their order; none for any other body. */
    std::vector<FormPart> getFormParts() const;
};

struct Reply
{
    enum class Delivery
    {
        whole,
        stall,   // nothing is sent, and the connection stays open
        cutShort // the connection closes after half of the announced body
    };

    int status = 200;
    std::string body {};
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers {}; // one with no name is a whole line as it stands
    Delivery delivery = Delivery::whole;

    // A service may send its headers in any order: this many of the reply's own go before Content-Type,
    // Content-Length and Connection, the rest after them.
    size_t headersBeforeFraming = 0;

    // Under Wine, whose web requests cannot be cancelled, a stall gives up after this long and closes the connection,
    // or its client would wait for ever. Elsewhere it lasts until the client hangs up.
    int stallUnderWineMs = 3000;

    static Reply file (std::string content) { return { 200, std::move (content), "application/octet-stream" }; }
    static Reply stalled (int underWineMs = 3000)
    {
        return { .delivery = Delivery::stall, .stallUnderWineMs = underWineMs };
    }
};

/** Resolves the percent escapes of a path segment or query value. */
std::string unescape (const std::string& text);
} // namespace standin
