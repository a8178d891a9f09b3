#pragma once

#include "ui/widgets/view/ComponentResizeHelper.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Halden::juce_ext
{
class IParameterAttachment;

/** The base of the plug-in editor and of its views: a design size by which children are scaled, controls bound to
    host parameters by index, and ticks that come from one timer. Message thread only.

    A view builds its children at their design sizes, calls setDesignSize last, and places them in layoutComponents.
    It starts no timer: its owner passes each tick on with tickChild.
*/
class AudioApplicationEditor : public juce::AudioProcessorEditor,
                               public juce::Slider::Listener,
                               public juce::Button::Listener,
                               public juce::ComboBox::Listener,
                               public juce::Timer
{
public:
    using ResizeHelper = ComponentResizeHelper;

    AudioApplicationEditor (juce::AudioProcessor&, const juce::String& componentName);
    ~AudioApplicationEditor() override;

    virtual void sampleRateChanged (float) {}
    virtual void blockSizeChanged (int) {}

    /** These add a control as a visible child, with this view as its listener. A null control is ignored. A view may
        take any of these over, and the design size too. */
    virtual void addComboBoxWithListener (juce::ComboBox*, int zOrder = -1);
    virtual void addButtonWithListener (juce::Button*, int zOrder = -1);
    virtual void addSliderWithListener (juce::Slider*, int zOrder = -1);
    virtual void addComboBoxWithListener (juce::ComboBox&, int zOrder = -1);
    virtual void addButtonWithListener (juce::Button&, int zOrder = -1);
    virtual void addSliderWithListener (juce::Slider&, int zOrder = -1);

    /** These add a control as a visible child, and bind it to a host parameter for the life of this view. A null
        control is ignored. */
    virtual void addButtonWithAttachment (juce::Button*, int parameterIndex, int zOrder = -1);
    virtual void addSliderWithAttachment (juce::Slider*, int parameterIndex, int zOrder = -1);
    virtual void addButtonWithAttachment (juce::Button&, int parameterIndex, int zOrder = -1);
    virtual void addSliderWithAttachment (juce::Slider&, int parameterIndex, int zOrder = -1);

    /** Gives the view this size and lays it out. Only the first call counts. */
    virtual void setDesignSize (int width, int height);

    /** Exists once the view has a design size. */
    ResizeHelper& getResizeHelper() const { return *resizeHelper; }

    /** The width over the design width; 1 without a design size. */
    double getScale() const { return resizeHelper != nullptr ? resizeHelper->getScale() : 1.0; }

    /** Runs on every refreshDivisor-th tick, and when the view becomes visible. */
    virtual void refreshView() {}

    /** Runs on every tick while the view is showing. */
    virtual void tickView() {}

    virtual void layoutComponents() {}
    virtual void afterVisibilityChanged() {}

    /** Gives a view one tick, if it is showing. */
    static void tickChild (AudioApplicationEditor& view);

    void resized() override { layoutComponents(); }
    void visibilityChanged() override;
    void timerCallback() override { tickChild (*this); }

    void sliderValueChanged (juce::Slider*) override {}
    void buttonClicked (juce::Button*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}

protected:
    unsigned refreshDivisor = 1;
    std::uint64_t tickCount = 0;

private:
    template <typename Control>
    void addWithListener (Control*, int zOrder);

    template <typename Attachment, typename Control>
    void addWithAttachment (Control*, int parameterIndex, int zOrder);

    std::unique_ptr<ResizeHelper> resizeHelper;
    std::vector<std::unique_ptr<IParameterAttachment>> attachments;
};
} // namespace Halden::juce_ext
