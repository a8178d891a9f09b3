#pragma once

#include <nlohmann/json_fwd.hpp>

#include <span>

// What a capture adds to the document that the training delivers.

/** Measures the model's delay, so that the chain can line it up with the dry signal. Throws if it is no model. */
void addDelayCompensation (nlohmann::json& model);

/** Makes the taps the model's output convolution. It must not have one yet. */
void addPostImpulseResponse (nlohmann::json& model, std::span<const float> taps);
