#pragma once

#include "ui/panels/base/IdentifiableModule.h"
#include "ui/panels/space/ResponseSelector.h"

/** The delay's panel. Its TIME knob and its screen's TIME row are in milliseconds or, with BPM sync, in notes. */
class ModuleDelayDefaultComponent final : public IdentifiableModule
{
public:
    ModuleDelayDefaultComponent (KorvexProfilerAudioProcessor&, PanelForm, const juce::String& name);

    void refreshView() override;

private:
    int getNoteIndex() const;
    juce::String getTimeText() const;
    void stepNoteValue();

    ResponseSelector& selector;
    FilmStripKnob& timeKnob;
    FilmStripKnob& noteKnob;
};
