#pragma once

/** Where the program test_saver keeps what it saves. */
namespace SavedData
{
constexpr auto bank = "Shared";
constexpr auto contestedProgram = "Contested";
constexpr auto databaseUser = "user";
constexpr auto counterNamespace = "counter";
constexpr int columnId = 1;

/** The base folders to save under, a line each: on Windows the tests replace them for their own process alone. */
constexpr auto foldersVariable = "KORVEX_SAVER_FOLDERS";

/** Printed on a line of its own when each kind of data has been saved once. */
constexpr auto underWayLine = "Saving is under way";

/** Printed last. JUCE reports the exit code of a process that has crashed as zero. */
constexpr auto finishedLine = "Saving has finished";
} // namespace SavedData
