#pragma once

#include "korvex/tracing/Cancellation.h"
#include "platform/AudioFile.h"

using CaptureAudio = platform::AudioFile<float>;

/** The audio at another rate and 24 bits; audio that has the rate already comes back as it is. */
CaptureAudio resampleAudioFile (CaptureAudio audio, int targetRate, const Cancellation& cancellation = {});

/** The stereo material that models learn from and matching EQs compare. Throws a TracingError when the product's
    archive does not hold it.
*/
CaptureAudio loadReferenceTone();
