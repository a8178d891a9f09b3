/*
 * Sends an HTTP request, with its redirects, and collects the reply in memory or in a file. send
 * and downloadTo differ in the destination stream and byte limit that they give to exchange, which
 * checks each address, runs one exchangeOnce per hop and builds the next request with redirected.
 * Refusals and failures are not thrown but show as completed being false. For a download, the
 * target is replaced only after the whole body has been written to a temporary file beside it.
 */
#include "halden/juce_ext/net/HttpRequest.h"

#include "halden/juce_ext/net/JsonVar.h"
#include "halden/juce_ext/net/WebAddress.h"
#include "platform/Path.h"

#include <algorithm>

namespace Halden::juce_ext
{
namespace
{
constexpr int chunkBytes = 1 << 16;

/** A header field's name and value as HTTP reads them: the name in any case, blanks around the value dropped. */
std::pair<juce::String, juce::String> splitField (const juce::String& line)
{
    // The first colon parts the line, so "Host: name:80" gives "Host" and "name:80".
    constexpr auto blanks = " \t";
    return {
        line.upToFirstOccurrenceOf (":", false, false).trimCharactersAtEnd (blanks),
        line.fromFirstOccurrenceOf (":", false, false).trimCharactersAtStart (blanks).trimCharactersAtEnd (blanks)
    };
}

bool isCredential (const juce::String& line)
{
    const auto name = splitField (line).first;
    return name.equalsIgnoreCase ("authorization") || name.equalsIgnoreCase ("proxy-authorization")
           || name.equalsIgnoreCase ("cookie");
}

bool carriesCredentials (const juce::String& headers)
{
    const auto lines = juce::StringArray::fromLines (headers);
    return std::any_of (lines.begin(), lines.end(), isCredential);
}

juce::String withoutCredentials (const juce::String& headers)
{
    auto lines = juce::StringArray::fromLines (headers);
    lines.strings.removeIf (isCredential);
    return lines.joinIntoString ("\r\n");
}

/** JUCE parts a reply's header lines at ": ", so that a line without the blank comes back as a name alone. */
juce::StringPairArray readFields (const juce::StringPairArray& parsedByJuce)
{
    juce::StringPairArray fields; // names compare ignoring case

    for (int index = 0; index < parsedByJuce.size(); ++index)
    {
        const auto& name = parsedByJuce.getAllKeys()[index];
        const auto& value = parsedByJuce.getAllValues()[index];
        // "Server:x" arrives as a name with an empty value and is split as it stands; a pair that
        // JUCE did part is joined again, so that both go through the same trimming.
        const auto [field, text] = splitField (value.isEmpty() && name.containsChar (':') ? name : name + ": " + value);
        // Fields that meet under one name become a list: "a" and then "b" give "a,b".
        const auto earlier = fields[field];
        fields.set (field, earlier.isEmpty() ? text : earlier + "," + text);
    }

    return fields;
}

bool mayBeSent (const HttpRequest& request, bool carriesSecrets)
{
    const auto address = request.url.toString (false);
    return carriesSecrets ? isSecureWebAddress (address) : isWebAddress (address);
}

bool isRedirect (int statusCode)
{
    // Other 3xx codes, such as 304, go back to the caller as ordinary replies.
    return statusCode == 301 || statusCode == 302 || statusCode == 303 || statusCode == 307 || statusCode == 308;
}

/** The address that a Location header names, read against the address that gave it. */
juce::String resolveLocation (const juce::String& from, const juce::String& location)
{
    const auto scheme = from.upToFirstOccurrenceOf ("://", true, false);
    const auto origin = scheme + from.fromFirstOccurrenceOf ("://", false, false).initialSectionNotContaining ("/?#");

    // A colon alone does not make a scheme: in "a/b:c" the part before it contains a slash, so the
    // location is relative.
    const auto schemeOfLocation = location.upToFirstOccurrenceOf (":", false, false);
    const auto hasScheme = location.containsChar (':') && schemeOfLocation.isNotEmpty()
                           && juce::CharacterFunctions::isLetter (schemeOfLocation[0])
                           && schemeOfLocation.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                             "0123456789+.-");
    if (hasScheme)
        return location;

