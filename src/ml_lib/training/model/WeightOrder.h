#pragma once

#include "ml_lib/tensor/core/Tensor.h"

#include <span>
#include <vector>

// A stored list has the elements of a tensor with the first index outermost: for a filter, output channel, then
// input channel, then tap.

void appendValues (const tl_tensor* tensor, std::vector<float>& values);

/** Fills the tensor from the front of the list, and drops those values. Throws std::runtime_error if they are too few.
 */
void takeValues (const tl_tensor* tensor, std::span<const float>& raw_data);
