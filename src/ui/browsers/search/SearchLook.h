/*
 * Holds the quick search's colours as shared inline constants and declares the look-and-feel
 * overrides that draw its text field and tree markers.
 */
#pragma once

#include "ui/look/styles/TraceLumenLookAndFeel.h"

namespace SearchColours
{
/* Each value is ARGB and starts with ff, so all five colours are opaque. */
inline const juce::Colour accent (0xfffd9536), background (0xff2a2a2a), highlight (0xff3f3f3f), text (0xfffcfcfc),
    secondaryText (0xffb7b7b7);
}

/** The quick search's rounded field, and the triangles of its result tree. */
class GlobalSearchComponentTextEditorLookAndFeel final : public TraceLumenLookAndFeelImpl
{
public:
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTreeviewPlusMinusBox (juce::Graphics&, const juce::Rectangle<float>& area, juce::Colour, bool isOpen,
                                   bool isMouseOver) override;
};
