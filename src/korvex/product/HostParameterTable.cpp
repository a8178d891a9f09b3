/*
 * Defines the host parameters on a program from constant tables. A row joins an index, a name and
 * a normalised default to a form, which describe() turns into the range or texts that the host
 * shows. Single parameters have absolute indices and full names, while blocks that occur more than
 * once share rows, and define() adds a prefix and a first index to them. The EQ and traced
 * compressor functions build their rows on the spot, because the indices, defaults or names differ
 * from one block to the next.
 */
#include "korvex/product/HostParameterTable.h"

#include "korvex/product/ParameterBlocks.h"
#include "korvex/product/StageRanges.h"

#include <span>
#include <string>

namespace
{
using Halden::CurveType;
using Halden::Program;

/** How a parameter is shown to the host. */
struct Form
{
    // Only a number uses the range, units and decimals below; describe() gives the other two kinds
    // fixed texts.
    enum class Kind
    {
        number,
        toggle,
        slopeChoice
    };

    Kind kind = Kind::number;
    // Forms that set no range, such as plain, show whatever ParameterRange has by default.
    Halden::ParameterRange range {};
    const char* units = "";
    int decimals = 2;
};

// Leaves the curve at ParameterRange's default, unlike skewed(), which sets slowStart.
constexpr Form linear (float min, float max, const char* units, int decimals)
{
    return { Form::Kind::number, { min, max }, units, decimals };
}

// Takes only the two ends of the range and drops its curve. Use curved() for a range whose curve
// must reach the host, or the values shown will follow a different scale.
constexpr Form linear (const Halden::ParameterRange& range, const char* units, int decimals)
{
    return linear (range.min, range.max, units, decimals);
}

constexpr Form skewed (float min, float max, const char* units, int decimals)
{
    return { Form::Kind::number, { min, max, CurveType::slowStart }, units, decimals };
}

// Passes the range on whole, with its own curve.
constexpr Form curved (const Halden::ParameterRange& range, const char* units, int decimals)
{
    return { Form::Kind::number, range, units, decimals };
}

constexpr Form decibels (float min, float max)
{
    return linear (min, max, "dB", 1);
}

// No units and two decimals, for values that have no physical scale to show, such as the balances.
constexpr Form plain {};
constexpr Form onOff { .kind = Form::Kind::toggle };
constexpr Form cutSlope { .kind = Form::Kind::slopeChoice };
constexpr Form percent = linear (0, 100, "%", 0);
// The curve makes a normalised frequency differ from its share of the range. On a straight scale 6
// kHz would be at 5980 / 21980, about 0.272, but the default for that band is 0.770839.
constexpr Form eqFrequency = skewed (20, 22000, "Hz", 0);
// The range comes from the header, with its slowStart curve, and the remaining fields keep the
// defaults of a number.
constexpr Form eqBandwidth { .range = eqBandwidthRange };
constexpr Form sideChainHighPass = linear (StageRanges::sideChainHighPassHz, "Hz", 2);

// Normalised values in the order of the toggle's texts, "Off" and then "On".
constexpr float off = 0.0f;
constexpr float on = 1.0f;

/** Presets store values by name, so even the names that were cut short must stay as they are. */
struct Row
{
    // An absolute host index, or an offset when define() is given a first index.
    int index;
    // Follows the prefix directly, so any space between them has to be part of the prefix.
    const char* name;
    // A place from 0 to 1 on the form's scale, not a value in its units: 1 on a threshold from -80
    // to 0 dB means 0 dB.
    float normalisedDefault;
    Form form;
};

// Defaults are worked back from the value they should show, so a change of range moves the value
// unless the default changes too. Clipper OutputGain runs from -12 to 36 dB, and 0.25 of those 48
// dB lands on 0 dB. Deesser Frequency gives 600 + 0.3617021 * 9400, or 4000 Hz, and
// TransientDesigner SidechainFreq gives 30 + 0.11468813 * 4970, or 600 Hz. Gate Hold and Gate
// Release spell the sum out, for 15 ms and 250 ms.
constexpr Row singleParameters[] {
    { ParameterIndex::inputLevel, "Input Level", 0.5f, plain },
    { ParameterIndex::preampStatus, "Preamp Status", on, onOff },
    { ParameterIndex::transientDesignerStatus, "TransientDesigner Status", off, onOff },
    { ParameterIndex::deesserStatus, "Deesser Status", off, onOff },
    { ParameterIndex::delayStatus, "Delay Status", off, onOff },
    { ParameterIndex::reverbStatus, "Reverb Status", off, onOff },
    { ParameterIndex::limiterStatus, "Limiter Status", off, onOff },

    { ParameterIndex::preampDrive, "Preamp Drive", 0.5f, decibels (-36, 36) },
    { ParameterIndex::preampBass, "Preamp Bass", 0.5f, decibels (-15, 15) },
    { ParameterIndex::preampTreble, "Preamp Treble", 0.5f, decibels (-15, 15) },
    { ParameterIndex::preampTubeMix, "Preamp Tube Mix", 0.5f, percent },
    { ParameterIndex::preampTapeMix, "Preamp Tape Mix", 0.5f, percent },
    { ParameterIndex::preampLevel, "Preamp Level", 0.5f, decibels (-36, 36) },

    { ParameterIndex::transientDesignerOutputGain, "TransientDesigner OutputGain", 0.5f, decibels (-20, 20) },
    // Shares of the largest amount, in decibels for each unit of the envelope: what they give depends on the input's
    // level.
    { ParameterIndex::transientDesignerAttack, "TransientDesigner Attack", 0.5f, linear (-100, 100, "%", 0) },
    { ParameterIndex::transientDesignerSustain, "TransientDesigner Sustain", 0.5f, linear (-100, 100, "%", 0) },
    { ParameterIndex::transientDesignerSidechainOn, "TransientDesigner SidechainOn", off, onOff },
    { ParameterIndex::transientDesignerSidechainFreq, "TransientDesigner SidechainFreq", 0.11468813f,
      linear (30, 5000, "Hz", 2) },
    { ParameterIndex::transientDesignerLimiter, "TransientDesigner Limiter", off, onOff },
    { ParameterIndex::transientDesignerBandpass, "TransientDesigner Bandpass", off, onOff },

    { ParameterIndex::deesserOutputGain, "Deesser OutputGain", 0.5f, decibels (-12, 12) },
    { ParameterIndex::deesserThreshold, "Deesser Threshold", 1, decibels (-80, 0) },
    { ParameterIndex::deesserMix, "Deesser Mix", 1, percent },
    { ParameterIndex::deesserFrequency, "Deesser Frequency", 0.3617021f, linear (600, 10000, "Hz", 2) },
    { ParameterIndex::deesserListen, "Deesser Listen", off, onOff },
    { ParameterIndex::deesserWideband, "Deesser Wideband", off, onOff },
    { ParameterIndex::deesserBandpass, "Deesser Bandpass", off, onOff },

    { ParameterIndex::delayMix, "Delay Mix", 0.5f, percent },
    { ParameterIndex::delayTime, "Delay Time", 0.5f, linear (1, 2000, "ms", 2) },
    { ParameterIndex::delayTempo, "Delay Tempo", 0.5f, plain },
    { ParameterIndex::delayBpmSync, "Delay Bpm Sync", off, onOff },
    { ParameterIndex::delayFeedback, "Delay Feedback", 0.5f, percent },
    { ParameterIndex::delayHighPass, "Delay HPF", 0, curved (StageRanges::delayHighPassHz, "Hz", 0) },
    { ParameterIndex::delayLowPass, "Delay LPF", 1, curved (StageRanges::delayLowPassHz, "Hz", 0) },
    { ParameterIndex::delayModulationFactor, "Delay Modulation Factor", 0, percent },
    { ParameterIndex::delayModulationRate, "Delay Modulation Rate", 0.5f,
      curved (StageRanges::delayModulationRateHz, "Hz", 2) },
    { ParameterIndex::delayPingPongMode, "Delay PingPong Mode", off, onOff },

    { ParameterIndex::reverbMix, "Reverb Mix", 0.5f, percent },
    { ParameterIndex::reverbPreDelay, "Reverb PreDelay", 0, linear (0, 500, "ms", 2) },
    { ParameterIndex::reverbDecay, "Reverb Decay", 0.5f, linear (50, 150, "%", 2) },
    { ParameterIndex::reverbHighPass, "Reverb HPF", 0, linear (10, 5000, "Hz", 0) },
    { ParameterIndex::reverbLowPass, "Reverb LPF", 1, linear (500, 22000, "Hz", 0) },
    { ParameterIndex::reverbModulationFactor, "Reverb Modulation Factor", 0, percent },
    { ParameterIndex::reverbModulationRate, "Reverb Modulation Rate", 0.5f,
      linear (StageRanges::reverbModulationRateHz, "Hz", 2) },

    { ParameterIndex::limiterThreshold, "Limiter Threshold", 1, decibels (-30, 0) },
    { ParameterIndex::limiterRelease, "Limiter Release", 0.5f, linear (StageRanges::limiterReleaseMs, "ms", 2) },
    // Reserved, and known to hosts and presets by its placeholder's name, but it sets the limiter's look-ahead.
    { ParameterIndex::limiterLookAhead, "Parameter 110", 0.5f, linear (StageRanges::limiterLookAheadMs, "ms", 2) },
    { ParameterIndex::limiterCeiling, "Limiter Ceiling", 1, decibels (-30, 0) },

    { ParameterIndex::mixLevel, "Mix Level", 1, percent },
    { ParameterIndex::stereoBalance, "Stereo Balance", 0.5f, plain },
    { ParameterIndex::stereoLink, "StereoLink", 1, percent },
    { ParameterIndex::midSideBalance, "MidSide Balance", 0.5f, plain },
    { ParameterIndex::midSideProcessing, "MidSide Processing", off, onOff },
    { ParameterIndex::outputLevel, "Output Level", 0.5f, plain },
    { ParameterIndex::phaseInvert, "Phase Invert", off, onOff },
    { ParameterIndex::preampDriveLevelLink, "Preamp DriveLevelLink", off, onOff },

    { ParameterIndex::clipperStatus, "Clipper Status", off, onOff },
    { ParameterIndex::clipperCeiling, "Clipper Ceiling", 1, decibels (-36, 0) },
    { ParameterIndex::clipperSoftness, "Clipper Softness", 0, percent },
    { ParameterIndex::clipperOutputGain, "Clipper OutputGain", 0.25f, decibels (-12, 36) },

    { ParameterIndex::lofiStatus, "LoFi Status", off, onOff },
    { ParameterIndex::lofiQuality, "LoFi Quality", 1, percent },
    { ParameterIndex::lofiAntiAliasing, "LoFi Anti-Aliasing", 0.5f, percent },
    { ParameterIndex::lofiBits, "LoFi Bits", 1, linear (2, 16, "", 2) },
    { ParameterIndex::lofiResolution, "LoFi Resolution", 0, percent },
    { ParameterIndex::lofiResolutionType, "LoFi Resolution Type", off, onOff },
    { ParameterIndex::lofiMix, "LoFi Mix", 1, percent },

    { ParameterIndex::cassetteStatus, "Cassette Status", off, onOff },
    { ParameterIndex::cassetteDrive, "Cassette Drive", 0, percent },
    { ParameterIndex::cassetteTension, "Cassette Tension", 0, percent },
    { ParameterIndex::cassetteWow, "Cassette Wow", 0, percent },
    { ParameterIndex::cassetteFlutter, "Cassette Flutter", 0, percent },
    { ParameterIndex::cassetteWarbleStatus, "Cassette Warble Status", off, onOff },
    { ParameterIndex::cassetteAge, "Cassette Age", 1, percent },
    { ParameterIndex::cassetteHiss, "Cassette Hiss", 0, percent },

    { ParameterIndex::gateStatus, "Gate Status", off, onOff },
    { ParameterIndex::gateAttack, "Gate Attack", 0, linear (0.01f, 1000, "ms", 2) },
    { ParameterIndex::gateHold, "Gate Hold", (15.0f - 1.0f) / (250.0f - 1.0f), linear (1, 250, "ms", 2) },
    { ParameterIndex::gateRelease, "Gate Release", (250.0f - 0.01f) / (5000.0f - 0.01f),
      linear (0.01f, 5000, "ms", 2) },
    { ParameterIndex::gateThreshold, "Gate Threshold", 0.9f, decibels (-60, -0.0f) },
    { ParameterIndex::gateRange, "Gate Range", 1, decibels (0, 100) },
    { ParameterIndex::gateInSidechainHighPassCutoff, "Gate In Sidechain HP Cutoff", 0, skewed (0, 500, "Hz", 0) },
};

// Indices count from the compressor's input level.
constexpr Row compressorControls[] {
    { 0, "InputLevel", 0.5f, decibels (-18, 18) },
    { 1, "Threshold", 1, linear (-40, 0, "dB", 2) },
    { 2, "Ratio", 0.5f, skewed (1.5f, 20, ": 1", 1) },
    { 3, "Attack", 0.5f, linear (0.5f, 400, "ms", 2) },
    { 4, "Release", 0.5f, linear (1, 2000, "ms", 2) },
    { 5, "Knee", 0, linear (0, 30, "dB", 2) },
    { 6, "AutoRelease", 0, plain },
    { 7, "SideChainFilter", 0, sideChainHighPass },
    { 8, "OutputLevel", 0.5f, decibels (-18, 18) },
    { 9, "AutoMakeupGain", off, onOff },
    { 10, "AutoMakeupOffset", 1, decibels (-18, 0) },
    { 11, "Mix", 1, percent },
};

// One run of six parameters with consecutive indices, which defineTracedCompressor fills in from
// the ratio to the mix.
struct TracedCompressor
{
    // The index of the ratio; the other five count on from it.
    int firstIndex;
    const char* prefix;
    // Kept for each block because the names are cut at different places. Joined to its prefix,
    // each makes a full name of 30 or 31 characters.
    const char* sideChainName;
};

// Each compressor has two such blocks, and their first indices must leave room for six parameters.
constexpr TracedCompressor tracedCompressors[] {
    { ParameterIndex::compressorTracerRatio, "CompressorTracer ", "SideChainFilt" },
    { ParameterIndex::compressorTraceModelRatio, "CompressorTraceModel ", "SideChainF" },
    { ParameterIndex::compressor2TracerRatio, "Compressor2Tracer ", "SideChainFilt" },
    { ParameterIndex::compressor2TraceModelRatio, "Compressor2TraceModel ", "SideChain" },
};

// 6 kHz, 1 kHz and 200 Hz.
constexpr float defaultBandFrequencies[EqParameterBlock::numBands] { 0.770839f, 0.295775f, 0.069172f };

// Turns a form into what the program stores for the host: a list of texts, or a range with units
// and decimals.
Program::ParameterDescriptor describe (const Form& form)
{
    switch (form.kind)
    {
        case Form::Kind::toggle: return { "Off", "On" };
        // The order is part of the parameter's meaning, since the stored value selects a text by
        // its place. The default of 0 in defineCut selects the first, 6 dB/oct.
        case Form::Kind::slopeChoice: return { { "6", "12", "18", "24", "30", "36", "48", "72", "96" }, "dB/oct" };
        // Leaves the switch for the return below. With no default label, a compiler can warn about
        // a Kind that has no case.
        case Form::Kind::number: break;
    }

    return { form.range.min, form.range.max, form.range.curve.type, form.units, form.decimals };
}

// Shifts each row by firstIndex and puts the prefix before its name. With the prefix "Compressor "
// and compressorInputLevel as the first index, row 8 becomes "Compressor OutputLevel" at
// compressorInputLevel + 8. The offsets hold only while ParameterIndex keeps these controls in the
// order of the table.
void define (Program& program, const std::string& prefix, std::span<const Row> rows, int firstIndex = 0)
{
    for (const auto& row : rows)
        program.defineParameterWithDescriptor (firstIndex + row.index, prefix + row.name, row.normalisedDefault,
                                               describe (row.form));
}

// Kept out of the shared rows because the status has an index of its own and its default differs:
// the first compressor starts on and the second off.
void defineSwitch (Program& program, const std::string& prefix, int index, float status)
{
    program.defineParameterWithDescriptor (index, prefix + "Status", status, describe (onOff));
}

// The frequency is normalised. These rows hold absolute indices from the block, so define() is
// called without a first index.
void defineCut (Program& program, const std::string& prefix, const EqParameterBlock::Cut& cut, float frequency)
{
    const Row rows[] {
        { cut.status, "Status", off, onOff },
        { cut.solo, "Solo", off, onOff },
        { cut.frequency, "Frequency", frequency, eqFrequency },
        { cut.slope, "Slope", 0, cutSlope },
    };

    define (program, prefix, rows);
}

// A band starts switched on but at 0 dB, as 0.5 is the middle of -15 to 15 dB. Its controls need
// not be neighbours, so each row takes its index from the band.
void defineBand (Program& program, const std::string& prefix, const EqParameterBlock::Band& band, float frequency)
{
    const Row rows[] {
        { band.status, "Status", on, onOff },
        { band.solo, "Solo", off, onOff },
        { band.frequency, "Frequency", frequency, eqFrequency },
        { band.gain, "Gain", 0.5f, decibels (-15, 15) },
        { band.bandwidth, "Bandwidth", 0.5f, eqBandwidth },
        { band.shape, "Shape", 1, plain },
        { band.slope, "Slope", 0, plain },
    };

    define (program, prefix, rows);
}

void defineEq (Program& program, const EqParameterBlock& eq)
{
    // The space goes after the block's name only. "HP" and "Band1" join the control's name
    // directly, which gives endings such as "HPFrequency" and "Band1Gain".
    const auto prefix = std::string (eq.namePrefix) + " ";

    // The third EQ starts switched off, the others on.
    defineSwitch (program, prefix, eq.status, eq.status == ParameterIndex::eq3Status ? off : on);
    // The cuts start at the outer ends of the range, the high-pass at 20 Hz and the low-pass at
    // 22000 Hz.
    defineCut (program, prefix + "HP", eq.getHighPass(), 0.0f);
    defineCut (program, prefix + "LP", eq.getLowPass(), 1.0f);

    // Names count from 1 and indices from 0, so "Band1" is band 0 and takes the first default, the
    // highest of the three frequencies.
    for (int band = 0; band < EqParameterBlock::numBands; ++band)
        defineBand (program, prefix + "Band" + std::to_string (band + 1), eq.getBand (band),
                    defaultBandFrequencies[band]);
}

// The forms and defaults repeat those of the same controls in compressorControls, so a new range
// there needs the same change here to keep both alike. The rows are built for each call because
// the side-chain name varies.
void defineTracedCompressor (Program& program, const TracedCompressor& compressor)
{
    const Row rows[] {
        { 0, "Ratio", 0.5f, skewed (1.5f, 20, ": 1", 1) },
        { 1, "Attack", 0.5f, linear (0.5f, 400, "ms", 2) },
        { 2, "Release", 0.5f, linear (1, 2000, "ms", 2) },
        { 3, "Knee", 0, linear (0, 30, "dB", 2) },
        { 4, compressor.sideChainName, 0, sideChainHighPass }, // each name cut short in its own way
        { 5, "Mix", 1, percent },
    };

    define (program, compressor.prefix, rows, compressor.firstIndex);
}
} // namespace

void defineHostParameters (Program& program)
{
    // These rows already have absolute indices and full names.
    define (program, "", singleParameters);

    for (const auto& eq : eqParameterBlocks)
        defineEq (program, eq);

    defineSwitch (program, "Compressor ", ParameterIndex::compressorStatus, on);
    // Both compressors share one table, so a changed row reaches both. The status is defined
    // apart, with its own index.
    define (program, "Compressor ", compressorControls, ParameterIndex::compressorInputLevel);
    defineSwitch (program, "Compressor2 ", ParameterIndex::compressor2Status, off);
    define (program, "Compressor2 ", compressorControls, ParameterIndex::compressor2InputLevel);

    for (const auto& compressor : tracedCompressors)
        defineTracedCompressor (program, compressor);
}
