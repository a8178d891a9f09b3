#pragma once

#include "Entries.h"

namespace Resources
{
class Lettering;

/** Every picture and icon of the product. The font sets the captions that backgrounds carry. */
Entries makeArtwork (const juce::File& fontFile);

void addEditorBackgrounds (Entries& entries, const Lettering& lettering);
void addModuleBackgrounds (Entries& entries, const Lettering& lettering);
void addKnobs (Entries& entries);
void addControls (Entries& entries);
void addIcons (Entries& entries);
void addIllustrations (Entries& entries);
} // namespace Resources