    if (location.startsWith ("//"))
        return scheme.upToLastOccurrenceOf ("//", false, false) + location;

    if (location.startsWith ("/"))
        return origin + location;

    // The query goes first, as it may contain slashes of its own. From path /a/b?x=/y, location
    // "c" gives /a/c; from an empty path it gives /c.
    const auto path = from.substring (origin.length()).initialSectionNotContaining ("?#");
    return origin + path.upToLastOccurrenceOf ("/", true, false) + (path.containsChar ('/') ? "" : "/") + location;
}

/** The request that a redirect asks for: 303, and 301 or 302 after a POST, turn into a GET without the body. */
HttpRequest redirected (const HttpRequest& request, int statusCode, const juce::String& address)
{
    // An empty verb stands for GET or POST depending on the body, and the rules below need to know
    // which.
    const auto verb = request.verb.isNotEmpty() ? request.verb.toUpperCase()
                      : request.url.getPostDataAsMemoryBlock().isEmpty() && ! request.parametersInBody ? "GET"
                                                                                                       : "POST";
    // A PUT answered with 302 keeps its verb and body, as does any request answered with 307 or
    // 308; a HEAD stays a HEAD even after 303.
    const auto dropsBody =
        (statusCode == 303 && verb != "HEAD") || ((statusCode == 301 || statusCode == 302) && verb == "POST");

    auto next = request;

    // Where the redirect leaves the origin that the credentials were meant for, they stay behind, and do not return.
    if (! isSameOrigin (address, request.url.toString (false)))
        next.headers = withoutCredentials (request.headers);

    if (dropsBody)
    {
        next.url = juce::URL::createWithoutParsing (address);
        next.verb = {};
        next.parametersInBody = false;
    }
    else
    {
        // This copies the old URL and exchanges its address, so the POST data goes along to the
        // next hop.
        next.url = request.url.withNewDomainAndPath (address);
    }

    return next;
}

bool copyBody (juce::WebInputStream& stream, juce::OutputStream& destination, juce::int64 byteLimit)
{
    // The length is -1 when the server announces none, and then the last comparison holds for any
    // total. With 100 bytes announced and 60 received, the copy counts as cut short.
    const auto announcedBytes = stream.getTotalLength();
    std::vector<char> chunk (chunkBytes);
    juce::int64 totalBytes = 0;

    for (int numRead = 0; (numRead = stream.read (chunk.data(), chunkBytes)) > 0;)
    {
        totalBytes += numRead;

        // The limit is tested before writing, so the destination never receives more than
        // byteLimit bytes.
        if (totalBytes > byteLimit || ! destination.write (chunk.data(), static_cast<size_t> (numRead)))
            return false;
    }

    return totalBytes >= announcedBytes;
}

/** One request without following a redirect; a redirect's address is left in nextAddress, and its body unread. */
HttpResponse exchangeOnce (const HttpRequest& request, juce::OutputStream& destination, juce::int64 byteLimit,
                           RequestCanceller* canceller, juce::String& nextAddress)
{
    juce::WebInputStream stream (request.url, request.parametersInBody);
    stream.withExtraHeaders (request.headers).withConnectionTimeout (request.timeoutMs).withNumRedirectsToFollow (0);

    if (request.verb.isNotEmpty())
        stream.withCustomRequestCommand (request.verb);

    const auto isCancelled = [canceller]
    { return currentWorkerShouldExit() || (canceller != nullptr && canceller->isCancelled()); };

    HttpResponse response;
    {
        // Both ways of cancelling end with this block, while the stream that they refer to still
        // exists.
        const OnWorkerExit cancelOnExit ([&stream] { stream.cancel(); });
        std::optional<RequestCanceller::Registration> registration;

        if (canceller != nullptr)
            registration.emplace (*canceller, stream);

        // Asked after registering, so that a cancellation from before that moment still counts.
        if (isCancelled() || ! stream.connect (nullptr))
            return {};

        response.statusCode = stream.getStatusCode();
        response.headers = readFields (stream.getResponseHeaders());

        const auto location = response.headers["location"].trim();

        // A redirect without a Location leads nowhere, so it is read like any other reply.
        if (request.followRedirects && isRedirect (response.statusCode) && location.isNotEmpty())
        {
            nextAddress = resolveLocation (request.url.toString (false), location);
            return response;
        }

        response.completed = response.statusCode > 0 && copyBody (stream, destination, byteLimit);
    }

    // Cancelling can end the reading as if the body were over, which copyBody cannot tell when no
    // length was announced; hence the second look.
    response.completed = response.completed && ! stream.isError() && ! isCancelled();
    return response;
}

/** Follows redirects itself, so that every address on the way meets the rule that the first one met. */
HttpResponse exchange (const HttpRequest& request, juce::OutputStream& destination, juce::int64 byteLimit,
                       RequestCanceller* canceller)
{
    // Settled by the first request for the whole chain: the stricter address rule still holds
    // after redirected has removed the credentials.
    const auto carriesSecrets = carriesCredentials (request.headers);
    auto hop = request;

    for (int redirects = 0; mayBeSent (hop, carriesSecrets); ++redirects)
    {
        juce::String nextAddress;
        const auto response = exchangeOnce (hop, destination, byteLimit, canceller, nextAddress);

        if (nextAddress.isEmpty())
            return response;

        // With a maximum of 5, up to six requests are sent; if the sixth also redirects, the
        // result is an empty response. Redirect bodies are never copied, so the destination is
        // still empty when the final hop writes to it.
        if (redirects == HttpRequest::maximumRedirects)
            break;

        hop = redirected (hop, response.statusCode, nextAddress);
    }

    return {};
}

platform::Path toPath (const juce::File& file)
{
    return platform::toPath (file.getFullPathName().toStdString());
}
} // namespace

