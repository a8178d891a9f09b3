#pragma once

#include "halden/core/programs/Program.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/** What a traced compressor needs beside its host parameters. A share is the host parameter's time over the path's. */
struct CompressorTraceValues
{
    bool operator== (const CompressorTraceValues&) const = default;

    float attackShareFeedForward = 1.0f;
    float attackShareFeedback = 0.0f;
    float releaseShareFeedForward = 1.0f;
    float releaseShareFeedback = 0.0f;
    float detectorSmoothing = 0.0f;
};

/** "Raw|" and the five values, each as its little-endian bytes in Base64. */
std::string encodeCompressorTrace (const CompressorTraceValues& values);

/** Gives the defaults for any other text, for a damaged one, and for one with a value that is not finite. */
CompressorTraceValues decodeCompressorTrace (std::string_view text);

/** The pieces between "|" characters, empty ones included. */
std::vector<std::string> splitTraceText (std::string_view text);

/** Names a trace that is saved in a bank: "Ref|bank|program". A name with a "|" in it cannot be referred to. */
struct TraceReference
{
    /** Whether the text starts like a reference, be it well formed or not. */
    static bool isReference (std::string_view text);

    /** Nothing unless the text is a reference of exactly three pieces. */
    static std::optional<TraceReference> parse (std::string_view text);

    std::string toText() const;

    std::string bank;
    std::string program;
};

/** Gives a copy of the saved program that a reference names, if there is one. */
using TraceFinder = std::function<std::optional<Halden::Program> (const TraceReference&)>;

/** Always a "Raw|" text: that of the saved trace for a reference, and the defaults' for whatever is not valid. */
std::string resolveCompressorTraceToRaw (std::string_view text, const TraceFinder& findCompressorTrace);

/** The model document of the saved trace that the text refers to, or an empty text. */
std::string resolveSaturationTraceReference (std::string_view text, const TraceFinder& findTracerModel);
