#pragma once

#include "ui/analyser/eq/EqControlBand.h"
#include "ui/widgets/buttons/FilmStripToggleButton.h"
#include "ui/widgets/view/AudioApplicationEditor.h"

/** Shows the icon of a band's shape. */
class EqShapeButton final : public juce::Button
{
public:
    EqShapeButton() : Button ("EqShapeButton") {}

    void showShape (EqShape);

    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;

private:
    EqShape shownShape = EqShape::lowPass;
};

/** A row with the icon of each shape. It hides itself when the mouse leaves it upwards. */
class EqShapeSelectionMenu final : public Halden::juce_ext::AudioApplicationEditor
{
public:
    EqShapeSelectionMenu (juce::AudioProcessor&, const juce::String& name);

    void setSelectedShape (EqShape);

    std::function<void (EqShape)> onShapeSelected;

    void paint (juce::Graphics&) override;
    void layoutComponents() override;
    void mouseExit (const juce::MouseEvent&) override;

private:
    juce::OwnedArray<FilmStripToggleButton> items;
};
