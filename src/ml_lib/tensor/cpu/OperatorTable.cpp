#include "ml_lib/tensor/cpu/OperatorTable.h"

#include "ml_lib/tensor/cpu/attention/AttentionKernels.h"
#include "ml_lib/tensor/cpu/kernels/Arithmetic.h"
#include "ml_lib/tensor/cpu/kernels/Callbacks.h"
#include "ml_lib/tensor/cpu/kernels/Copies.h"
#include "ml_lib/tensor/cpu/kernels/Functions.h"
#include "ml_lib/tensor/cpu/kernels/KernelSupport.h"
#include "ml_lib/tensor/cpu/kernels/Reductions.h"
#include "ml_lib/tensor/cpu/kernels/Rows.h"
#include "ml_lib/tensor/cpu/products/ProductKernels.h"
#include "ml_lib/tensor/cpu/training/SmallConvolution.h"
#include "ml_lib/tensor/cpu/training/TrainingKernels.h"

#include <algorithm>

namespace
{
using namespace tl_kernels;

constexpr unsigned init = 1 << TL_TASK_INIT, finalize = 1 << TL_TASK_FINALIZE;

int oneTask (const tl_tensor*, int)
{
    return 1;
}

int allThreads (const tl_tensor*, int n_threads)
{
    return n_threads;
}

/** A task for each batch item of the training convolution and of the tanh's gradient, so that a thread that is held up
    delays the others by one item at most: whoever is free takes the next. No result depends on the number of tasks. */
int itemTasks (const tl_tensor* node, int n_threads)
{
    const auto items = node->op == TL_OP_CONV_1D_SMALL_KERN_BACK_FILTER ? node->src[0]->ne[2] : node->ne[2];
    return n_threads > 1 ? static_cast<int> (std::clamp<std::int64_t> (items, n_threads, 16 * n_threads)) : 1;
}

/** A bias gradient's sums wait on their last additions, a few channels side by side in each task: a task for each
    group of channels that one task sums side by side keeps the threads free for others. */
int biasGradientTasks (const tl_tensor* node, int n_threads)
{
    const auto groups = (node->ne[1] + mostRowsInOrder - 1) / mostRowsInOrder;
    return static_cast<int> (std::clamp<std::int64_t> (groups, 1, n_threads));
}

void doNothing (const tl_compute_params&, tl_tensor*) {}

constexpr tl_op_traits operators[] {
    { TL_OP_NONE, "NONE", oneTask, doNothing },
    { TL_OP_DUP, "DUP", allThreads, copy, copyWorkSize },
    { TL_OP_ADD, "ADD", allThreads, add, dequantizedRowWorkSize },
    { TL_OP_ADD_AND_TRIM, "ADD_AND_TRIM", allThreads, addAndTrim },
    { TL_OP_ADD1, "ADD1", allThreads, addScalar, dequantizedRowWorkSize },
    { TL_OP_ACC, "ACC", allThreads, accumulate, nullptr, init },
    { TL_OP_SUB, "SUB", oneTask, subtract },
    { TL_OP_MUL, "MUL", allThreads, multiply },
    { TL_OP_DIV, "DIV", oneTask, divide },
    { TL_OP_SQR, "SQR", oneTask, square },
    { TL_OP_SQRT, "SQRT", oneTask, squareRoot },
    { TL_OP_LOG, "LOG", oneTask, logarithm },
    { TL_OP_SUM, "SUM", oneTask, sum },
    { TL_OP_SUM_ROWS, "SUM_ROWS", oneTask, sumRows },
    { TL_OP_MEAN, "MEAN", oneTask, mean },
    { TL_OP_ARGMAX, "ARGMAX", oneTask, argmax },
    { TL_OP_REPEAT, "REPEAT", oneTask, repeat },
    { TL_OP_REPEAT_BACK, "REPEAT_BACK", oneTask, repeatBack },
    { TL_OP_CONCAT, "CONCAT", matrixProductTasks, concat },
    { TL_OP_SILU_BACK, "SILU_BACK", allThreads, siluBack },
    { TL_OP_NORM, "NORM", allThreads, norm },
    { TL_OP_RMS_NORM, "RMS_NORM", allThreads, rmsNorm },
    { TL_OP_RMS_NORM_BACK, "RMS_NORM_BACK", allThreads, rmsNormBack },
    { TL_OP_GROUP_NORM, "GROUP_NORM", allThreads, groupNorm },
    { TL_OP_MUL_MAT, "MUL_MAT", matrixProductTasks, matrixProduct, matrixProductWorkSize, init },
    { TL_OP_OUT_PROD, "OUT_PROD", allThreads, outerProduct, dequantizedRowWorkSize, init },
    { TL_OP_SCALE, "SCALE", oneTask, scale },
    { TL_OP_SET, "SET", oneTask, setWindow, nullptr, init },
    { TL_OP_CPY, "CPY", allThreads, copy, copyWorkSize },
    { TL_OP_CONT, "CONT", oneTask, copy, copyWorkSize },
    { TL_OP_RESHAPE, "RESHAPE", oneTask, doNothing },
    { TL_OP_VIEW, "VIEW", oneTask, doNothing },
    { TL_OP_PERMUTE, "PERMUTE", oneTask, doNothing },
    { TL_OP_TRANSPOSE, "TRANSPOSE", oneTask, doNothing },
    { TL_OP_GET_ROWS, "GET_ROWS", oneTask, getRows },
    { TL_OP_GET_ROWS_BACK, "GET_ROWS_BACK", oneTask, getRowsBack, nullptr, init },
    { TL_OP_DIAG, "DIAG", oneTask, diagonal },
    { TL_OP_DIAG_MASK_INF, "DIAG_MASK_INF", allThreads, maskAboveDiagonal, nullptr, init },
    { TL_OP_DIAG_MASK_ZERO, "DIAG_MASK_ZERO", allThreads, maskAboveDiagonal, nullptr, init },
    { TL_OP_SOFT_MAX, "SOFT_MAX", allThreads, softMax },
    { TL_OP_SOFT_MAX_BACK, "SOFT_MAX_BACK", allThreads, softMaxBack },
    { TL_OP_ROPE, "ROPE", allThreads, rotaryEmbedding },
    { TL_OP_ROPE_BACK, "ROPE_BACK", allThreads, rotaryEmbedding },
    { TL_OP_ALIBI, "ALIBI", oneTask, linearBiases },
    { TL_OP_CLAMP, "CLAMP", oneTask, clamp },
    { TL_OP_CONV_1D, "CONV_1D", allThreads, convolve, convolveWorkSize, init },
    { TL_OP_CONV_1D_STAGE_0, "CONV_1D_STAGE_0", allThreads, gatherColumns, nullptr, init },
    { TL_OP_CONV_1D_STAGE_1, "CONV_1D_STAGE_1", allThreads, convolveColumns, nullptr, init },
    { TL_OP_CONV_1D_SMALL_KERN, "CONV_1D_SMALL_KERN", itemTasks, smallConv },
    { TL_OP_CONV_1D_SMALL_KERN_BACK_INPUT, "CONV_1D_SMALL_KERN_BACK_INPUT", itemTasks, smallConvBackInput },
    { TL_OP_CONV_1D_SMALL_KERN_BACK_FILTER, "CONV_1D_SMALL_KERN_BACK_FILTER", itemTasks, smallConvBackFilter,
      smallConvBackFilterWorkSize, finalize },
    { TL_OP_CONV_1D_SMALL_KERN_BACK_BIAS, "CONV_1D_SMALL_KERN_BACK_BIAS", biasGradientTasks, smallConvBackBias },
    { TL_OP_CONV_TRANSPOSE_1D, "CONV_TRANSPOSE_1D", allThreads, convolveTransposed, convolveTransposedWorkSize, init },
    { TL_OP_CONV_2D, "CONV_2D", allThreads, convolve, convolveWorkSize, init },
    { TL_OP_CONV_2D_STAGE_0, "CONV_2D_STAGE_0", allThreads, gatherColumns, nullptr, init },
    { TL_OP_CONV_2D_STAGE_1, "CONV_2D_STAGE_1", allThreads, convolveColumns, nullptr, init },
    { TL_OP_CONV_TRANSPOSE_2D, "CONV_TRANSPOSE_2D", allThreads, convolveTransposed, convolveTransposedWorkSize, init },
    { TL_OP_POOL_1D, "POOL_1D", oneTask, pool },
    { TL_OP_POOL_2D, "POOL_2D", oneTask, pool },
    { TL_OP_ADD_AND_TANH, "ADD_AND_TANH", allThreads, addAndTanh },
    { TL_OP_ADD_AND_TANH_BACK, "ADD_AND_TANH_BACK", itemTasks, addAndTanhBack },
    { TL_OP_SPECIAL_ADAM_STEP, "SPECIAL_ADAM_STEP", oneTask, adamStep },
    { TL_OP_UPSCALE, "UPSCALE", allThreads, upscale },
    { TL_OP_FLASH_ATTN, "FLASH_ATTN", allThreads, attention, attentionWorkSize },
    { TL_OP_FLASH_FF, "FLASH_FF", allThreads, feedForward, feedForwardWorkSize },
    { TL_OP_FLASH_ATTN_BACK, "FLASH_ATTN_BACK", allThreads, attentionBack, attentionBackWorkSize, init },
    { TL_OP_WIN_PART, "WIN_PART", oneTask, cutIntoWindows },
    { TL_OP_WIN_UNPART, "WIN_UNPART", oneTask, joinWindows },
    { TL_OP_GET_REL_POS, "GET_REL_POS", oneTask, getRelativePositions },
    { TL_OP_ADD_REL_POS, "ADD_REL_POS", allThreads, addRelativePositions, nullptr, init },
    { TL_OP_UNARY, "UNARY", unaryTasks, unary },
    { TL_OP_MAP_UNARY, "MAP_UNARY", oneTask, mapUnary },
    { TL_OP_MAP_BINARY, "MAP_BINARY", oneTask, mapBinary },
    { TL_OP_MAP_CUSTOM1_F32, "MAP_CUSTOM1_F32", oneTask, mapWholeNode },
    { TL_OP_MAP_CUSTOM2_F32, "MAP_CUSTOM2_F32", oneTask, mapWholeNode },
    { TL_OP_MAP_CUSTOM3_F32, "MAP_CUSTOM3_F32", oneTask, mapWholeNode },
    { TL_OP_MAP_CUSTOM1, "MAP_CUSTOM1", mapTasks, mapInTasks },
    { TL_OP_MAP_CUSTOM2, "MAP_CUSTOM2", mapTasks, mapInTasks },
    { TL_OP_MAP_CUSTOM3, "MAP_CUSTOM3", mapTasks, mapInTasks },
    { TL_OP_CROSS_ENTROPY_LOSS, "CROSS_ENTROPY_LOSS", allThreads, crossEntropy, crossEntropyWorkSize, init | finalize },
    { TL_OP_CROSS_ENTROPY_LOSS_BACK, "CROSS_ENTROPY_LOSS_BACK", allThreads, crossEntropyBack },
};

static_assert (std::size (operators) == TL_OP_COUNT);
static_assert (std::ranges::all_of (operators, [] (const auto& row) { return &row == operators + row.op; }));

constexpr std::array<bool, TL_OP_COUNT> listOperatorsWith (unsigned pass)
{
    std::array<bool, TL_OP_COUNT> flags {};

    for (const auto& row : operators)
        flags[row.op] = (row.passes & pass) != 0;

    return flags;
}
} // namespace

constinit const std::array<bool, TL_OP_COUNT> TL_OP_HAS_INIT = listOperatorsWith (init);
constinit const std::array<bool, TL_OP_COUNT> TL_OP_HAS_FINALIZE = listOperatorsWith (finalize);

const tl_op_traits& tl_get_op_traits (tl_op op)
{
    if (op < 0 || op >= TL_OP_COUNT)
        TL_UNSUPPORTED();

    return operators[op];
}

const char* tl_op_name (tl_op op)
{
    return tl_get_op_traits (op).name;
}

void tl_compute_forward (const tl_compute_params* params, tl_tensor* tensor)
{
    TL_ASSERT (params);
    const auto& traits = tl_get_op_traits (tensor->op);

    if (params->type == TL_TASK_COMPUTE
        || (params->type == TL_TASK_INIT ? TL_OP_HAS_INIT : TL_OP_HAS_FINALIZE)[tensor->op])
        traits.kernel (*params, tensor);
}
