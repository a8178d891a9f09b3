#pragma once

#include <juce_graphics/juce_graphics.h>

// The embedded typefaces, each parsed once and shared by the whole process. Any thread may ask for them.
juce::Typeface::Ptr getInterBoldTypeface();
juce::Typeface::Ptr getInterItalicTypeface();
juce::Typeface::Ptr getInterRegularTypeface();
juce::Typeface::Ptr getInterSemiBoldTypeface();

/** The segment face of the delay and reverb screens. Build its fonts with makeSegmentFont. */
juce::Typeface::Ptr getDigital7MonoTypeface();

// Fonts are made and measured only here, because JUCE versions differ in how that is done.

/** The font keeps its typeface through a change of height, underline or kerning, but not through a change of style. */
juce::Font makeFont (const juce::Typeface::Ptr& typeface, float height = 14.0f);

/** A font of the default face, which the look and feel maps to Inter by the juce::Font::FontStyleFlags. */
juce::Font makeDefaultFont (float height, int styleFlags = juce::Font::plain);

/** The widely spaced bold font of the module captions and the analysers. */
juce::Font makeModuleFont();

/** The segment face, sized so that its characters sit in a line of the given height like those of a narrow font. */
juce::Font makeSegmentFont (float lineHeight);

/** The text to draw in the segment face: its blank is as narrow as its dot, and its blank as wide as a letter is "!".
 */
juce::String toSegmentText (const juce::String& text);

/** The exchange views' text font at a view's scale. */
juce::Font makeInterRegularFont (float scale);

float getTextWidth (const juce::Font& font, const juce::String& text);
