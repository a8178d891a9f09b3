#pragma once

#include "ui/widgets/knobs/ConfigurableControl.h"

struct MidiLearnRequest
{
    enum class Scope
    {
        preset,
        global
    };

    Scope scope = Scope::preset;
    int target = -1;
    int secondValue = 0;
    float scale = 1.0f;
    juce::var payload;
};

class MidiLearnListener
{
public:
    virtual ~MidiLearnListener() = default;
    virtual void midiLearnRequested (const MidiLearnRequest& request) = 0;
};

/** A control whose configuration menu offers MIDI learn once it has a listener. */
class MidiConfigurableControl : public ConfigurableControl
{
public:
    /** Adds the two items to the menu. The listener is not owned. */
    void setMidiLearnListener (MidiLearnListener* newListener);

    static const ConfigurationMenuItemStatusChecker& getPresetOnlyMenuItemStatusChecker();
    static const ConfigurationMenuItemStatusChecker& getGlobalOnlyMenuItemStatusChecker();

    /** What this control's requests carry. The chosen item decides the scope. */
    MidiLearnRequest midiLearnRequest;

    /** May change a request before the listener gets it. Not owned. */
    const std::function<void (MidiLearnRequest&)>* midiLearnRequestHook = nullptr;

private:
    void requestMidiLearn (MidiLearnRequest::Scope) const;

    MidiLearnListener* midiLearnListener = nullptr;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MidiConfigurableControl)
};

/** A widget whose presses, drags and releases go to its configuration menu first. A subclass that wants the ones that
    the menu leaves overrides the handle functions. */
template <typename Widget>
class MidiConfigurableWidget : public Widget, public MidiConfigurableControl
{
public:
    using Widget::Widget;

    void mouseDown (const juce::MouseEvent& event) final
    {
        if (! isConfigurationTrigger (event.mods))
            handleMouseDown (event);
    }

    void mouseDrag (const juce::MouseEvent& event) final
    {
        if (! isConfigurationTrigger (event.mods))
            handleMouseDrag (event);
    }

    void mouseUp (const juce::MouseEvent& event) final
    {
        if (isConfigurationTrigger (event.mods))
            showConfigurationMenu (this->getScreenBounds());
        else
            handleMouseUp (event);
    }

protected:
    virtual void handleMouseDown (const juce::MouseEvent& event) { Widget::mouseDown (event); }
    virtual void handleMouseDrag (const juce::MouseEvent& event) { Widget::mouseDrag (event); }
    virtual void handleMouseUp (const juce::MouseEvent& event) { Widget::mouseUp (event); }
};
