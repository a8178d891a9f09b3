/*
 * Turns mouse events over the view into edits of EQ bands and shows the popup of one band. Moves
 * choose the hovered band; presses, wheel turns and releases then act on that band without
 * searching again. A drag lasts from the press to the release, and the release runs the move logic
 * once more to find what now lies under the mouse. The popup follows the first soloed band or
 * else, after a delay, the hovered one.
 */
#include "ui/analyser/spectrum/SpectrumComponentV2.h"

namespace
{
// Proportions of the view's height.
constexpr float hitRadius = 17.0f / 438.0f;
// In a view 438 pixels high, a handle is caught within 17 pixels but keeps the mouse up to 90.
constexpr float keepRadius = 90.0f / 438.0f;
constexpr float popupOffset = 0.036872145f;

constexpr float smallestHitDb = 1.0f;
constexpr float curveHitMargin = 3.0f;
constexpr float wheelSensitivity = 0.5f;
constexpr int popupDelayMs = 100;
} // namespace

BandIndex SpectrumComponentV2::findBandUnder (juce::Point<float> mouse) const
{
    // A band holds on to the mouse, so that the way to its popup may lead across other bands.
    if (hoveredBand && mouse.getDistanceFrom (getHandlePosition (*hoveredBand)) < keepRadius * (float) getHeight())
        return hoveredBand;

    // Handles come before curves, so a handle that lies inside another band's area can still be
    // picked.
    const auto handle = hitTestHandles (mouse);
    return handle ? handle : hitTestCurves (mouse);
}

BandIndex SpectrumComponentV2::hitTestHandles (juce::Point<float> mouse) const
{
    BandIndex nearest;
    // Starting at the hit radius rules out every handle further away. On a tie the lower band
    // wins.
    float nearestDistance = hitRadius * (float) getHeight();

    for (size_t band = 0; band < model.getNumBands(); ++band)
    {
        if (const float distance = mouse.getDistanceFrom (getHandlePosition (band)); distance < nearestDistance)
        {
            nearest = band;
            nearestDistance = distance;
        }
    }

    return nearest;
}

BandIndex SpectrumComponentV2::hitTestCurves (juce::Point<float> mouse) const
{
    for (size_t band = 0; band < model.getNumBands(); ++band)
    {
        const float level = model.getCurveLevel (band, xToFrequency (mouse.x));
        // The range sorts its two ends, so boosts and cuts both work. With 0 dB at y 200 and the
        // curve at y 150, the area runs from 147 to 203.
        const auto area = juce::Range<float>::between (eqDbToY (0.0f), eqDbToY (level)).expanded (curveHitMargin);

        // Without the level test, a band that is flat here would still be hit along the 0 dB line,
        // because the margin alone gives its area 6 pixels.
        if (std::abs (level) >= smallestHitDb && area.contains (mouse.y))
            return band;
    }

    return {};
}

void SpectrumComponentV2::setHoveredBand (BandIndex band)
{
    hoveredBand = band;
    plot.setHoveredBand (band);
    handles.setHoveredBand (band);
}

void SpectrumComponentV2::endDrag()
{
    drag.reset();
    plot.setDraggedBand ({});
}

void SpectrumComponentV2::endEditing()
{
    endDrag();
    setHoveredBand ({});
    showBandPopup (false);
}

void SpectrumComponentV2::mouseMove (const juce::MouseEvent& event)
{
    // JUCE sends drags, not moves, while a button is held, so a drag that is still open here has
    // missed its release.
    if (! plot.isVisible() || drag.has_value())
    {
        endEditing();
    }
    else if (! popup.isVisible() || ! popup.getBounds().contains (event.getPosition()))
    {
        // Over the visible popup this is skipped, so the hovered band stays while the mouse is
        // there.
        setHoveredBand (findBandUnder (event.position));
        updateBandPopup();
    }
}

// Only a press on the handle itself starts a drag. A band may also be hovered through its curve or
// the wider keep radius, and a press there must not move it.
void SpectrumComponentV2::mouseDown (const juce::MouseEvent& event)
{
    // Alt-clicks and double clicks act on release.
    if (! hoveredBand || event.mods.isAltDown() || event.getNumberOfClicks() > 1
        || event.position.getDistanceFrom (getHandlePosition (*hoveredBand)) >= hitRadius * (float) getHeight())
        return;

    drag.emplace (model.getBand (*hoveredBand), event.mods);
    plot.setDraggedBand (hoveredBand);

    if (! popup.isVisible())
        showBandPopup (true);
}

