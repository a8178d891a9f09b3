#pragma once

#include <juce_graphics/juce_graphics.h>

/** The measures that several parts of the editor share, in design pixels. The background pictures match them. */
namespace EditorGeometry
{
constexpr int width = 1600;
constexpr int height = 952;

constexpr double minScale = 0.5;
constexpr double maxScale = 1.0;
constexpr double defaultScale = 0.75;

constexpr int scrollBarThickness = 10;

/** The top-left corner of the analyser, and of the capture view and the browsers that cover it. */
constexpr juce::Point displayOrigin (204, 71);

/** Everything right of the sidebar and below the header, which the preset tabs and the exchange window cover. */
constexpr juce::Point pageOrigin (197, 61);
constexpr int pageWidth = 1403;
constexpr int pageHeight = 891;
} // namespace EditorGeometry
