#pragma once

/** What is captured, and so how far a trace goes. */
enum class TraceMode
{
    signalChain = 0,    ///< the compressor fits, then a matching EQ
    compressor = 1,     ///< the compressor fits only
    individualModel = 4 ///< a neural model
};
