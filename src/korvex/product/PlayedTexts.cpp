#include "korvex/product/PlayedTexts.h"

#include "halden/core/Text.h"
#include "halden/dsp/filters/PreampEqFilter.h"
#include "korvex/product/ParameterIndex.h"
#include "korvex/product/StageRanges.h"
#include "korvex/product/keys/ValueNames.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <span>

namespace
{
using namespace ParameterIndex;

enum class Form
{
    slopeRatio,
    ignoredKnee,
    fetRelease,
    fetAutoRelease,
    gateAttenuation,
    gateSideChain,
    topSwitch,
    decaySlope,
    bassGain,
    trebleGain,
    wholeBits,
    releaseMode,
    unused,
    bandShape,
    bandSlope,
    noteValue,
    ditherNoise,
    levelGain,
    balance,
};

constexpr auto ratioUnits = ": 1";
constexpr auto notUsed = "not used";
constexpr auto infinite = "inf";

// The gate's detector filter works from this cutoff up, and below it there is none.
constexpr float lowestGateCutoffHz = 10.0f;

// The fet model's release runs on a time constant of the release and this share of the attack.
constexpr float attackShareOfRelease = 1.2f;

// Released automatically, it recovers in two stages: first this much faster, toward what a second envelope charged
// during the attacks, and then as that envelope decays, this much slower.
constexpr double autoReleaseSpeedUp = 8.2, slowEnvelopeSlowDown = 14.5;
constexpr auto stagesSeparator = ", then ";

// The tone stack's gains are told at these frequencies, toward the ends of what each pot shapes.
constexpr double bassHz = 20, trebleHz = 16000;
constexpr auto decayUnits = "dB/s", bassUnits = "dB at 20 Hz", trebleUnits = "dB at 16 kHz";

using Names = std::span<const char* const>;

/** Which of some equal slices of the travel a position is in, as the stages read their choices. */
std::size_t getSlice (float position, std::size_t count)
{
    const float slice = std::max (0.0f, position) * static_cast<float> (count);
    return static_cast<std::size_t> (std::min (slice, static_cast<float> (count - 1)));
}

/** The middle of a slice, where the panels put a choice. */
float getSliceMiddle (std::size_t slice, std::size_t count)
{
    return (static_cast<float> (slice) + 0.5f) / static_cast<float> (count);
}

/** Which of the names a typed text is, with or without the units and in any letter case. */
std::optional<std::size_t> findName (std::string_view typed, Names names, std::string_view units = {})
{
    const auto wanted = Halden::withoutUnits (std::string (typed), units);

    for (std::size_t name = 0; name < names.size(); ++name)
        if (Halden::withoutUnits (names[name], units) == wanted)
            return name;

    return std::nullopt;
}

bool isBandShape (int index)
{
    return (index >= preEqBand1Shape && index <= masterEqBand3Shape)
           || (index >= eq3Band1Shape && index <= eq3Band3Shape);
}

bool isBandSlope (int index)
{
    return (index >= preEqBand1Slope && index <= masterEqBand3Slope)
           || (index >= eq3Band1Slope && index <= eq3Band3Slope);
}

bool isSwitchOn (const PlayedTextContext& context, int index)
{
    return context.values.getParameterValue (index) >= 0.5f;
}

/** One compressor slot: the model that it plays, and its stock controls from the input level on. */
struct CompressorSlot
{
    CompressorKind kind;
    int inputLevel;
};

constexpr int attackOffset = 3, releaseOffset = 4, autoReleaseOffset = 6, outputLevelOffset = 8, autoMakeupOffset = 9,
              makeupOffsetOffset = 10;

/** Whether a control of the model that the slot plays does nothing while another of its controls stands where it
    does. The traced models' own controls, and the stock ones beside a traced model, keep the texts of their models. */
bool isUnusedInSlot (int index, const CompressorSlot& slot, const PlayedTextContext& context)
{
    switch (index - slot.inputLevel)
    {
        // The slope model's release modes past the first ignore its attack and release.
        case attackOffset:
        case releaseOffset:
            return slot.kind == CompressorKind::vca
                   && getSlice (context.values.getParameterValue (slot.inputLevel + autoReleaseOffset),
                                ValueNames::slopeReleaseModes.size())
                          > 0;

        // The automatic make-up takes the place of the output level, and leaves its offset out when it is off.
        case outputLevelOffset: return isSwitchOn (context, slot.inputLevel + autoMakeupOffset);
        case makeupOffsetOffset: return ! isSwitchOn (context, slot.inputLevel + autoMakeupOffset);
        default: return false;
    }
}

/** Whether a control plays nothing where the others stand. */
bool isUnused (int index, const PlayedTextContext& context)
{
    const CompressorSlot slots[] {
        { context.compressor, compressorInputLevel },
        { context.compressor2, compressor2InputLevel },
    };

    // The delay plays its time, or with the tempo the note.
    if (index == delayTime || index == delayTempo)
        return isSwitchOn (context, delayBpmSync) == (index == delayTime);

    return std::ranges::any_of (slots, [&] (const auto& slot) { return isUnusedInSlot (index, slot, context); });
}

/** The form of a text where the control plays. */
std::optional<Form> findActiveForm (int index, const PlayedTextContext& context)
{
    if (isBandShape (index))
        return Form::bandShape;

    if (isBandSlope (index))
        return Form::bandSlope;

    const auto whenFet = [] (CompressorKind kind, Form form)
    { return kind == CompressorKind::fet ? std::optional (form) : std::nullopt; };

    switch (index)
    {
        case compressorRatio:
            return context.compressor == CompressorKind::vca ? std::optional (Form::slopeRatio) : std::nullopt;
        case compressor2Ratio:
            return context.compressor2 == CompressorKind::vca ? std::optional (Form::slopeRatio) : std::nullopt;
        case compressorTracerRatio:
        case compressorTraceModelRatio:
        case compressor2TracerRatio:
        case compressor2TraceModelRatio: return Form::slopeRatio;
        case compressorKnee: return whenFet (context.compressor, Form::ignoredKnee);
        case compressor2Knee: return whenFet (context.compressor2, Form::ignoredKnee);
        case compressorRelease:
        case compressor2Release:
            return whenFet (index == compressorRelease ? context.compressor : context.compressor2,
                            isSwitchOn (context, index - releaseOffset + autoReleaseOffset) ? Form::fetAutoRelease
                                                                                            : Form::fetRelease);
        case compressorAutoRelease:
        case compressor2AutoRelease: return Form::releaseMode;
        case delayTempo: return Form::noteValue;
        case lofiResolutionType: return Form::ditherNoise;
        case inputLevel:
        case outputLevel: return Form::levelGain;
        case stereoBalance:
        case midSideBalance: return Form::balance;
        case gateRange: return Form::gateAttenuation;
        case gateInSidechainHighPassCutoff: return Form::gateSideChain;
        case cassetteWarbleStatus: return Form::topSwitch;
        case reverbDecay: return Form::decaySlope;
        case preampBass: return Form::bassGain;
        case preampTreble: return Form::trebleGain;
        case lofiBits: return Form::wholeBits;
        default: return std::nullopt;
    }
}

std::optional<Form> findForm (int index, const PlayedTextContext& context)
{
    return isUnused (index, context) ? std::optional (Form::unused) : findActiveForm (index, context);
}

std::string format (const char* pattern, double value)
{
    char text[32];
    std::snprintf (text, sizeof (text), pattern, value);

    // No sign on a zero, nor on what rounds to one.
    if (text[0] == '-' && std::strtod (text, nullptr) == 0)
        std::snprintf (text, sizeof (text), pattern, 0.0);

    return text;
}

/** The number of a typed text without its units, or none. */
std::optional<double> readNumber (std::string_view typed, std::string_view units)
{
    const auto number = Halden::withoutUnits (std::string (typed), units);
    return Halden::isNumber (number) ? std::optional (static_cast<double> (Halden::parseFloat (number))) : std::nullopt;
}

/** The slope models take the control as a slope 1 - 1/r, whose middle they keep a step away from. */
float toSlope (float position)
{
    if (position > 0.49f && position <= 0.5f)
        return 0.49f;

    return position >= 0.5f && position < 0.51f ? 0.51f : position;
}

double getSlopeRatio (float position)
{
    return 1.0 / static_cast<double> (1.0f - 2.0f * toSlope (position));
}

/** No slope plays a ratio between -1 and 1. */
std::optional<float> getRatioPosition (double ratio)
{
    if (std::abs (ratio) < 1)
        return std::nullopt;

    return std::clamp (static_cast<float> (0.5 * (1 - 1 / ratio)), 0.0f, 1.0f);
}

float getPlain (const PlayedTextContext& context, int index, float position)
{
    return context.layout.getParameterRange (index).toPlainValue (position);
}

float getPosition (const PlayedTextContext& context, int index, double plain)
{
    return context.layout.getParameterRange (index).normalise (static_cast<float> (plain), true);
}

float getAttackShareMs (const PlayedTextContext& context, int releaseIndex)
{
    const int attackIndex = releaseIndex - 1;
    return attackShareOfRelease * getPlain (context, attackIndex, context.values.getParameterValue (attackIndex));
}

/** The fet model's release time constant, of the release and a share of the attack, in milliseconds. */
double getFetTimeConstantMs (const PlayedTextContext& context, int releaseIndex, float position)
{
    return getPlain (context, releaseIndex, position) + getAttackShareMs (context, releaseIndex);
}

/** The fet model's two stages of the automatic release take these shares of the time constant. */
constexpr double autoReleaseShares[] { 1 / autoReleaseSpeedUp, slowEnvelopeSlowDown };

/** An envelope that moves by 1 / (ms x rate) of its distance in each sample closes to 1/e of it in this time. */
double getSampledTimeMs (double ms, double rate)
{
    return -1000 / (rate * std::log1p (-1000 / (ms * rate)));
}

/** The inverse of the one above. */
double getSteppedTimeMs (double sampledMs, double rate)
{
    return -1000 / (rate * std::expm1 (-1000 / (sampledMs * rate)));
}

/** A time with three significant digits, in seconds from one second on. */
std::string formatTime (double ms)
{
    if (ms >= 1000)
        return format (ms >= 10000 ? "%.1f s" : "%.2f s", ms / 1000);

    return format (ms >= 100 ? "%.0f ms" : ms >= 10 ? "%.1f ms" : ms >= 1 ? "%.2f ms" : "%.3f ms", ms);
}

/** Half a unit of a time's last digit as formatTime writes it, in milliseconds. */
double getHalfLastDigitMs (std::string_view text)
{
    const auto units = text.ends_with ("ms") ? 1.0 : 1000.0;
    const auto point = text.find ('.');
    std::size_t digits = 0;

    while (point != std::string_view::npos && point + digits + 1 < text.size()
           && std::isdigit (static_cast<unsigned char> (text[point + digits + 1])))
        ++digits;

    return 0.5 * units * std::pow (10.0, -static_cast<double> (digits));
}

/** The milliseconds of a typed time, in "ms" or "s", or in milliseconds without units. */
std::optional<double> readTimeMs (std::string_view typed)
{
    if (const auto ms = readNumber (typed, "ms"))
        return ms;

    const auto seconds = readNumber (typed, "s");
    return seconds ? std::optional (*seconds * 1000) : std::nullopt;
}

std::string getAutoReleaseText (double timeConstantMs, double rate)
{
    return formatTime (getSampledTimeMs (timeConstantMs * autoReleaseShares[0], rate)) + stagesSeparator
           + formatTime (getSampledTimeMs (timeConstantMs * autoReleaseShares[1], rate));
}

/** The time constant that a typed text of the two stages names: the middle of the constants that both stages' times
    show, or of the first stage's time alone. */
std::optional<double> readAutoReleaseMs (std::string_view typed, double rate)
{
    const auto stages = Halden::splitText (typed, ',');

    if (stages.size() > std::size (autoReleaseShares))
        return std::nullopt;

    double low = 0, high = INFINITY;

    for (std::size_t stage = 0; stage < stages.size(); ++stage)
    {
        auto stageText = Halden::withoutUnits (stages[stage], "");

        if (stageText.starts_with ("then"))
            stageText = Halden::withoutUnits (stageText.substr (4), "");

        const auto ms = readTimeMs (stageText);

        if (! ms || *ms <= 0)
            return std::nullopt;

        // Where the text was written here, its last digit was rounded.
        const double half = stages.size() > 1 ? getHalfLastDigitMs (stageText) : 0;
        const auto share = autoReleaseShares[stage];
        low = std::max (low, getSteppedTimeMs (std::max (*ms - half, 1e-3), rate) / share);
        high = std::min (high, getSteppedTimeMs (*ms + half, rate) / share);
    }

    return low <= high ? std::optional ((low + high) / 2) : std::nullopt;
}

/** The gate scales what it closes on by this gain. */
double getClosedGain (float rangePercent)
{
    return 1.0 - rangePercent * 0.01;
}

/** The reverb multiplies sample i of its response by exp (-i * rate): against the middle of the knob, where the rate
    is 0, its tail's level changes by this many decibels in each second, more steeply the faster the modules run. */
double getDecaySlope (float position, const PlayedTextContext& context)
{
    const auto ratePerSample = Halden::mapNormalisedToRange (StageRanges::reverbDecayRatePerSample, 1 - position);
    return -20 / std::numbers::ln10 * static_cast<double> (ratePerSample) * context.chainRate;
}

/** The knob's position for a slope: the inverse of the one above. */
float getDecayPosition (double slope, const PlayedTextContext& context)
{
    const auto& range = StageRanges::reverbDecayRatePerSample;
    const double ratePerSample = -slope * std::numbers::ln10 / 20 / context.chainRate;
    return std::clamp (1 - static_cast<float> ((ratePerSample - range.min) / (range.max - range.min)), 0.0f, 1.0f);
}

/** The tone stack's gain at a frequency in dB, against both pots in the middle, as it plays at the modules' rate. */
double getToneStackDb (float bass, float treble, double frequency, const PlayedTextContext& context)
{
    Halden::PreampEqFilter toneStack (static_cast<float> (context.chainRate));
    toneStack.setParameter (Halden::PreampEqFilter::bass, bass, false);
    toneStack.setParameter (Halden::PreampEqFilter::treble, treble);
    return 20 * std::log10 (toneStack.getMagnitudeForFrequency (frequency));
}

double getBassDb (float position, const PlayedTextContext& context)
{
    return getToneStackDb (position, context.values.getParameterValue (preampTreble), bassHz, context);
}

double getTrebleDb (float position, const PlayedTextContext& context)
{
    return getToneStackDb (context.values.getParameterValue (preampBass), position, trebleHz, context);
}

/** The grid has whole bits, rounded half away from zero as the degrader rounds them. */
double getBits (float position)
{
    return std::round (static_cast<double> (StageRanges::lofiBits.toPlainValue (position)));
}

/** The position halfway through the travel whose text, with one decimal, shows the number, or the nearer end where
    none does. The gain rises with the pot. */
float findGainPosition (double decibels, double (*getGain) (float, const PlayedTextContext&),
                        const PlayedTextContext& context)
{
    const auto getShown = [&] (float position) { return std::round (10 * getGain (position, context)) / 10; };
    const auto findFirst = [&] (auto isPast)
    {
        float low = 0, high = 1;

        if (isPast (getShown (low)))
            return low;

        for (int step = 0; step < 32; ++step)
        {
            const float middle = (low + high) / 2;
            (isPast (getShown (middle)) ? high : low) = middle;
        }

        return high;
    };

    const double shown = std::round (10 * decibels) / 10;
    const float from = findFirst ([shown] (double gain) { return gain >= shown; });
    const float to = findFirst ([shown] (double gain) { return gain > shown; });
    return from < to ? (from + to) / 2 : from;
}

/** The channels of a balance: left and right, or mid and side. */
std::pair<std::string_view, std::string_view> getBalanceChannels (int index)
{
    return index == stereoBalance ? std::pair { "L", "R" } : std::pair { "M", "S" };
}

/** The mix takes these shares of the processed signal into the two channels, as it plays them. */
std::pair<double, double> getWetShares (float position)
{
    const auto balance = static_cast<double> (position);
    return { std::min (1.0, 2 - 2 * balance), std::min (1.0, 2 * balance) };
}

/** The position of a balance's text: the middle of the positions whose whole percent it shows, and the ends exactly. */
std::optional<float> readBalance (std::string_view typed, int index)
{
    const auto [firstName, secondName] = getBalanceChannels (index);
    const auto parts = Halden::splitText (typed, '|');

    if (parts.size() != 2)
        return std::nullopt;

    const auto readShare = [] (const std::string& part, std::string_view name)
    { return readNumber (Halden::withoutUnits (Halden::withoutUnits (part, name), "%"), ""); };

    const auto first = readShare (parts[0], firstName), second = readShare (parts[1], secondName);

    if (! first || ! second || std::min (*first, *second) < 0 || std::max (*first, *second) > 100)
        return std::nullopt;

    if (*first < 100)
        return *first == 0 ? 1.0f : static_cast<float> (1 - (*first + 0.5) / 200);

    if (*second < 100)
        return *second == 0 ? 0.0f : static_cast<float> ((*second + 0.5) / 200);

    return 0.5f;
}

/** The kind of model in the slot of a release mode. */
CompressorKind getCompressorKind (int autoReleaseIndex, const PlayedTextContext& context)
{
    return autoReleaseIndex == compressorAutoRelease ? context.compressor : context.compressor2;
}

/** The names of the release modes that a model plays, none where it has no modes. */
Names getReleaseModes (CompressorKind kind)
{
    switch (kind)
    {
        case CompressorKind::fet: return ValueNames::fetReleaseModes;
        case CompressorKind::vca: return ValueNames::slopeReleaseModes;
        case CompressorKind::traced: break;
    }

    return {};
}

/** The input and output levels are gains of twice the position. */
constexpr float gainAtFullTravel = 2.0f;
constexpr auto minusInfinite = "-inf";

/** The lo-fi reads a stored value above 1 by its whole part, a choice that the host cannot reach. */
std::size_t getDitherNoise (float position, const PlayedTextContext& context)
{
    const float stored = context.values.getParameterValue (lofiResolutionType);

    if (position >= 1 && stored > 1)
        return std::min (static_cast<std::size_t> (stored), ValueNames::ditherNoises.size() - 1);

    return position >= 0.5f ? 1 : 0;
}
} // namespace

