#pragma once

#include "halden/juce_ext/attachments/ButtonParameterAttachment.h"
#include "ui/analyser/eq/EqShapeControls.h"
#include "ui/analyser/eq/EqValueField.h"
#include "ui/widgets/buttons/FilmStripIconButton.h"

/** The small panel beside a band's handle: it switches, solos and resets the band, chooses its shape, and shows its
    values to drag or type. It keeps one size at every scale. Message thread only. */
class EqChannelPopup final : public Halden::juce_ext::AudioApplicationEditor
{
public:
    /** With the shape menu open. Nothing is ever drawn below that. */
    static constexpr int occupiedHeight = 89;

    EqChannelPopup (juce::AudioProcessor&, const juce::String& name);

    /** Binds the controls that suit the band, which must stay until the next of these two calls. */
    void attach (EqControlBand&);
    void detach();

    /** Writes the shape to the band. */
    void setShape (EqShape);

    /** From 1 for the narrowest level range, where the gain drags most finely, to 4. */
    void setGainDragMode (int mode);

    /** Called when a new shape has changed the controls, and perhaps moved the handle. */
    std::function<void()> onLayoutChange;

    void paint (juce::Graphics&) override;
    void refreshView() override;
    void layoutComponents() override;

private:
    void addButtons();
    void addFields();
    void attachPassFilterParameters();
    void attachBandParameters();

    void showShape (EqShape);
    void updateVisibleControls();
    void layoutControls();
    void lightArrows (bool areLit);
    void openShapeMenu();
    void closeBand();

    std::array<EqValueField*, 5> getFields() { return { &frequency, &gain, &q, &cutSlope, &bandSlope }; }

    FilmStripIconButton upArrow, downArrow;
    FilmStripToggleButton listenButton, onOffButton, closeButton;
    EqShapeButton shapeButton;
    EqShapeSelectionMenu shapeMenu;
    EqValueField frequency, gain, q, cutSlope, bandSlope;
    std::optional<Halden::juce_ext::ButtonParameterAttachment> listenAttachment, onOffAttachment;

    EqControlBand* band = nullptr;
    EqShape shownShape = EqShape::lowPass;
};
