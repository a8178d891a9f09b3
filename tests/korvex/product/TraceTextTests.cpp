/*
 * Checks the text form of compressor traces and the references that lead to a saved one. The
 * constants pair a text with the values it holds, and findSavedTrace plays the part of the store
 * that both resolving functions ask.
 */
#include "korvex/product/PrototypeProgram.h"
#include "korvex/product/TraceText.h"

#include <gtest/gtest.h>

namespace
{
constexpr auto defaultsText = "Raw|AACAPw==|AAAAAA==|AACAPw==|AAAAAA==|AAAAAA==";
constexpr auto fittedText = "Raw|AACAPg==|AACAPw==|AAAAPw==|AACAPw==|AAAAPg==";
constexpr CompressorTraceValues fitted { 0.25f, 1.0f, 0.5f, 1.0f, 0.125f };

// Knows a single trace, Studio and Opto, and gives nullopt for any other name. Its program carries
// both descriptions, so one lookup serves the compressor and the saturation tests.
std::optional<Halden::Program> findSavedTrace (const TraceReference& reference)
{
    if (reference.bank != "Studio" || reference.program != "Opto")
        return std::nullopt;

    auto program = getPrototypeProgram();
    program.setMetadataValue ("TracerCompressorDescription", fittedText);
    program.setMetadataValue ("TracerSaturationDescription", "{model}");
    return program;
}
} // namespace

TEST (TraceText, HoldsEachValueAsItsLittleEndianBytes)
{
    EXPECT_EQ (encodeCompressorTrace ({}), defaultsText);
    EXPECT_EQ (encodeCompressorTrace (fitted), fittedText);
    EXPECT_EQ (decodeCompressorTrace (fittedText), fitted);
}

TEST (TraceText, ADamagedOneGivesTheDefaults)
{
    // These are the first four fields of fittedText, so a decoder that kept the good fields and
    // gave up on the fifth alone would not return the defaults. The last ending is the right fifth
    // field with one separator too many.
    const std::string fourFields = "Raw|AACAPg==|AACAPw==|AAAAPw==|AACAPw==";

    for (const auto* ending : { "", "|", "|AAA", "|AA==", "|AAAAAAAA", "|\xff*AAPg==", "|AADAfw==", "|AAAAPg==|" })
        EXPECT_EQ (decodeCompressorTrace (fourFields + ending), CompressorTraceValues {}) << ending;
}

TEST (TraceText, ResolvesOnlyAWellFormedReferenceToASavedTrace)
{
    const auto reference = TraceReference { "Studio", "Opto" }.toText();
    EXPECT_EQ (reference, "Ref|Studio|Opto");
    EXPECT_EQ (resolveCompressorTraceToRaw (reference, findSavedTrace), fittedText);
    EXPECT_EQ (resolveCompressorTraceToRaw (fittedText, findSavedTrace), fittedText);
    EXPECT_EQ (resolveSaturationTraceReference (reference, findSavedTrace), "{model}");

    // The last text is well formed but names no saved trace. The fallbacks differ: the compressor
    // gets the text of the defaults, the saturation an empty text.
    for (const auto* text : { "", "Tracer", "ref|Studio|Opto", "Ref|Studio|Opto|", "Ref|Studio|Gone" })
    {
        EXPECT_EQ (resolveCompressorTraceToRaw (text, findSavedTrace), defaultsText) << text;
        EXPECT_EQ (resolveSaturationTraceReference (text, findSavedTrace), "") << text;
    }
}
