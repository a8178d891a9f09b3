#pragma once

#include "platform/Folders.h"

#ifdef _WIN32
#include <gtest/gtest.h>
#endif

namespace support
{
/** An empty folder that is deleted with this object. */
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();

    ScratchFolder (const ScratchFolder&) = delete;
    ScratchFolder& operator= (const ScratchFolder&) = delete;

    const platform::Path& getPath() const { return path; }
    platform::Path operator/ (const platform::Path& child) const { return path / child; }

private:
    platform::Path path;
};

/** The home folder of the whole program, with the built resource archives installed. The product keeps each of its
    folders from the first use for the life of the process, so a program has this one home: its main makes it before
    anything asks for a folder.
*/
class ProcessHome : public ScratchFolder
{
public:
    ProcessHome();
    ~ProcessHome();
};

/** A clean start in the program's home: as this comes and as it goes, everything in the home is removed and the
    built resource archives are put back (those still as they were installed stay). A test makes one when it must not
    see what the tests before it left.
*/
class ScratchHome
{
public:
    ScratchHome();
    ~ScratchHome();

    ScratchHome (const ScratchHome&) = delete;
    ScratchHome& operator= (const ScratchHome&) = delete;

    const platform::Path& getPath() const;
    platform::Path operator/ (const platform::Path& child) const { return getPath() / child; }
};

#ifdef _WIN32
/** Starts this program again, running only the named test, with one variable set, and its output sent to the given
    handle if there is one. Gives its process handle, or none when it did not start. */
void* startThisProgram (const std::string& test, const std::wstring& variable, const platform::Path& value,
                        void* output = nullptr);

/** Runs the test that runs now once more, by itself, in a new process of this program whose base folders are the
    given ones from its start, or the system's when none are given. Fails with its output unless it passed. */
testing::AssertionResult passesWhenRunAgain (const std::optional<platform::BaseFolders>& baseFolders);

/** Whether this process is such a run, which the test's second half is for. */
bool isRunAgain();
#endif

/** The build folder: programs lie in its "bin", the archives in its "resources". */
platform::Path getBuildFolder();
} // namespace support
