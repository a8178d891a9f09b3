/*
 * Draws a module's background and runs its lock and remove switches. The lock state lives in the
 * session metadata: a click writes it, and refreshView reads it back.
 */
#include "ui/panels/base/IdentifiableModule.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "ui/look/images/CustomImageCache.h"

namespace
{
constexpr PanelLayout::SwitchPicture lockPicture { "ButtonLock.png", 0.25f };
constexpr PanelLayout::SwitchPicture removePicture { "ButtonRemove.png", 0.25f };
constexpr int switchX = 214;
constexpr int lockY = 36;
constexpr int removeY = 15;

// The two switches overlap. These strips, in their pictures' pixels, take no clicks.
constexpr double lockDeadTop = 53.0;
constexpr double removeDeadBottom = 35.0;
} // namespace

IdentifiableModule::IdentifiableModule (KorvexProfilerAudioProcessor& owner, PanelForm panelForm,
                                        const juce::String& name, ModuleId id, const char* background)
    : PanelView (owner, panelForm, name),
      moduleId (id),
      backgroundImage (background),
      lockButton (addButton (lockPicture, switchX, lockY)),
      removeButton (addButton (removePicture, switchX, removeY))
{
    // JUCE paints nothing behind an opaque component, so paint has to cover the whole bounds.
    setOpaque (true);

    lockButton.setTooltip ("Lock module");
    lockButton.onClick = [this] { korvex.setSessionMetadataChecked (getLockKey(), lockButton.getToggleState()); };

    removeButton.setTooltip ("Remove module");
    removeButton.setClickingTogglesState (false);
    removeButton.setMomentary (true);
    removeButton.onClick = [this] { korvex.removeModule (moduleId); };
}

void IdentifiableModule::paint (juce::Graphics& g)
{
    CustomImageCache::getImage (backgroundImage)->drawWhole (g, getLocalBounds());
}

void IdentifiableModule::refreshView()
{
    PanelView::refreshView();
    // Set without notification, so that reading the stored state does not trigger onClick and
    // write it again.
    lockButton.setToggleState (getSessionFlag (getLockKey()), juce::dontSendNotification);
}

void IdentifiableModule::layoutComponents()
{
    // The base class places the switches first, because the hit rectangles are cut from their
    // local bounds.
    PanelView::layoutComponents();
    // Local bounds ignore the button's transform, so the strip is scaled by the panel's scale
    // alone: at 1.5 it is 53 * 1.5 = 79.5, cut to 79.
    lockButton.setHitRectangle (lockButton.getLocalBounds().withTrimmedTop ((int) (getScale() * lockDeadTop)));
    removeButton.setHitRectangle (
        removeButton.getLocalBounds().withTrimmedBottom ((int) (getScale() * removeDeadBottom)));
}
