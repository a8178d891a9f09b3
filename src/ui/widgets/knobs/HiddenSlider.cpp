#include "ui/widgets/knobs/HiddenSlider.h"

HiddenSlider::HiddenSlider (const juce::String& name) : LabelledSlider (LinearVertical, name) {}

bool HiddenSlider::isValueEditPress (juce::ModifierKeys modifiers) const
{
    return modifiers.isRightButtonDown() && modifiers.isCtrlDown();
}

void HiddenSlider::setLabelHovered (bool isHovered) const
{
    if (auto* label = getValueLabel())
        label->setMouseOver (isHovered);
}

void HiddenSlider::mouseMove (const juce::MouseEvent& event)
{
    Slider::mouseMove (event);
    setLabelHovered (true);
}

void HiddenSlider::mouseEnter (const juce::MouseEvent& event)
{
    Slider::mouseEnter (event);
    setLabelHovered (true);

    if (onMouseEnter)
        onMouseEnter();
}

void HiddenSlider::mouseExit (const juce::MouseEvent& event)
{
    Slider::mouseExit (event);
    setLabelHovered (false);

    if (onMouseExit)
        onMouseExit();
}

void HiddenSlider::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || ! isEnabled())
        return;

    if (! doubleClickEditsValue)
        Slider::mouseDoubleClick (event);
    else if (auto* label = getValueLabel())
        label->showEditor();
}
