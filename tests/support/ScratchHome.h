#pragma once

#include "platform/Folders.h"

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

/** An empty home folder, with the built resource archives installed, that is this process's home for as long as the
    object lives. Every test program runs inside one; a test makes another when it needs a clean one. The product's
    folders, which are otherwise kept from their first use, are worked out again as it comes and goes.
*/
class ScratchHome : public ScratchFolder
{
public:
    ScratchHome();
    ~ScratchHome();

private:
    void linkResources() const;

    std::string previousHome;
    std::optional<platform::BaseFolders> previousFolders;
};

/** The build folder: programs lie in its "bin", the archives in its "resources". */
platform::Path getBuildFolder();
} // namespace support
