#pragma once

#include <stdexcept>

/** Ends a capture or an import check. Its text is what the user reads. */
struct TracingError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

namespace TracingErrors
{
inline constexpr auto unreadableFile = "Error loading imported audio file";
inline constexpr auto monoFile = "Error performing stereo trace on imported mono file";
inline constexpr auto tooShort = "Imported audio file is too short";
inline constexpr auto missingData = "Imported audio file is missing data";
inline constexpr auto cancelled = "Tracing cancelled by user";
inline constexpr auto brokenInstallation = "Internal error occurred, try re-installing Korvex";
inline constexpr auto numericalError = "Numerical error occurred during tracing";

/** Comes before the text of an exception that nothing foresaw. */
inline constexpr auto unexpectedPrefix = "Unexpected error during tracing: ";
} // namespace TracingErrors