// A response that was not completed has an empty body, which is not JSON, and so gives nothing.
std::optional<juce::var> HttpResponse::parseJson() const
{
    return parseJsonAsVar (body);
}

HttpRequest HttpRequest::get (const juce::String& address)
{
    return { .url = juce::URL::createWithoutParsing (address) };
}

HttpRequest HttpRequest::post (const juce::String& address, const juce::String& body)
{
    // The verb is named because an empty body would otherwise make this a GET.
    return { .url = juce::URL::createWithoutParsing (address).withPOSTData (body), .verb = "POST" };
}

HttpResponse HttpRequest::send (RequestCanceller* canceller) const
{
    juce::MemoryOutputStream body;
    auto response = exchange (*this, body, maximumBodyBytes, canceller);

    // After a partial body, the status and headers are still returned, but the body stays empty.
    if (response.completed)
        response.body.assign (static_cast<const char*> (body.getData()), body.getDataSize());

    return response;
}

HttpResponse HttpRequest::downloadTo (const juce::File& target, RequestCanceller* canceller) const
{
    // Being in the target's own directory, the file can be renamed into place without copying.
    // TemporaryFile deletes it on destruction if it is still there.
    const juce::TemporaryFile partial (target.getSiblingFile ("download"), juce::TemporaryFile::useHiddenFile);
    HttpResponse response;
    {
        juce::FileOutputStream output (partial.getFile());

        if (output.failedToOpen())
            return {};

        response = exchange (*this, output, maximumFileBytes, canceller);
        // Buffered bytes may fail to reach the disk only now, so the status is read after
        // flushing. The block then closes the file before it is renamed.
        output.flush();
        response.completed = response.completed && output.getStatus().wasOk();
    }

    // A 404 with a whole body stays completed, yet leaves the target as it was.
    if (response.isSuccess())
    {
        std::error_code error;
        std::filesystem::rename (toPath (partial.getFile()), toPath (target), error);
        response.completed = ! error;
    }

    return response;
}
} // namespace Halden::juce_ext
