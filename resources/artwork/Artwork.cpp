/*
 * Collects the pictures in one map, reading the font first so that an unreadable one throws before
 * anything is drawn.
 */
#include "artwork/Artwork.h"

#include "artwork/Drawing.h"

namespace Resources
{
Entries makeArtwork (const juce::File& fontFile)
{
    const Lettering lettering (fontFile);

    Entries entries;
    addEditorBackgrounds (entries, lettering);
    addModuleBackgrounds (entries, lettering);
    addKnobs (entries);
    addControls (entries);
    addIcons (entries);
    addIllustrations (entries);
    return entries;
}
} // namespace Resources
