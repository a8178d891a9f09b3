/*
 * Supplies the tensor tests with memory, random operands, a way to run a node and a comparison
 * with plain code. Tensors live in the pool of their Workbench and must not outlast it. compute
 * returns the tensor it was given, so calls can be nested in expressions.
 */
#pragma once

#include "ml_lib/tensor/cpu/CpuBackend.h"
#include "ml_lib/tensor/tl.h"
#include "platform/Cpu.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

/** A context with data in its pool. The pool starts as NaN, so that reading padding or unwritten memory shows. */
class Workbench
{
public:
    Workbench() = default;

    /** With a larger pool, for tensors too large to stay in the caches. */
    explicit Workbench (std::size_t megabytes) : pool (megabytes * (1 << 20) / sizeof (Block)) {}

    /* The generator keeps its default seed, so each Workbench draws the same sequence and the
       order of calls decides the values. A draw of 32 bits times 2^-32 spans 0 to 1; rounding to
       float can reach high itself. */
    tl_tensor* random (tl_extents ne, float low = -1, float high = 1, tl_type type = TL_TYPE_F32)
    {
        auto* tensor = tl_new_tensor (ctx, type, TL_MAX_DIMS, ne.data());

        for (int i = 0; i < tl_nelements (tensor); ++i)
            tl_set_f32_1d (tensor, i, low + (high - low) * (float) generator() * 0x1p-32f);

        return tensor;
    }

    tl_tensor* parameter (tl_extents ne, float low = -1, float high = 1)
    {
        auto* tensor = random (ne, low, high);
        tl_set_param (ctx, tensor);
        return tensor;
    }

    static std::unique_ptr<tl_graph> graphOf (tl_tensor* result)
    {
        auto graph = std::make_unique<tl_graph>();
        tl_build_forward (graph.get(), result);
        return graph;
    }

    static tl_tensor* compute (tl_tensor* result, int threads = 3)
    {
        tl_backend_cpu_init (threads)->graph_compute (graphOf (result).get());
        return result;
    }

private:
    /* The alignment of the element type aligns the start of the pool, as tensor data requires. */
    struct alignas (TL_MEM_ALIGN) Block
    {
        /* All bits set read as NaN in both float sizes. */
        std::uint64_t allOnes[2] { ~0ull, ~0ull };
    };

    /* The order of declaration matters: the context takes the pool's address, and ctx is read from
       the context. */
    std::vector<Block> pool = std::vector<Block> (1 << 17);
    tl_context_ptr context { tl_init ({ pool.size() * sizeof (Block), pool.data() }) };
    std::mt19937 generator;

public:
    tl_context* const ctx = context.get();
};

inline tl_tensor* indices (tl_context* ctx, std::vector<int> values)
{
    auto* tensor = tl_new_tensor_1d (ctx, TL_TYPE_I32, std::ssize (values));
    std::ranges::copy (values, tl_element<int> (tensor, 0));
    return tensor;
}

inline double at (const tl_tensor* t, const tl_extents& i)
{
    return tl_get_f32_nd (t, (int) i[0], (int) i[1], (int) i[2], (int) i[3]);
}

template <typename Term>
double sumOf (std::int64_t count, Term term)
{
    double total = 0;

    for (std::int64_t i = 0; i < count; ++i)
        total += term (i);

    return total;
}

/** Compares every element with a function of its indices. */
template <typename Expected>
void expectElements (const tl_tensor* t, const tl_extents& shape, Expected expected, double tolerance = 1e-5)
{
    /* A wrong shape ends the comparison here, before indices go to a lambda that may read outside
       its operands. */
    ASSERT_EQ (t->ne, shape);

    for (int n = 0; n < tl_nelements (t); ++n)
    {
        const auto i = tl_unravel_index (t, n);
        const double value = expected (i);
        /* The tolerance is absolute near zero and relative for large values: at 9 it is ten times
           the given one. */
        ASSERT_NEAR (at (t, i), value, tolerance * (1 + std::abs (value))) << tl_op_name (t->op) << " element " << n;
    }
}

/** Runs a check with the vector kernels and with the portable ones. */
template <typename Check>
void withBothKernelSets (Check check)
{
    /* The native kernels come last, which leaves the switch off for later tests. */
    for (const bool portable : { true, false })
    {
        SCOPED_TRACE (portable ? "portable" : "native");
        platform::setPortableKernelsOnly (portable);
        check();
    }
}
