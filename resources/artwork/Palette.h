#pragma once

#include <juce_graphics/juce_graphics.h>

/** The artwork's colours: the look and feel's orange and greys, and the surfaces that they stand on. */
namespace Resources::Palette
{
inline const juce::Colour accent { 0xfffd9536 };
inline const juce::Colour meter { 0xfff27248 };
inline const juce::Colour clip { 0xffff3b30 };

inline const juce::Colour white { 0xffffffff };
inline const juce::Colour light { 0xffeeeeee };
inline const juce::Colour icon { 0xffb9b9ba };
inline const juce::Colour caption { 0xff9f9fa2 };
inline const juce::Colour dim { 0xff727277 };
inline const juce::Colour outline { 0xff52525b };
inline const juce::Colour tick { 0xff3a3a3f };
inline const juce::Colour hairline { 0xff2a2a2d };

inline const juce::Colour raised { 0xff252528 };
inline const juce::Colour panel { 0xff1d1d1f };
inline const juce::Colour window { 0xff19191b };
inline const juce::Colour chrome { 0xff141414 };
inline const juce::Colour rack { 0xff0e0e0f };
inline const juce::Colour well { 0xff09090b };
} // namespace Resources::Palette
