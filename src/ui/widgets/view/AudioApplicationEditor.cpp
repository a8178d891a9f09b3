/*
 * Serves as a base for editor views that add child controls, lay themselves out from a design size
 * and refresh on ticks. Controls either report to the view as their listener or are bound to a
 * processor parameter by an attachment that the view owns. Ticks arrive through tickChild, which
 * runs tickView each time and refreshView at a slower rate, for as long as the view is showing.
 */
#include "ui/widgets/view/AudioApplicationEditor.h"

#include "halden/juce_ext/attachments/ButtonParameterAttachment.h"
#include "halden/juce_ext/attachments/SliderParameterAttachment.h"

namespace Halden::juce_ext
{
namespace
{
constexpr int maxTitleLength = 72;
}

AudioApplicationEditor::AudioApplicationEditor (juce::AudioProcessor& owner, const juce::String& componentName)
    : AudioProcessorEditor (owner)
{
    setName (componentName);
}

AudioApplicationEditor::~AudioApplicationEditor()
{
    // Releases the bindings in the order in which they were added, before the view's own members
    // are destroyed.
    for (auto& attachment : attachments)
        attachment.reset();
}

template <typename Control>
void AudioApplicationEditor::addWithListener (Control* control, int zOrder)
{
    // Null is ignored, so a caller can pass an optional control without a check.
    if (control == nullptr)
        return;

    addAndMakeVisible (control, zOrder);
    control->addListener (this);
}

void AudioApplicationEditor::addComboBoxWithListener (juce::ComboBox* box, int zOrder)
{
    addWithListener (box, zOrder);
}

void AudioApplicationEditor::addButtonWithListener (juce::Button* button, int zOrder)
{
    addWithListener (button, zOrder);
}

void AudioApplicationEditor::addSliderWithListener (juce::Slider* slider, int zOrder)
{
    addWithListener (slider, zOrder);
}

void AudioApplicationEditor::addComboBoxWithListener (juce::ComboBox& box, int zOrder)
{
    addWithListener (&box, zOrder);
}

void AudioApplicationEditor::addButtonWithListener (juce::Button& button, int zOrder)
{
    addWithListener (&button, zOrder);
}

void AudioApplicationEditor::addSliderWithListener (juce::Slider& slider, int zOrder)
{
    addWithListener (&slider, zOrder);
}

template <typename Attachment, typename Control>
void AudioApplicationEditor::addWithAttachment (Control* control, int parameterIndex, int zOrder)
{
    // There is nothing to bind without a control.
    if (control == nullptr)
        return;

    // Comes before the parameter lookup, so a control whose index has no parameter still appears,
    // but unbound and without a new name.
    addAndMakeVisible (control, zOrder);

    // A JUCE array returns null for an index out of range instead of failing.
    auto* parameter = processor.getParameters()[parameterIndex];
    jassert (parameter != nullptr);

    if (parameter == nullptr)
        return;

    attachments.push_back (std::make_unique<Attachment> (*parameter, *control));
    // Named after the parameter; the title says the same to screen readers.
    const auto name = parameter->getName (maxTitleLength);
    control->setName (name);
    control->setTitle (name);
}

void AudioApplicationEditor::addButtonWithAttachment (juce::Button* button, int parameterIndex, int zOrder)
{
    addWithAttachment<ButtonParameterAttachment> (button, parameterIndex, zOrder);
}

void AudioApplicationEditor::addSliderWithAttachment (juce::Slider* slider, int parameterIndex, int zOrder)
{
    addWithAttachment<SliderParameterAttachment> (slider, parameterIndex, zOrder);
}

void AudioApplicationEditor::addButtonWithAttachment (juce::Button& button, int parameterIndex, int zOrder)
{
    addButtonWithAttachment (&button, parameterIndex, zOrder);
}

void AudioApplicationEditor::addSliderWithAttachment (juce::Slider& slider, int parameterIndex, int zOrder)
{
    addSliderWithAttachment (&slider, parameterIndex, zOrder);
}

void AudioApplicationEditor::setDesignSize (int width, int height)
{
    // The first design size stands; later calls change neither the helper nor the size.
    if (resizeHelper != nullptr)
        return;

    resizeHelper = std::make_unique<ResizeHelper> (*this, width, height);

    // The children's design sizes are recorded by this first layout, so it runs even when the size stays.
    if (getWidth() == width && getHeight() == height)
        resized();
    else
        setSize (width, height);
}

void AudioApplicationEditor::tickChild (AudioApplicationEditor& view)
{
    // A view also counts as not showing when a parent is hidden. Its tick count then stands still.
    if (! view.isShowing())
        return;

    view.tickView();

    // With a divisor of 3, ticks 3, 6 and 9 refresh. The divisor must not be 0.
    if (++view.tickCount % view.refreshDivisor == 0)
        view.refreshView();
}

void AudioApplicationEditor::visibilityChanged()
{
    // Brings a view up to date as it appears, without waiting for its next refresh tick. The hook
    // below runs on hiding too.
    if (isVisible())
        refreshView();

    afterVisibilityChanged();
}
} // namespace Halden::juce_ext
