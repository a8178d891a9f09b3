/*
 * Builds the de-esser's panel and darkens it while the listen parameter is on. A click on the
 * listen switch and refreshView() both lead to followListenParameter(), which updates the
 * listening flag and asks for a repaint. paintOverChildren() then draws a cached overlay with
 * holes around three controls, building it first if there is none. layoutComponents() discards
 * that image, because the holes depend on the scale and on where the controls lie.
 */
#include "ui/panels/dynamics/ModuleDeesser.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/ParameterIndex.h"

namespace
{
using namespace PanelLayout;
using namespace ParameterIndex;

constexpr Knob knobs[] {
    { deesserOutputGain, "OUTPUT", 1, rightColumn, 105, 73, ValueRange { -12.0f, 12.0f, 1, "dB" }, 72 },
    { deesserThreshold, "THRESHOLD", 2, leftColumn, 185, 141, ValueRange { -80.0f, 0.0f, 1, "dB" } },
    { deesserMix, "MIX", 2, rightColumn, 185, 141, wholePercent, 64 },
};

// Kept out of the table because the overlay needs the knob that addKnob() returns.
constexpr Knob frequencyRow {
    deesserFrequency, "FREQUENCY", 1, leftColumn, 105, 73, ValueRange { 600.0f, 10000.0f, 0, "Hz" }
};

constexpr Caption captions[] { { "AUDIO", centreColumn, 311, 64 }, { "SIDECHAIN", centreColumn, 356, 78 } };
constexpr Switch listenRow { deesserListen, centreColumn, 87, { "ButtonEQListen.png", 0.4f } };
constexpr Menu bandModeMenu { centreColumn, 330 };
constexpr Menu filterTypeMenu { centreColumn, 375 };
constexpr Meters reductionRow { centreColumn, 195, 187, Fill::downwards };

// The captions that stay lit with their controls, in design pixels.
const juce::Rectangle<float> frequencyCaptionArea { 2.0f, 128.0f, 86.0f, 24.0f };
const juce::Rectangle<float> sidechainCaptionArea { 70.0f, 345.0f, 90.0f, 30.0f };

constexpr int overlayOversampling = 4;
constexpr int overlayFadePixels = 36;
constexpr float overlayDarkness = 0.6f;
constexpr float highlightMargin = 3.0f;

/** Clears the area of the overlay, with a fade from its edges inwards. */
void cutHighlight (juce::Image& overlay, juce::Rectangle<int> area)
{
    // Only the pixels within the image are written, but the depth below is measured from the full
    // area, so a highlight cut off by the panel's edge does not fade there.
    const auto inside = area.getIntersection (overlay.getBounds());
    const juce::Image::BitmapData pixels (overlay, juce::Image::BitmapData::readWrite);

    for (int y = inside.getY(); y < inside.getBottom(); ++y)
    {
        for (int x = inside.getX(); x < inside.getRight(); ++x)
        {
            // Distance to the nearest edge, in overlay pixels. At 0 the shade equals the
            // surrounding darkness, so no seam shows; at 18 the alpha is 0.5 * 0.6 = 0.3; from 36
            // on the pixel is clear.
            const int depth =
                std::min ({ x - area.getX(), area.getRight() - x, y - area.getY(), area.getBottom() - y });
            const float shade = std::max (0.0f, 1.0f - (float) depth / overlayFadePixels);
            // This replaces the pixel instead of blending with it, so where two areas overlap, the
            // later one decides.
            pixels.setPixelColour (x, y, juce::Colours::black.withAlpha (shade * overlayDarkness));
        }
    }
}
} // namespace

ModuleDeesser::ModuleDeesser (KorvexProfilerAudioProcessor& owner, PanelForm panelForm, const juce::String& name)
    : IdentifiableModule (owner, panelForm, name, ModuleId::deesser, "ModuleDeesserDark.png"),
      reductionMeters (addMeters (reductionRow)),
      frequencyKnob (addKnob (frequencyRow)),
      listenSwitch (addSwitch (listenRow)),
      filterTypeButton (addMenu (filterTypeMenu, { deesserBandpass, { "HP", "BP" } }))
{
    addHeader ("DEESSER", deesserStatus, narrowTitle);
    addCaptions (captions);
    addKnobs (knobs);
    listenSwitch.onClick = [this] { followListenParameter(); };

    auto& bandModeButton = addMenu (bandModeMenu, { deesserWideband, { "Split", "Wideband" } });

    if (isSnapshot())
    {
        // Only the texts change, not the parameters. A later refresh() of either menu would put
        // its own item's text back.
        filterTypeButton.setButtonText ("Highpass");
        bandModeButton.setButtonText ("Split");
    }

    finishConstruction();
}

void ModuleDeesser::paintOverChildren (juce::Graphics& g)
{
    if (! listening)
        return;

    // Built on demand, so resizing costs nothing here while the overlay is not in use.
    if (! listenOverlay.isValid())
        buildListenOverlay();

    g.drawImage (listenOverlay, getLocalBounds().toFloat());
}

void ModuleDeesser::tickView()
{
    // A gain of 1 stands for no reduction and empties the bars when the module is off. A gain of
    // 0.5 is about 6 dB of reduction and fills 0.2 of them.
    const double gain = isModuleOn() ? korvex.engine.getChain().getDeesserLevel() : 1.0;
    reductionMeters.show (MeterScale::fromReductionGain (gain));
}

void ModuleDeesser::refreshView()
{
    // The base class refreshes first; the overlay then follows a listen parameter that changed
    // without a click.
    IdentifiableModule::refreshView();
    followListenParameter();
}

void ModuleDeesser::layoutComponents()
{
    IdentifiableModule::layoutComponents();
    listenOverlay = {};
}

void ModuleDeesser::followListenParameter()
{
    // Compares with the parameter, not with the switch, and repaints only on a change, so repeated
    // calls are cheap.
    if (listening != isOn (deesserListen))
    {
        listening = ! listening;
        repaint();
    }
}

void ModuleDeesser::buildListenOverlay()
{
    const auto scale = (float) getScale();

    // The last argument skips clearing the new image, since the next line fills all of it. The
    // image has four times the panel's width and height and is scaled down when drawn, which
    // smooths the fades.
    listenOverlay = { juce::Image::ARGB, overlayOversampling * getWidth(), overlayOversampling * getHeight(), false };
    listenOverlay.clear (listenOverlay.getBounds(), juce::Colours::black.withAlpha (overlayDarkness));

    const auto highlight =
        [&] (const juce::Component& control, juce::Rectangle<float> caption, float growX, float growY)
    {
        // The control's bounds are already in the panel's current pixels, while the caption's area
        // is in design pixels and has to be scaled before the two are joined.
        const auto group = control.getBoundsInParent().toFloat().getUnion (caption * scale);
        // Each side grows by a share of the group's size plus 3 design pixels. At a scale of 1, a
        // group 80 wide with growX 0.1 gains 8 + 3 = 11 pixels on the left and on the right.
        const auto grown = group.expanded (growX * group.getWidth() + highlightMargin * scale,
                                           growY * group.getHeight() + highlightMargin * scale);
        cutHighlight (listenOverlay, grown.toType<int>() * overlayOversampling);
    };

    highlight (frequencyKnob, frequencyCaptionArea, 0.1f, 0.075f);
    highlight (filterTypeButton, sidechainCaptionArea, 0.05f, 0.05f);
    // An empty caption adds nothing to the union, so only the switch's own bounds are highlighted.
    highlight (listenSwitch, {}, 0.05f, 0.05f);
}
