#pragma once

#include "lumen/LumenManager.h"

// Publishing traces on the exchange. Both flows log in first, show their windows over the editor around the parent,
// and end without a word once the parent has gone. They change the programs, so they must be given copies.

struct UploadOptions
{
    bool hidden = false;

    /** The user on whose behalf an administrator uploads. */
    std::optional<std::string> impersonatedUserId;
};

using UploadedProgram = std::shared_ptr<LumenPluginInterface::ProgramInterface>;

/** Offers to overwrite an item of the same name that the user has published before. */
void uploadProgramToLumen (LumenManager&, UploadedProgram, juce::Component& parent, const UploadOptions&);

/** Asks for a name and a description, and sends all the programs in one request: or none, if any is refused. */
void uploadFolderToLumen (LumenManager&, const std::string& folderName, std::vector<UploadedProgram>,
                          juce::Component& parent, const UploadOptions&);
