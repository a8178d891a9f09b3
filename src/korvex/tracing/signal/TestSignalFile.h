#pragma once

#include "korvex/tracing/signal/CaptureAudio.h"

#include <nlohmann/json_fwd.hpp>

#include <stop_token>

class KorvexProfilesManager;

inline constexpr int testSignalFileRate = 96000;

/** What the user plays through a device: the reference tone, a silence and the analysed part, on every channel. */
CaptureAudio buildTestSignal (CaptureAudio tone, const nlohmann::json& captureSettings, int sampleRate,
                              const Cancellation& cancellation = {});

/** Writes the test signal into the tones folder unless it is there, and removes the one of older versions. A failure or
    a stop leaves no file, so that the next run tries again.
*/
void exportTracerToneFiles (const KorvexProfilesManager& profiles, std::stop_token stop = {});