std::string getBalanceText (float position, std::string_view firstChannel, std::string_view secondChannel)
{
    const auto [first, second] = getWetShares (position);
    const auto percent = [] (double share) { return std::to_string (static_cast<int> (100 * share)); };
    return percent (first) + "% " + std::string (firstChannel) + " | " + percent (second) + "% "
           + std::string (secondChannel);
}

bool hasPlayedText (int index, const PlayedTextContext& context)
{
    return findForm (index, context).has_value();
}

std::string getPlayedText (int index, float position, const PlayedTextContext& context)
{
    switch (findForm (index, context).value_or (Form::topSwitch))
    {
        case Form::slopeRatio: return format ("%.1f : 1", getSlopeRatio (position));
        case Form::ignoredKnee: return notUsed;
        case Form::fetRelease: return format ("%.2f ms", getFetTimeConstantMs (context, index, position));
        case Form::fetAutoRelease:
            return getAutoReleaseText (getFetTimeConstantMs (context, index, position), context.chainRate);

        case Form::gateAttenuation:
        {
            const double gain = getClosedGain (getPlain (context, index, position));
            return gain > 0 ? format ("%.1f dB", -20 * std::log10 (gain)) : std::string (infinite) + " dB";
        }

        case Form::gateSideChain:
        {
            const float cutoff = getPlain (context, index, position);
            return cutoff >= lowestGateCutoffHz ? format ("%.0f Hz", cutoff) : "Off";
        }

        case Form::decaySlope: return format ("%.2f dB/s", getDecaySlope (position, context));
        case Form::bassGain: return format ("%.1f dB at 20 Hz", getBassDb (position, context));
        case Form::trebleGain: return format ("%.1f dB at 16 kHz", getTrebleDb (position, context));
        case Form::wholeBits: return format ("%.0f", getBits (position));

        case Form::releaseMode:
        {
            const auto modes = getReleaseModes (getCompressorKind (index, context));
            return modes.empty() ? notUsed : modes[getSlice (position, modes.size())];
        }

        case Form::unused: return notUsed;
        case Form::bandShape: return ValueNames::bandShapes[getSlice (position, ValueNames::bandShapes.size())];
        case Form::bandSlope: return ValueNames::sixSlopes[getSlice (position, ValueNames::sixSlopes.size())];
        case Form::noteValue: return ValueNames::getNoteDivision (position);
        case Form::ditherNoise: return ValueNames::ditherNoises[getDitherNoise (position, context)];

        case Form::levelGain:
        {
            const double gain = gainAtFullTravel * static_cast<double> (std::clamp (position, 0.0f, 1.0f));
            return gain > 0 ? format ("%.1f dB", 20 * std::log10 (gain)) : std::string (minusInfinite) + " dB";
        }

        case Form::balance:
        {
            const auto [first, second] = getBalanceChannels (index);
            return getBalanceText (position, first, second);
        }

        case Form::topSwitch: break;
    }

    return position >= 1 ? "On" : "Off";
}

