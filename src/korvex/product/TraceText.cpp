/*
 * Converts a traced compressor's values to and from one line of text, and replaces a reference to
 * a saved trace with text from that trace. A reference is parsed, handed to the caller's finder,
 * and one metadata entry is read from the program that comes back. A failure on that path gives an
 * empty text, which the compressor side turns into default values and the saturation side passes
 * on.
 */
#include "korvex/product/TraceText.h"

#include "halden/core/Text.h"
#include "halden/core/encoding/Base64.h"
#include "korvex/product/keys/ProgramKeys.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace
{
constexpr char separator = '|';
constexpr auto rawTag = "Raw";
constexpr auto referencePrefix = "Ref|";
// Four bytes make eight Base64 characters, padding included: 1.0f lies in memory as 00 00 80 3F
// and becomes AACAPw==.
constexpr std::size_t fieldLength = 8;

// The order here is the order of the pieces in the text, and the size sets how many are expected,
// so a change makes stored texts decode differently or not at all.
constexpr std::array fields { &CompressorTraceValues::attackShareFeedForward,
                              &CompressorTraceValues::attackShareFeedback,
                              &CompressorTraceValues::releaseShareFeedForward,
                              &CompressorTraceValues::releaseShareFeedback, &CompressorTraceValues::detectorSmoothing };

static_assert (std::endian::native == std::endian::little);

std::string encodeField (float value)
{
    const auto bytes = std::bit_cast<std::array<char, sizeof (float)>> (value);
    return Base64::encode ({ bytes.data(), bytes.size() });
}

std::optional<float> decodeField (const std::string& field)
{
    if (field.size() != fieldLength)
        return std::nullopt;

    const auto bytes = Base64::decode (field);
    float value = 0.0f;

    if (bytes.size() != sizeof (value))
        return std::nullopt;

    std::memcpy (&value, bytes.data(), sizeof (value));

    // The decoder lets stray characters pass, so only a field that encodes back to itself is whole.
    return std::isfinite (value) && encodeField (value) == field ? std::optional (value) : std::nullopt;
}

std::string getReferencedEntry (std::string_view text, const TraceFinder& findTrace, const char* key)
{
    if (const auto reference = TraceReference::parse (text))
        if (const auto program = findTrace (*reference))
            return program->getMetadataText (key);

    return {};
}
} // namespace

std::string encodeCompressorTrace (const CompressorTraceValues& values)
{
    std::string text = rawTag;

    for (const auto field : fields)
        text += separator + encodeField (values.*field);

    return text;
}

CompressorTraceValues decodeCompressorTrace (std::string_view text)
{
    const auto pieces = splitTraceText (text);

    if (pieces.size() != fields.size() + 1 || pieces.front() != rawTag)
        return {};

    CompressorTraceValues values;

    for (std::size_t i = 0; i < fields.size(); ++i)
    {
        const auto value = decodeField (pieces[i + 1]);

        // One bad field also discards those already read, so stored values are never mixed with
        // defaults.
        if (! value)
            return {};

        values.*fields[i] = *value;
    }

    return values;
}

std::vector<std::string> splitTraceText (std::string_view text)
{
    return Halden::splitText (text, separator);
}

bool TraceReference::isReference (std::string_view text)
{
    return text.starts_with (referencePrefix);
}

std::optional<TraceReference> TraceReference::parse (std::string_view text)
{
    if (! isReference (text))
        return std::nullopt;

    const auto pieces = splitTraceText (text);
    // Ref|A|B has three pieces and is accepted; Ref|A has two and Ref|A|B|C has four, so both give
    // nothing.
    return pieces.size() == 3 ? std::optional (TraceReference { pieces[1], pieces[2] }) : std::nullopt;
}

std::string TraceReference::toText() const
{
    return referencePrefix + bank + separator + program;
}

std::string resolveCompressorTraceToRaw (std::string_view text, const TraceFinder& findCompressorTrace)
{
    const auto raw = TraceReference::isReference (text)
                         ? getReferencedEntry (text, findCompressorTrace, ProgramKeys::tracerCompressorDescription)
                         : std::string (text);
    // The round trip turns an invalid or empty text into the defaults. A saved entry that is
    // itself a reference is not followed further and ends as the defaults too.
    return encodeCompressorTrace (decodeCompressorTrace (raw));
}

std::string resolveSaturationTraceReference (std::string_view text, const TraceFinder& findTracerModel)
{
    return getReferencedEntry (text, findTracerModel, ProgramKeys::tracerSaturationDescription);
}
