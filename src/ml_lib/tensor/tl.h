#pragma once

// Tensors, the constructors that record operations on them, and the graphs that order and differentiate those.

#include "ml_lib/tensor/core/Context.h"
#include "ml_lib/tensor/core/Elements.h"
#include "ml_lib/tensor/graph/Backward.h"
#include "ml_lib/tensor/ops/Arithmetic.h"
#include "ml_lib/tensor/ops/Attention.h"
#include "ml_lib/tensor/ops/Callbacks.h"
#include "ml_lib/tensor/ops/Convolutions.h"
#include "ml_lib/tensor/ops/Gradients.h"
#include "ml_lib/tensor/ops/Layout.h"
#include "ml_lib/tensor/ops/Reductions.h"
#include "ml_lib/tensor/ops/Rows.h"
#include "ml_lib/tensor/ops/Training.h"
