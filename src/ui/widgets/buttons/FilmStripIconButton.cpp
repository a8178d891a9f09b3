#include "ui/widgets/buttons/FilmStripIconButton.h"

FilmStripIconButton::FilmStripIconButton (juce::Image iconStrip, float scale, const juce::String& name)
    : MidiConfigurableWidget (name),
      icon (std::move (iconStrip)),
      iconScale (scale)
{
    jassert (icon.isValid());
    setClickingTogglesState (true);
    setSize (icon.getWidth(), icon.getHeight() / 2);
}

void FilmStripIconButton::paint (juce::Graphics& g)
{
    TextButton::paint (g);

    if (! icon.isValid())
        return;

    const int frameHeight = icon.getHeight() / 2;
    const auto frame = icon.getClippedImage ({ 0, getToggleState() ? frameHeight : 0, icon.getWidth(), frameHeight });
    const auto bounds = getLocalBounds().toFloat();

    g.drawImage (frame, bounds.withSizeKeepingCentre (bounds.getWidth() * iconScale, bounds.getHeight() * iconScale),
                 juce::RectanglePlacement::centred);
}