void SpectrumComponentV2::mouseDrag (const juce::MouseEvent& event)
{
    if (! drag.has_value())
        return;

    // Beyond the view's edge, frequency and level stop at the edge, while the vertical distance
    // passed on below is not limited.
    const auto mouse = getLocalBounds().toFloat().getConstrainedPoint (event.position);
    const float level = yToEqDb (mouse.y);
    drag->moveTo (xToFrequency (mouse.x), level, event.getDistanceFromDragStartY());

    if (! drag->changesQ())
        fitRangeToLevel (level);

    positionBandPopup();
}

// The order of the cases matters: a finished drag is not also taken as a click, and Alt wins over
// a double click. With one band soloed, a plain click on another band does nothing.
void SpectrumComponentV2::mouseUp (const juce::MouseEvent& event)
{
    const auto soloed = model.firstSoloedBand();

    if (drag.has_value())
    {
        endDrag();
        // The drag must be over by now, since mouseMove would take an open one as lost and end all
        // editing.
        mouseMove (event);
    }
    else if (hoveredBand && event.mods.isAltDown())
    {
        model.getBand (*hoveredBand).resetToDefaults();
        mouseMove (event);
    }
    else if (hoveredBand && event.getNumberOfClicks() > 1)
    {
        auto& band = model.getBand (*hoveredBand);
        band.setEnabled (! band.isEnabled());
    }
    else if (! hoveredBand || ! soloed)
    {
        PureSpectrumComponent::mouseUp (event);
    }
    else if (hoveredBand == soloed)
    {
        model.getBand (*soloed).clearSolo();
        popupBand.reset();
    }
}

void SpectrumComponentV2::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheel.isInertial || ! hoveredBand || (drag.has_value() && drag->changesQ()))
        return;

    auto& band = model.getBand (*hoveredBand);

    if (band.isPassFilter())
        return;

    // The gesture encloses the write, as hosts expect of a parameter change. A wheel delta of 0.1
    // moves the normalised Q by 0.05.
    band.beginQOrSlopeGesture();
    band.setQNormalised (band.getQNormalised() + wheel.deltaY * wheelSensitivity);
    band.endQOrSlopeGesture();
    positionBandPopup();
}

void SpectrumComponentV2::updateBandPopup()
{
    if (const auto soloed = model.firstSoloedBand())
    {
        popupBand = soloed;
        showBandPopup (true);
    }
    else if (! hoveredBand)
    {
        showBandPopup (false);
    }
    else if (popup.isVisible() && boundBand == hoveredBand)
    {
        popupBand = hoveredBand;
        positionBandPopup();
    }
    else if (popupBand != hoveredBand || ! popupDelay.isTimerRunning())
    {
        // Moves on the same band do not restart a running delay, so it counts from the first hover
        // and not from the last movement.
        popupBand = hoveredBand;
        popupDelay.startTimer (popupDelayMs);
    }
}

void SpectrumComponentV2::PopupDelay::timerCallback()
{
    // JUCE timers repeat until stopped, and the popup needs one call.
    stopTimer();

    if (! view.model.anyBandSoloed())
        view.showBandPopup (true);
}

void SpectrumComponentV2::showBandPopup (bool shouldShow)
{
    // Stopped in both cases, so that a pending delay cannot reopen a popup that was just hidden.
    popupDelay.stopTimer();

    if (! shouldShow || ! popupBand)
    {
        popup.setVisible (false);
        popup.detach();
        popupBand = boundBand = std::nullopt;
        return;
    }

    if (boundBand != popupBand)
    {
        boundBand = popupBand;
        popup.attach (model.getBand (*popupBand));
    }

    // Visibility comes first, because positionBandPopup does nothing for a hidden popup.
    popup.setVisible (true);
    positionBandPopup();
}

void SpectrumComponentV2::positionBandPopup()
{
    if (! popupBand || ! popup.isVisible())
        return;

    const auto handle = getHandlePosition (*popupBand);
    const auto size = popup.getLocalBounds().toFloat();
    const float offset = (float) getHeight() * popupOffset;

    // Below the handle the popup's empty margin may leave the view, or a small view would push it onto the handle.
    const float above = handle.y - size.getHeight() - offset;
    // With a height of 438, the offset is about 16. A popup 200 high goes to about y 84 for a
    // handle at 300, but below the handle, to about 166, for one at 150.
    const float top = above > 0.0f ? above : handle.y + offset;
    const int lowestTop = getHeight() - (above > 0.0f ? popup.getHeight() : EqChannelPopup::occupiedHeight);

    // The inner maxima keep the upper limit from falling below 0, which std::clamp does not allow.
    // A popup larger than the view starts at 0.
    popup.setTopLeftPosition (
        std::clamp ((int) (handle.x - size.getWidth() / 2.0f), 0, std::max (0, getWidth() - popup.getWidth())),
        std::clamp ((int) top, 0, std::max (0, lowestTop)));

    popup.setGainDragMode (rangeId);
    EqChannelPopup::tickChild (popup);
}
