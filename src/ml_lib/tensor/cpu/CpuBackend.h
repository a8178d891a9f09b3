#pragma once

#include "ml_lib/tensor/backend/Backend.h"
#include "ml_lib/tensor/cpu/Executor.h"

/** Computes in host memory. It keeps its threads and its work buffer from one computation to the next. */
std::unique_ptr<tl_backend> tl_backend_cpu_init (int n_threads = TL_DEFAULT_N_THREADS);
