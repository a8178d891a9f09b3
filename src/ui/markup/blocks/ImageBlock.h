#pragma once

#include "ui/markup/blocks/Block.h"

/** A picture as wide as the column or as its own limit, or a crossed box that says why there is none. */
class MarkupDisplay::ImageBlock final : public Block
{
public:
    /** The file source may be null. */
    ImageBlock (const juce::String& line, FileSource* fileSource);

    float getHeightRequired (float width) const override;
    void paint (juce::Graphics&) override;

private:
    float limitWidth (float width) const;

    const ImageReference reference;
    const std::unique_ptr<juce::Drawable> image;
    juce::AttributedString message;
};
