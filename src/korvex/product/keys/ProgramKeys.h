#pragma once

#include <array>

/** The metadata keys of programs. Presets and host sessions hold these texts, so their spelling is fixed. */
namespace ProgramKeys
{
// What a module plays.
inline constexpr auto saturationModel = "SaturationModel";
inline constexpr auto compressorModel = "CompressorModel";
inline constexpr auto compressor2Model = "Compressor2Model";
inline constexpr auto delayModel = "DelayModel";
inline constexpr auto reverbModel = "ReverbModel";
inline constexpr auto matchingEq = "MatchingEq";
inline constexpr auto tracerCompressorDescription = "TracerCompressorDescription";
inline constexpr auto tracerCompressor2Description = "TracerCompressor2Description";
inline constexpr auto tracerSaturationDescription = "TracerSaturationDescription";

// Held by the plug-in's programs only.
inline constexpr auto routing = "Routing";
inline constexpr auto linkThresholdCeiling = "LinkThresholdCeiling";
inline constexpr auto profileReference = "ProfileReference";
inline constexpr auto profilePack = "ProfilePack";
inline constexpr auto profileName = "ProfileName";
inline constexpr auto tracerPresetType = "TracerPresetType";
inline constexpr auto tracePreamp = "TracePreamp";
inline constexpr auto traceCompressor = "TraceCompressor";
inline constexpr auto traceMasterEq = "TraceMasterEq";
inline constexpr auto traceEffect = "TraceEffect";
inline constexpr auto traceNotes = "TraceNotes";
inline constexpr auto traceCategory = "TraceCategory";

// Held by the engine's own program only.
inline constexpr auto audioDirect = "AudioDirect";
inline constexpr auto audioReference = "AudioReference";
inline constexpr auto outputMode = "OutputMode";
inline constexpr auto matchingEqIRSize = "MatchingEqIRSize";

// The keys under which the reverb and the delay module take their impulse response.
inline constexpr auto irName = "IRName";
inline constexpr auto model = "Model";

// A module's place in the chain: 1 is the first slot, 0 means that it is left out.
inline constexpr auto modulePositionEq1 = "ModulePositionEq1";
inline constexpr auto modulePositionColor = "ModulePositionColor";
inline constexpr auto modulePositionTransientShaper = "ModulePositionTransientShaper";
inline constexpr auto modulePositionCompressor = "ModulePositionCompressor";
inline constexpr auto modulePositionDeesser = "ModulePositionDeesser";
inline constexpr auto modulePositionEq2 = "ModulePositionEq2";
inline constexpr auto modulePositionDelay = "ModulePositionDelay";
inline constexpr auto modulePositionReverb = "ModulePositionReverb";
inline constexpr auto modulePositionLimiter = "ModulePositionLimiter";
inline constexpr auto modulePositionClipper = "ModulePositionClipper";
inline constexpr auto modulePositionEq3 = "ModulePositionEq3";
inline constexpr auto modulePositionCompressor2 = "ModulePositionCompressor2";
inline constexpr auto modulePositionLofi = "ModulePositionLofi";
inline constexpr auto modulePositionCassette = "ModulePositionCassette";
inline constexpr auto modulePositionGate = "ModulePositionGate";

struct ModulePosition
{
    const char* key;
    int defaultPosition;
};

/** The position keys in the order of the module table. */
inline constexpr std::array<ModulePosition, 15> modulePositions { {
    { modulePositionEq1, 1 },
    { modulePositionColor, 2 },
    { modulePositionTransientShaper, 3 },
    { modulePositionCompressor, 4 },
    { modulePositionDeesser, 5 },
    { modulePositionEq2, 6 },
    { modulePositionDelay, 7 },
    { modulePositionReverb, 8 },
    { modulePositionLimiter, 9 },
    { modulePositionClipper, 0 },
    { modulePositionEq3, 0 },
    { modulePositionCompressor2, 0 },
    { modulePositionLofi, 0 },
    { modulePositionCassette, 0 },
    { modulePositionGate, 0 },
} };
} // namespace ProgramKeys

/** The fixed values that program entries take. */
namespace ProgramValues
{
/** The stock colour model, and the pack, profile and trace attributes of a program that has none. */
inline constexpr auto defaultName = "Default";

inline constexpr auto modelTracer = "Tracer";
inline constexpr auto model1176 = "1176";
inline constexpr auto modelSsl = "SSL";

inline constexpr auto routingMono = "Mono";
inline constexpr auto routingMonoToStereo = "Mono/Stereo";
inline constexpr auto routingStereo = "Stereo";

inline constexpr auto userPreset = "UserPreset";
inline constexpr auto signalChainPreset = "SignalChainPreset";
inline constexpr auto compressorPreset = "CompressorPreset";
inline constexpr auto modelPreset = "ModelPreset";

inline constexpr auto outputStream = "Stream";
inline constexpr auto outputLoopReference = "LoopReference";
inline constexpr auto outputLoopDirect = "LoopDirect";

inline constexpr auto defaultDelayModel = "Default/Reflection/Studio Tape.wav";
inline constexpr auto defaultReverbModel = "Heaven/Chamber 1/Short.wav";
inline constexpr auto defaultTraceCategory = "Misc";
inline constexpr int defaultMatchingEqIRSize = 16384;
inline constexpr double defaultLinkThresholdCeiling = -2.0;

/** The pack and the profile "Default", each in Base64. */
inline constexpr auto defaultProfileReference = "RGVmYXVsdA==|RGVmYXVsdA==";
} // namespace ProgramValues
