/*
 * Names the entries of the view state and declares the function that pairs them with their
 * starting values. The texts, not the constants, are what a saved session holds, so a constant can
 * be renamed freely while a changed text no longer finds the value saved under the old one. A new
 * key also needs an entry in getDefaults, which is meant to cover them all. The JSON type is only
 * forward declared here, so code that uses the returned values has to include the full library
 * header.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <utility>
#include <vector>

/** The keys of an instance's view state, which is saved with the host session and belongs to no program. */
namespace SessionKeys
{
// The editor.
inline constexpr auto guiScalingFactor = "GUIScalingFactor";
// The two GUI texts begin with three capitals; the other texts in this namespace are their
// constant's name with the first letter raised.
inline constexpr auto guiTheme = "GUITheme";
inline constexpr auto showReverb = "ShowReverb";
inline constexpr auto showSpectrum = "ShowSpectrum";
inline constexpr auto showProfilePackImage = "ShowProfilePackImage";
inline constexpr auto showLumenView = "ShowLumenView";
inline constexpr auto showTracerView = "ShowTracerView";
inline constexpr auto showMixAssistantView = "ShowMixAssistantView";
inline constexpr auto showGlobalControls = "ShowGlobalControls";
inline constexpr auto tracerInRefineMode = "TracerInRefineMode";
inline constexpr auto traceLumenViewInListMode = "TraceLumenViewInListMode";

// The analysers.
inline constexpr auto analyzerWindowSize = "AnalyzerWindowSize";
// The analyser texts are spelled with a z, and that spelling is part of the key.
inline constexpr auto analyzerWindowType = "AnalyzerWindowType";
inline constexpr auto analyzerPeakHoldTime = "AnalyzerPeakHoldTime";
inline constexpr auto analyzerAveragingTime = "AnalyzerAveragingTime";
inline constexpr auto analyzerStereoMode = "AnalyzerStereoMode";
inline constexpr auto analyzerRefreshRate = "AnalyzerRefreshRate";
inline constexpr auto analyzerShowEqControl = "AnalyzerShowEqControl";
inline constexpr auto analyzerEqControlIsMaster = "AnalyzerEqControlIsMaster";
inline constexpr auto waveformViewScrollMode = "WaveformViewScrollMode";
inline constexpr auto waveformViewIsLimiter = "WaveformViewIsLimiter";
inline constexpr auto waveformViewIsClipper = "WaveformViewIsClipper";
inline constexpr auto waveformViewIsGate = "WaveformViewIsGate";

// True while a module's controls are locked.
inline constexpr auto lockControlsPreEq = "LockControlsPreEq";
// The lock keys are as many as the entries of ProgramKeys::modulePositions, but they are listed in
// another order and four endings differ: PreEq, Preamp, PostEq and TransientDesigner do not occur
// among the position keys. A lock key therefore can't be made from a position key by changing its
// prefix, nor matched to it by index.
inline constexpr auto lockControlsPreamp = "LockControlsPreamp";
inline constexpr auto lockControlsPostEq = "LockControlsPostEq";
inline constexpr auto lockControlsLimiter = "LockControlsLimiter";
inline constexpr auto lockControlsTransientDesigner = "LockControlsTransientDesigner";
inline constexpr auto lockControlsCompressor = "LockControlsCompressor";
inline constexpr auto lockControlsDeesser = "LockControlsDeesser";
inline constexpr auto lockControlsDelay = "LockControlsDelay";
inline constexpr auto lockControlsReverb = "LockControlsReverb";
inline constexpr auto lockControlsClipper = "LockControlsClipper";
inline constexpr auto lockControlsEq3 = "LockControlsEq3";
inline constexpr auto lockControlsCompressor2 = "LockControlsCompressor2";
inline constexpr auto lockControlsLofi = "LockControlsLofi";
inline constexpr auto lockControlsCassette = "LockControlsCassette";
inline constexpr auto lockControlsGate = "LockControlsGate";

// The browsers.
inline constexpr auto packBrowserVisible = "PackBrowserVisible";
// The four browsers share the endings Visible, SearchText, PrevSearchText and FilterVisible; the
// active pack, the browser mode and the trace type mode exist for one browser each. Column widths
// and order have no key here, as they are kept in the ColumnLayoutSettings blocks of the global
// settings.
inline constexpr auto packBrowserActivePack = "PackBrowserActivePack";
// The doubled word belongs to the stored text: it is the prefix PackBrowser followed by
// BrowserMode.
inline constexpr auto packBrowserBrowserMode = "PackBrowserBrowserMode";
inline constexpr auto packBrowserSearchText = "PackBrowserSearchText";
inline constexpr auto packBrowserPrevSearchText = "PackBrowserPrevSearchText";
inline constexpr auto packBrowserFilterVisible = "PackBrowserFilterVisible";
inline constexpr auto traceBrowserVisible = "TraceBrowserVisible";
inline constexpr auto traceBrowserTraceTypeMode = "TraceBrowserTraceTypeMode";
inline constexpr auto traceBrowserSearchText = "TraceBrowserSearchText";
inline constexpr auto traceBrowserPrevSearchText = "TraceBrowserPrevSearchText";
inline constexpr auto traceBrowserFilterVisible = "TraceBrowserFilterVisible";
inline constexpr auto userPresetBrowserVisible = "UserPresetBrowserVisible";
inline constexpr auto userPresetBrowserSearchText = "UserPresetBrowserSearchText";
inline constexpr auto userPresetBrowserPrevSearchText = "UserPresetBrowserPrevSearchText";
inline constexpr auto userPresetBrowserFilterVisible = "UserPresetBrowserFilterVisible";
inline constexpr auto favouritesBrowserVisible = "FavouritesBrowserVisible";
inline constexpr auto favouritesBrowserSearchText = "FavouritesBrowserSearchText";
inline constexpr auto favouritesBrowserPrevSearchText = "FavouritesBrowserPrevSearchText";
inline constexpr auto favouritesBrowserFilterVisible = "FavouritesBrowserFilterVisible";

/** Every key with the value that a fresh instance holds. */
std::vector<std::pair<std::string, nlohmann::json>> getDefaults();
} // namespace SessionKeys
