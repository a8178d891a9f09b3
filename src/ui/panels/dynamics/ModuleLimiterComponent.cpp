/*
 * Builds the limiter's panel, feeds its three meter pairs, and can link threshold and ceiling so
 * that moving one moves the other. The link is kept as an offset in the program's metadata, not in
 * a member. toggleLink() writes it, getLinkOffset() reads it, refreshView() shows it on the
 * button, and the callbacks set by link() apply it when a knob's value changes.
 */
#include "ui/panels/dynamics/ModuleLimiterComponent.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/ParameterIndex.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "korvex/product/keys/SessionKeys.h"
#include "ui/look/Fonts.h"

namespace
{
using namespace PanelLayout;
using namespace ParameterIndex;

constexpr ValueRange levelRange { -30.0f, 0.0f, 1, "dB" };
// Has no caption of its own; the captions table places it at x 38, a little to the right of the
// knob's 35.
constexpr Knob thresholdKnob { limiterThreshold, nullptr, 4, 35, 356, 308, levelRange };
constexpr Knob ceilingKnob { limiterCeiling, "CEILING", 4, centreColumn, 356, 308, levelRange };
constexpr Knob releaseKnob { limiterRelease, "RELEASE", 4, 193, 356, 308 }; // shows the host's texts

constexpr Meters inputRow { 35, 185, 207, Fill::upwards };
constexpr Meters outputRow { centreColumn, 185, 207, Fill::upwards };
constexpr Meters reductionRow { 193, 185, 207, Fill::downwards };

constexpr Caption captions[] {
    { "THRESHOLD", 38, 391, 72 },
    { "INPUT", inputRow.x, 69, 74, CaptionStyle::meter },
    { "OUTPUT", outputRow.x, 69, 74, CaptionStyle::meter },
    { "GR", reductionRow.x, 69, 74, CaptionStyle::meter },
};

constexpr SwitchPicture linkPicture { .image = "ButtonLink.png", .scale = 0.5f, .inverted = true };
constexpr juce::Point linkCentre { 75, 320 };

// Programs say "not linked" with an offset that two positions cannot have.
constexpr double unlinked = ProgramValues::defaultLinkThresholdCeiling;
// Positions run from 0 to 1, so their difference is at least -1. The unlinked value has to lie
// below this limit, or getLinkOffset() would take it for a link.
constexpr double lowestLinkOffset = -1.0;
} // namespace

ModuleLimiterComponent::ModuleLimiterComponent (KorvexProfilerAudioProcessor& owner, PanelForm panelForm,
                                                const juce::String& name)
    : WaveformModule (owner, panelForm, name, ModuleId::limiter, "ModuleLimiterDark.png",
                      SessionKeys::waveformViewIsLimiter, PanelLayout::narrowTitleRightOfCentre),
      inputMeters (addMeters (inputRow)),
      outputMeters (addMeters (outputRow)),
      reductionMeters (addMeters (reductionRow)),
      linkButton (addButton (linkPicture, linkCentre.x, linkCentre.y))
{
    addCaptions (captions);

    const auto typeface = getInterSemiBoldTypeface();
    // The offset is threshold minus ceiling, so the ceiling is found by subtracting it and the
    // threshold by adding it. The signs in these two calls must stay opposite.
    link (addKnobWithReadout (thresholdKnob, typeface), limiterCeiling, -1.0f);
    link (addKnobWithReadout (ceilingKnob, typeface), limiterThreshold, 1.0f);
    showHostTexts (addKnobWithReadout (releaseKnob, typeface), limiterRelease);

    linkButton.setTitle ("Link threshold and ceiling");
    // The button is created before the knobs, and later siblings would otherwise lie in front of
    // it and could take its clicks.
    linkButton.setAlwaysOnTop (true);
    linkButton.onClick = [this] { toggleLink(); };

    finishConstruction();
}

void ModuleLimiterComponent::tickView()
{
    if (! isModuleOn())
    {
        // The list holds copies of the pairs, but their references still lead to the panel's own
        // meters.
        for (const auto& pair : { inputMeters, outputMeters, reductionMeters })
            pair.show (0.0f);

        return;
    }

    // Asked for on each tick and not stored, so the meters follow whichever limiter is active.
    const auto& limiter = korvex.engine.getActiveLimiter();
    const bool isStereo = hasRightChannel (korvex.getTotalNumOutputChannels());

    // Takes the scale as an argument because levels and reduction fill the bars differently.
    // Without a right channel, the left value goes to both bars.
    const auto show = [isStereo] (const MeterPair& pair, auto scale, double left, double right)
    { pair.show (scale (left), scale (isStereo ? right : left)); };

    show (inputMeters, MeterScale::fromLevel, limiter.getInputLevelLeft(), limiter.getInputLevelRight());
    show (outputMeters, MeterScale::fromLevel, limiter.getOutputLevelLeft(), limiter.getOutputLevelRight());
    show (reductionMeters, MeterScale::fromReductionGain, limiter.getGainLeft(), limiter.getGainRight());
}

void ModuleLimiterComponent::refreshView()
{
    WaveformModule::refreshView();
    // Silent, because a notification could run onClick and toggle the link that is only being
    // shown.
    linkButton.setToggleState (getLinkOffset().has_value(), juce::dontSendNotification);
}

bool ModuleLimiterComponent::isShownInAnalyser() const
{
    // The limiter's flag alone is not enough: while the spectrum flag is set, the answer is false.
    return getSessionFlag (SessionKeys::waveformViewIsLimiter) && ! getSessionFlag (SessionKeys::showSpectrum);
}

std::optional<float> ModuleLimiterComponent::getLinkOffset() const
{
    const auto offset =
        Halden::json::asDouble (korvex.getProgramMetadata (ProgramKeys::linkThresholdCeiling), unlinked);
    // An offset of 0 is a valid link between equal positions, so callers have to test whether the
    // optional is filled, not whether its value is zero.
    return offset >= lowestLinkOffset ? std::optional ((float) offset) : std::nullopt;
}

void ModuleLimiterComponent::toggleLink()
{
    // A threshold at 0.6 and a ceiling at 0.9 give -0.3. The distance is taken at the moment of
    // linking and stays the same until the link is toggled again or the program's entry changes.
    const double offset = getValue (limiterThreshold) - getValue (limiterCeiling);
    korvex.setProgramMetadataWithUndo (ProgramKeys::linkThresholdCeiling, getLinkOffset() ? unlinked : offset);
}

void ModuleLimiterComponent::link (juce::Slider& knob, int otherParameter, float offsetSign)
{
    // This takes the knob's single onValueChange slot, so assigning another function there would
    // drop the link. The offset is read on each change, so the callback stays installed while
    // unlinked and does nothing.
    knob.onValueChange = [this, &knob, otherParameter, offsetSign]
    {
        if (const auto offset = getLinkOffset())
        {
            // With an offset of -0.3, moving the threshold to 0.5 puts the ceiling at 0.5 + 0.3 =
            // 0.8, and moving the ceiling to 0.7 puts the threshold at 0.7 - 0.3 = 0.4.
            const float position = (float) knob.getValue() + offsetSign * *offset;
            // A threshold at 0.8 would ask for a ceiling of 1.1, which is held at 1. The limit
            // affects only the position written here, not the stored offset.
            writeParameter (processor, otherParameter, juce::jlimit (0.0f, 1.0f, position), Gesture::with);
        }
    };
}
