/*
 * Takes apart what a request carries: its path, query values, headers and the parts of a multipart
 * form. The lookups work on the raw target, headers and body each time they are called and store
 * nothing. getFormValue searches the result of getFormParts, and getParameter passes its value
 * through unescape.
 */
#include "exchange-standin/http/HttpMessage.h"

#include <charconv>
#include <sstream>

namespace standin
{
namespace
{
std::string findQuoted (const std::string& headerLines, const std::string& attribute)
{
    // The leading "; " keeps a search for "name" from matching inside "filename".
    const auto opening = "; " + attribute + "=\"";
    const auto found = headerLines.find (opening);

    if (found == std::string::npos)
        return {};

    const auto start = found + opening.size();
    return headerLines.substr (start, headerLines.find ('"', start) - start);
}
} // namespace

std::string unescape (const std::string& text)
{
    std::string plain;

    for (size_t i = 0; i < text.size(); ++i)
    {
        const auto* digits = text.data() + i + 1;
        unsigned int code = 0;

        // Both digits must be there and be hexadecimal: "%41" becomes "A", while "%4" at the end
        // and "%zz" stay as they are. A plus sign is not turned into a space.
        if (text[i] == '%' && i + 2 < text.size() && std::from_chars (digits, digits + 2, code, 16).ptr == digits + 2)
        {
            plain += static_cast<char> (code);
            i += 2;
        }
        else
        {
            plain += text[i];
        }
    }

    return plain;
}

std::string Request::getPath() const
{
    return target.substr (0, target.find ('?'));
}

std::string Request::getHeader (const std::string& lowerCaseName) const
{
    const auto found = headers.find (lowerCaseName);
    return found == headers.end() ? std::string() : found->second;
}

std::string Request::getParameter (const std::string& name) const
{
    const auto queryStart = target.find ('?');

    if (queryStart == std::string::npos)
        return {};

    std::istringstream query (target.substr (queryStart + 1));

    // The first match wins, so "a=1&a=2" gives "1" for "a". Splitting comes before unescaping, so
    // an escaped "&" stays within its value.
    for (std::string pair; std::getline (query, pair, '&');)
        if (pair.starts_with (name + "="))
            return unescape (pair.substr (name.size() + 1));

    return {};
}

std::string Request::getFormValue (const std::string& name) const
{
    for (const auto& part : getFormParts())
        if (part.name == name)
            return part.content;

    return {};
}

std::vector<FormPart> Request::getFormParts() const
{
    const std::string formType = "multipart/form-data; boundary=", blankLine = "\r\n\r\n";
    const auto contentType = getHeader ("content-type");

    if (! contentType.starts_with (formType))
        return {};

    const auto delimiter = "\r\n--" + contentType.substr (formType.size());
    // The first delimiter has no line break before it when it opens the body. Adding one lets the
    // same search find them all.
    const auto text = "\r\n" + body;
    std::vector<FormPart> parts;

    for (auto start = text.find (delimiter); start != std::string::npos;)
    {
        const auto headerEnd = text.find (blankLine, start + delimiter.size());
        const auto end = text.find (delimiter, start + delimiter.size());

        // Ends at the closing delimiter, after which no other follows, and at a part without a
        // blank line of its own.
        if (end == std::string::npos || headerEnd == std::string::npos || headerEnd + blankLine.size() > end)
            break;

        const auto headerLines = text.substr (start, headerEnd - start);
        const auto contentStart = headerEnd + blankLine.size();

        parts.push_back ({ findQuoted (headerLines, "name"), findQuoted (headerLines, "filename"),
                           text.substr (contentStart, end - contentStart) });
        // The delimiter that ends one part also opens the next.
        start = end;
    }

    return parts;
}
} // namespace standin