namespace
{
std::optional<float> readForm (Form form, int index, std::string_view typed, const PlayedTextContext& context)
{
    const auto words = Halden::withoutUnits (std::string (typed), "");

    switch (form)
    {
        case Form::slopeRatio:
        {
            // Also as "3:1".
            auto ratio = readNumber (typed, ratioUnits);

            if (! ratio)
                ratio = readNumber (typed, ":1");

            return ratio ? getRatioPosition (*ratio) : std::nullopt;
        }

        case Form::fetAutoRelease:
        {
            const auto ms = readAutoReleaseMs (typed, context.chainRate);
            return ms ? std::optional (getPosition (context, index, *ms - getAttackShareMs (context, index)))
                      : std::nullopt;
        }

        case Form::ignoredKnee:
        {
            // The model ignores it, but the value stays for the model that does not.
            const auto knee = readNumber (typed, "dB");
            return knee ? std::optional (getPosition (context, index, *knee)) : std::nullopt;
        }

        case Form::fetRelease:
        {
            const auto ms = readNumber (typed, "ms");
            return ms ? std::optional (getPosition (context, index, *ms - getAttackShareMs (context, index)))
                      : std::nullopt;
        }

        case Form::gateAttenuation:
        {
            if (Halden::withoutUnits (std::string (typed), "dB") == infinite)
                return 1.0f;

            const auto decibels = readNumber (typed, "dB");

            if (! decibels)
                return std::nullopt;

            const double percent = 100 * (1 - std::pow (10.0, -std::max (*decibels, 0.0) / 20));
            return getPosition (context, index, percent);
        }

        case Form::gateSideChain:
        {
            if (words == "off")
                return 0.0f;

            const auto cutoff = readNumber (typed, "Hz");
            return cutoff ? std::optional (getPosition (context, index, *cutoff)) : std::nullopt;
        }

        case Form::decaySlope:
        {
            const auto slope = readNumber (typed, decayUnits);
            return slope ? std::optional (getDecayPosition (*slope, context)) : std::nullopt;
        }

        case Form::bassGain:
        case Form::trebleGain:
        {
            const bool bass = form == Form::bassGain;
            auto decibels = readNumber (typed, bass ? bassUnits : trebleUnits);

            if (! decibels)
                decibels = readNumber (typed, "dB");

            return decibels ? std::optional (findGainPosition (*decibels, bass ? getBassDb : getTrebleDb, context))
                            : std::nullopt;
        }

        case Form::wholeBits:
        {
            // A share of a bit plays as the whole bits that it rounds to.
            const auto bits = readNumber (typed, "bits");
            return bits
                       ? std::optional (StageRanges::lofiBits.normalise (static_cast<float> (std::round (*bits)), true))
                       : std::nullopt;
        }

        case Form::releaseMode:
        {
            const auto modes = getReleaseModes (getCompressorKind (index, context));

            if (modes.empty())
            {
                // The traced models ignore it, but the value stays for the models that do not.
                const auto value = readNumber (typed, "");
                return value ? std::optional (getPosition (context, index, *value)) : std::nullopt;
            }

            // The fet model's panel writes its two modes at the ends, the slope model's in the middle of each slice.
            const auto mode = findName (typed, modes);

            if (! mode)
                return std::nullopt;

            return modes.size() == 2 ? static_cast<float> (*mode) : getSliceMiddle (*mode, modes.size());
        }

        case Form::unused:
        {
            // What plays nothing still takes a value, read as where it plays, for when it does again.
            if (const auto active = findActiveForm (index, context))
                return readForm (*active, index, typed, context);

            const auto value = readNumber (typed, context.layout.getParameterDescriptor (index).units);
            return value ? std::optional (getPosition (context, index, *value)) : std::nullopt;
        }

        case Form::bandShape:
        case Form::bandSlope:
        case Form::noteValue:
        {
            const Names names = form == Form::bandShape   ? Names (ValueNames::bandShapes)
                                : form == Form::bandSlope ? Names (ValueNames::sixSlopes)
                                                          : Names (ValueNames::noteDivisions);
            const auto choice = findName (typed, names, form == Form::bandSlope ? "dB/oct" : "");
            return choice ? std::optional (getSliceMiddle (*choice, names.size())) : std::nullopt;
        }

        case Form::ditherNoise:
        {
            // Also by the texts that hosts showed before, and only the noises that the host's range reaches.
            if (const auto noise = findName (typed, ValueNames::ditherNoises); noise && *noise < 2)
                return static_cast<float> (*noise);

            break;
        }

        case Form::levelGain:
        {
            if (Halden::withoutUnits (std::string (typed), "dB") == minusInfinite)
                return 0.0f;

            const auto decibels = readNumber (typed, "dB");

            if (! decibels)
                return std::nullopt;

            return std::clamp (static_cast<float> (std::pow (10.0, *decibels / 20) / gainAtFullTravel), 0.0f, 1.0f);
        }

        case Form::balance: return readBalance (typed, index);
        case Form::topSwitch: break;
    }

    if (words == "on")
        return 1.0f;

    return words == "off" ? std::optional (0.0f) : std::nullopt;
}
} // namespace

std::optional<float> readPlayedText (int index, std::string_view typed, const PlayedTextContext& context)
{
    const auto form = findForm (index, context);
    return form ? readForm (*form, index, typed, context) : std::nullopt;
}
