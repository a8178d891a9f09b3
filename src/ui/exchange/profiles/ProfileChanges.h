#pragma once

#include "lumen/LumenManager.h"
#include "ui/look/images/CachedResampledImage.h"
#include "ui/widgets/dialogs/FileDialog.h"

// What the profile page and the editor of a new profile share.

/** Asks for a picture file, and gives its centred square. A file that is no picture gives nothing. */
void chooseProfilePicture (FileDialog&, std::function<void (std::unique_ptr<CachedResampledImage>)> onChosen);

/** A square JPEG with sides of that many pixels. */
juce::MemoryBlock encodeProfilePicture (const CachedResampledImage& picture, int side);

/** Uploads over the editor around the view, and reports a failure there, so the view need not stay. */
void uploadProfileChanges (LumenManager&, juce::Component& view, LumenProfileUpdate,
                           std::function<void (bool wasSaved)> onFinished = {});
