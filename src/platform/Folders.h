#pragma once

#include "platform/Path.h"

#include <optional>

namespace platform
{
/** The three folders that everything we store lies under. On Linux the last two are both the XDG data folder. */
struct BaseFolders
{
    Path documents;
    Path sharedApplicationData;
    Path publicDocuments;
};

/** Asks the system, unless the folders were replaced. Creates nothing; a folder that is unknown is empty. */
BaseFolders getBaseFolders();

/** Replaces the base folders for the whole process; nothing gives the system's back. */
void setBaseFolders (std::optional<BaseFolders> replacement);

/** Where the resource archives and the optional GPU library are installed: kept from the first call, unless a debug
    build finds another on this one. */
Path getResourcesFolder();

/** The folder of the plug-in library, or of the program, that this code is part of. */
Path getModuleFolder();
} // namespace platform
