#pragma once

#include "korvex/tracing/model/ModelTraining.h"

#include <nlohmann/json_fwd.hpp>

#include <span>

// What a capture adds to the document that the training delivers.

/** Finds the whole number of samples by which the chain must advance the model's output so that it lines up best with
    the recording, where the test signal starts at the same moment in both. A model with an output convolution is first
    made late by a whole number of samples, by a delay of less than two samples in that convolution. The model plays
    the tone; the tone and the recording are mono, at the model's rate. Throws if it is no model.
*/
void addDelayCompensation (TrainedModel& model, const CaptureAudio& tone, const CaptureAudio& recording,
                           const Cancellation& cancellation);

/** Makes the taps the model's output convolution. It must not have one yet. */
void addPostImpulseResponse (nlohmann::json& model, std::span<const float> taps);
