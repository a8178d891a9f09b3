/*
 * Runs the WebGPU kernels on a software device and compares them with the CPU's results. A Block
 * owns one stretch of memory with its tensors and graphs, the Gpu fixture registers that memory
 * through add(), and tl_gpu_graph_compute runs a placed graph, whose result must be fetched with
 * tl_command_encoder_get_tensor before it is compared. The fixture's tests share one device, so
 * SetUp resets what they change. Further tests cover the choice of kernels and the backend's own
 * checks. On Windows only the first check of the last test is built.
 */
#include "Workbench.h"

#include "ml_lib/tensor/backend/Allocator.h"
#include "ml_lib/tensor/gpu/Buffers.h"
#include "ml_lib/tensor/gpu/GraphCompute.h"
#include <ranges>
#include <set>

// A WebGPU library and a device in software exist here for Linux alone.
#ifndef _WIN32
#include "support/SoftwareGpu.h"

#include <sys/mman.h>
#endif

#ifndef _WIN32
namespace
{
using Tensor = tl_tensor*;

/** Tensors of one type in one block that starts as NaN. Every such block is given the same values. */
class Block
{
public:
    // Bytes of 0xFF read as NaN both as floats and as halves, so an element that a kernel fails to
    // write shows up in the comparison.
    explicit Block (tl_type elementType = TL_TYPE_F32) : type (elementType) { std::memset (data, 0xFF, size); }

    /** The values are exact as halves. */
    Tensor random (std::int64_t ne0, std::int64_t ne1 = 1, std::int64_t ne2 = 1)
    {
        auto* tensor = tl_new_tensor_3d (ctx, type, ne0, ne1, ne2);
        tl_allocator_alloc (allocator.get(), tensor);

        // Steps of 1/256 from -1 to 1 fit in the eleven significant bits of a half: a draw of 300
        // gives 300 / 256 - 1 = 0.171875.
        for (int i = 0; i < tl_nelements (tensor); ++i)
            tl_set_f32_1d (tensor, i, (float) (generator() % 513) / 256 - 1);

        return tensor;
    }

    // Gives the nodes behind result their memory in the block. Changes to where a node keeps its
    // data, such as clearing view_src, must come before this.
    std::unique_ptr<tl_graph> place (Tensor result)
    {
        auto graph = Workbench::graphOf (result);
        tl_graph* const graphs[] { graph.get() };
        tl_allocator_alloc_graph_n (allocator.get(), graphs, 1);
        return graph;
    }

    // The repeat of 70001 floats into two rows needs at least 280004 + 560008 = 840012 bytes of
    // it.
    static constexpr std::size_t size = 1 << 20;

private:
    tl_type type;
    std::mt19937 generator;
    tl_context_ptr context { tl_init ({ .mem_size = 1 << 16, .no_alloc = true }) };
    std::unique_ptr<tl_backend> cpu = tl_backend_cpu_init (1);
    std::unique_ptr<tl_backend_buffer> buffer = cpu->alloc_buffer (size);

public:
    // Members are built in the order of declaration and destroyed in reverse: the buffer needs
    // cpu, and the allocator and data need the buffer.
    std::unique_ptr<tl_allocator> allocator = tl_allocator_new_from_buffer (buffer.get());
    tl_context* const ctx = context.get();
    std::byte* const data = static_cast<std::byte*> (buffer->get_base());
};

/** Building the kernels takes a while, so the tests share one device. */
struct Gpu : testing::Test
{
    static void SetUpTestSuite()
    {
        const support::SoftwareGpu softwareGpu;
        gpu = tl_gpu_init();
    }

    static void TearDownTestSuite() { gpu.reset(); }

    void SetUp() override
    {
        ASSERT_NE (gpu, nullptr) << "scripts/test installs the WebGPU library and a device for it";
        // A block registered by an earlier test is gone, so its address range must not stay in the
        // table, and a test may have lowered the limit.
        gpu->buffers.clear();
        gpu->limits.maxBufferSize = Block::size;
    }

    static bool add (std::byte* data, std::size_t size, std::size_t largestTensor = 0)
    {
        return tl_gpu_add_buffer (gpu.get(), "block", data, size, largestTensor);
    }

    inline static tl_gpu_context_ptr gpu;
};

constexpr std::int64_t length = 1101; // odd, and longer than any workgroup's share

Tensor signal (Block& b, std::int64_t extraSamples = 0, std::int64_t channels = 3)
{
    return b.random (length + extraSamples, channels, 2);
}

template <auto constructor>
Tensor ofOne (Block& b)
{
    return constructor (b.ctx, signal (b));
}

template <auto constructor, int ne0 = length, int ne1 = 3, int ne2 = 2>
Tensor ofTwo (Block& b)
{
    // Drawn before the call, because the order in which arguments are evaluated is unspecified,
    // and both the values and the places in the block follow the order of the draws.
    auto* first = signal (b);
    return constructor (b.ctx, first, b.random (ne0, ne1, ne2));
}

template <int taps, int dilation, int extraSamples, bool hasExtras = true>
Tensor convolution (Block& b)
{
    // The input is longer by the reach of the filter, so that length samples can come out: 3 taps
    // at dilation 6 take 1101 + 2 * 6 = 1113 samples, plus extraSamples.
    auto *filter = b.random (5, 3, taps), *input = signal (b, dilation * (taps - 1) + extraSamples);
    auto *bias = hasExtras ? b.random (1, 5) : nullptr, *injected = hasExtras ? signal (b, extraSamples, 5) : nullptr;
    return tl_conv_1d_small_kern (b.ctx, filter, input, bias, injected, hasExtras && taps > 1, dilation, length);
}

template <int dilation, bool accumulates>
Tensor inputGradient (Block& b)
{
    auto* filter = b.random (3, 5, 3);
    auto* node = tl_conv_1d_small_kern_back_input (b.ctx, filter, signal (b), 1, 0, dilation);
    // The tensor to accumulate into is 2 * dilation samples longer than the signal, the reach of
    // three taps. The flag set below must agree with whether this source is present.
    node->src[2] = accumulates ? signal (b, 2 * dilation, 5) : nullptr;
    tl_set_op_params (node, tl_conv_back_params { 1, 0, dilation, accumulates });
    return node;
}

template <int taps, int inputs>
Tensor filterGradient (Block& b)
{
    auto* input = signal (b, 20, inputs);
    return tl_conv_1d_small_kern_back_filter (b.ctx, input, signal (b), taps, 1, 0, 3);
}

template <bool zero>
Tensor accumulation (Block& b)
{
    auto* a = signal (b, 8);
    // The second signal lands 3 samples into each row and covers 1101 of its 1109 samples, which
    // leaves 5 after it.
    return tl_acc (b.ctx, a, signal (b), a->nb[1], a->nb[2], a->nb[3], 3 * a->nb[0], zero);
}

template <bool inPlace>
Tensor adamStep (Block& b)
{
    auto* parameter = b.random (3, 5, 2);
    auto* step = tl_special_adam_step (b.ctx, parameter, b.random (3, 5, 2));
    tl_set_op_params (step, tl_adam_params { 0.8f, 0.9f, 0.5f, 2, 0.1f, 0.25f });

    // Without its view the step is given memory of its own by place(), instead of writing over the
    // parameter.
    if (! inPlace)
        step->data = step->view_src = nullptr;

    return step;
}

// Two kernels are never picked, because quicker ones serve all that they could.
tl_gpu_selection generalConvolution (const tl_tensor* dst)
{
    // 1101 / 256 + 1 = 5 groups, where the 1 covers the remainder that the division drops.
    return { { { "conv_1d_small_kern", { dst->ne[0] / 256 + 1, dst->ne[1], dst->ne[2] } } } };
}

tl_gpu_selection unstagedBiasGradient (const tl_tensor* dst)
{
    return { { { "conv_1d_small_kern_back_bias", { dst->ne[1], 1, 1 } } } };
}

constexpr bool floatsOnly = false;

const struct
{
    // Called once for the CPU and again for each element type on the device, so it must draw the
    // same tensors in the same order each time.
    Tensor (*build) (Block&);
    bool hasHalfKernel = true;
    tl_gpu_selector* select = tl_gpu_select_kernels;
} kernelCases[] {
    { [] (Block& b) { return tl_unary (b.ctx, b.random (37, 3), TL_UNARY_OP_SILU); }, floatsOnly },
    { ofOne<tl_sqr> },
    { ofOne<tl_sum> },
    { ofTwo<tl_sub> },
    { ofTwo<tl_add> },
    { ofTwo<tl_add, 3, 1, 2> },
    { ofTwo<tl_mul, length, 1, 2> },
    { ofTwo<tl_scale, 1, 1, 1> },
    { ofTwo<tl_scale_inplace, 1, 1, 1> },
    { ofTwo<tl_add_and_tanh_back> },
    { ofTwo<tl_repeat, 2 * length, 6, 4> },
    { [] (Block& b) { return tl_repeat (b.ctx, b.random (70001), tl_new_tensor_2d (b.ctx, 70001, 2)); } },
    { [] (Block& b)
      {
          auto* a = signal (b);
          return tl_mul (b.ctx, a, a);
      } },
    { [] (Block& b)
      {
          auto* a = signal (b, 3);
          return tl_add_and_trim (b.ctx, a, signal (b, 6), length);
      } },
    { accumulation<false> },
    { accumulation<true> },
    { convolution<1, 1, 7> },
    { convolution<3, 1, 0> },
    { convolution<3, 6, 0> },
    { convolution<3, 8, 0> },
    { convolution<2, 4, 0, false> },
    { convolution<3, 5, 7>, floatsOnly, generalConvolution },
    { inputGradient<5, true> },
    { inputGradient<6, false> },
    { inputGradient<8, true> },
    { inputGradient<1200, false> },
    { filterGradient<3, 4> },
    { filterGradient<1, 10> },
    { filterGradient<1, 11> },
    { ofOne<tl_conv_1d_small_kern_back_bias> },
    { ofOne<tl_conv_1d_small_kern_back_bias>, floatsOnly, unstagedBiasGradient },
    { adamStep<true> },
    { adamStep<false> },
};
} // namespace

TEST_F (Gpu, EveryKernelGivesTheCpusResult)
{
    // Collects the kernels that the cases run. The check at the end fails when a kernel in the
    // table has no case that picks it.
    std::set<std::size_t> kernelsRun;

    for (const auto& test : kernelCases)
    {
        Block onCpu;
        // Computed once, in floats, and compared with the half results too, because the inputs are
        // exact in both types.
        auto* expected = test.build (onCpu);
        tl_backend_cpu_init()->graph_compute (onCpu.place (expected).get());

        for (const auto type : { TL_TYPE_F32, TL_TYPE_F16 })
        {
            if (type == TL_TYPE_F16 && ! test.hasHalfKernel)
                continue;

            Block block (type);
            auto* result = test.build (block);
            const auto graph = block.place (result);

            // A new block may lie where the last one did, and add() refuses a range that overlaps
            // a registered one.
            gpu->buffers.clear();
            ASSERT_TRUE (add (block.data, block.size));
            tl_gpu_graph_compute (gpu.get(), graph.get(), test.select);
            tl_command_encoder_get_tensor (gpu.get(), result);

            for (const auto& pass : test.select (result).passes)
                kernelsRun.insert (pass.kernel.index);

            // The CPU takes its SiLU from a table of halves.
            SCOPED_TRACE (testing::Message() << "case " << &test - kernelCases << ", type " << type);
            const double tolerance = type == TL_TYPE_F16 || result->op == TL_OP_UNARY ? 1e-3 : 1e-5;
            expectElements (
                result, expected->ne, [&] (const tl_extents& i) { return at (expected, i); }, tolerance);
        }
    }

    EXPECT_EQ (kernelsRun.size(), std::size (TL_GPU_KERNELS));
}

TEST_F (Gpu, RegistersDisjointBlocksUntilItsTableIsFull)
{
    Block block;
    EXPECT_TRUE (add (nullptr, 100));
    EXPECT_TRUE (gpu->buffers.empty());

    for (std::size_t i = 0; i < TL_GPU_MAX_BUFFERS; ++i)
    {
        EXPECT_TRUE (add (block.data + 1001 * i, 1001));
        // Overlaps block i by its last byte alone, while blocks that merely touch are accepted.
        EXPECT_FALSE (add (block.data + 1001 * i + 1000, 8));
    }

    // Clear of the registered blocks as long as the table holds at most 49 of them, since 49 *
    // 1001 = 49049. Then only the full table can be the reason for the refusal.
    EXPECT_FALSE (add (block.data + 50000, 8));
    EXPECT_EQ (gpu->buffers.size(), TL_GPU_MAX_BUFFERS);
}

TEST_F (Gpu, APartOfATensorIsFoundInTheSameViewOfASplitBlockAsTheWhole)
{
    Block block;
    block.random (768);
    // Starts after 768 floats, at byte 3072, and runs to 5120, across the end of a first view of
    // 4096 bytes.
    auto* straddling = block.random (512);
    gpu->limits.maxBufferSize = 4096;

    // Neighbouring views must overlap by the largest tensor, so one as large as a view leaves no
    // step between them.
    EXPECT_FALSE (add (block.data, 8192, 4096));
    ASSERT_TRUE (add (block.data, 8192, 2048));

    std::uint64_t offset = 0;
    EXPECT_EQ (tl_gpu_get_buffer (gpu.get(), straddling, &offset), gpu->buffers[1].gpu_buffer.get());
    // Bytes 3328 to 3344 would fit in the first view too, but the part must be found with the
    // whole, in the second. That view starts at 4096 - 2048 - 256 = 1792, so the offset is 3328 -
    // 1792 = 1536.
    EXPECT_EQ (tl_gpu_get_buffer (gpu.get(), tl_view_1d (block.ctx, straddling, 4, 256), &offset),
               gpu->buffers[1].gpu_buffer.get());
    EXPECT_EQ (offset, 3072 + 256 - (4096 - 2048 - 256));
    EXPECT_THROW (tl_command_encoder_read_back_buffer (gpu.get(), "block"), tl_gpu_error);
}

TEST_F (Gpu, FailuresAreThrownAndLeaveTheProcessAlive)
{
    Block block, unregistered;
    auto* a = block.random (128);
    // One source lies in a block that is never registered. The view in the next graph starts only
    // 16 bytes into its tensor.
    const auto withStranger = block.place (tl_add (block.ctx, a, unregistered.random (128)));
    const auto misaligned = block.place (tl_sqr (block.ctx, tl_view_1d (block.ctx, a, 8, 16)));
    ASSERT_TRUE (add (block.data, block.size));

    EXPECT_THROW (tl_gpu_graph_compute (gpu.get(), withStranger.get()), tl_gpu_error);
    EXPECT_THROW (tl_gpu_graph_compute (gpu.get(), misaligned.get()), tl_gpu_error);
    EXPECT_THROW (gpu->read (gpu->buffers[0].gpu_buffer, block.data, 8), tl_gpu_error);

    EXPECT_NO_THROW (tl_gpu_graph_compute (gpu.get(), block.place (a).get()));
}

TEST_F (Gpu, AGraphComputedAgainAllocatesNothing)
{
    // Each of these binds one source twice, which the device refuses: the second binding reads a copy.
    Block block;
    auto *small = block.random (40), *large = signal (block);
    auto graph = Workbench::graphOf (tl_mul (block.ctx, small, small));
    tl_build_forward_expand (graph.get(), tl_mul (block.ctx, large, large));
    tl_graph* const graphs[] { graph.get() };
    tl_allocator_alloc_graph_n (block.allocator.get(), graphs, 1);
    ASSERT_TRUE (add (block.data, block.size));

    for (int step = 0; step < 3; ++step)
    {
        const auto created = gpu->buffers_created;

        for (auto* source : { small, large })
        {
            // The values change with step, so a copy left from the step before would give a wrong
            // square: element 10 is 3, then 4, then 5.
            for (int i = 0; i < tl_nelements (source); ++i)
                tl_set_f32_1d (source, i, (float) (i % 7 + step));

            tl_gpu_set_tensor (gpu.get(), source);
        }

        tl_gpu_graph_compute (gpu.get(), graph.get());

        // Step 0 may create buffers for the graph, but after it the count must stand still.
        if (step > 0)
        {
            EXPECT_EQ (gpu->buffers_created, created) << "step " << step;
        }

        for (auto* square : graph->nodes | std::views::take (graph->n_nodes))
        {
            tl_command_encoder_get_tensor (gpu.get(), square);
            expectElements (square, square->src[0]->ne,
                            [&] (const tl_extents& i) { return std::pow (at (square->src[0], i), 2); });
        }
    }
}

// A node that no kernel takes is refused under the library's own assertion text of the condition that it fails.
TEST (KernelSelection, NamesTheConditionThatANodeFails)
{
    // A transposed tensor is not contiguous, because its first dimension no longer follows the
    // order in memory. A null refusal means that the node is accepted.
    const std::pair<Tensor (*) (Block&), const char*> cases[] {
        { [] (Block& b) { return tl_sqr (b.ctx, tl_transpose (b.ctx, b.random (8, 4))); },
          "tl_is_contiguous(dst->src[0])" },
        { [] (Block& b) { return tl_sub (b.ctx, b.random (4, 8), tl_transpose (b.ctx, b.random (8, 4))); },
          "tl_is_contiguous(dst->src[1])" },
        { [] (Block& b) { return tl_sum (b.ctx, tl_transpose (b.ctx, b.random (8, 4))); },
          "tl_is_contiguous(dst->src[0])" },
        { [] (Block& b) { return tl_sqr (b.ctx, b.random (8, 4)); }, nullptr },
    };

    for (const auto& [build, refusal] : cases)
    {
        Block block;
        auto* node = build (block);
        block.place (node);
        const auto selection = tl_gpu_select_kernels (node);

        if (refusal == nullptr)
            EXPECT_EQ (selection.refusal, nullptr);
        else
            EXPECT_STREQ (selection.refusal, refusal);
    }
}

TEST (GpuBackend, ChecksTheTensorsBackEndBeforeItCopies)
{
    const support::SoftwareGpu softwareGpu;
    const auto backend = tl_backend_gpu_init();
    ASSERT_NE (backend, nullptr);

    // A tensor of the CPU's, whose bytes the dying child shares with this process.
    Block block;
    auto* tensor = block.random (16);
    const auto bytes = tl_nbytes (tensor);
    // A death test runs its statement in a child process. MAP_SHARED makes a write there visible
    // here, and the mapping starts as zeros, so finding zeros at the end shows that nothing was
    // copied into the tensor.
    auto* shared =
        static_cast<float*> (mmap (nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE (shared, MAP_FAILED);
    tensor->data = shared;

    const std::vector<float> values (16, 1.0f);
    std::vector<float> read (16, 2.0f);
    EXPECT_DEATH (backend->set_tensor_async (tensor, values.data(), 0, bytes), "tensor not allocated on this backend");
    EXPECT_DEATH (backend->get_tensor_async (tensor, read.data(), 0, bytes), "tensor not allocated on this backend");
    // 4 + 64 bytes exceed the tensor's 64. The bounds are checked before the back end, or the
    // other message would appear.
    EXPECT_DEATH (backend->set_tensor_async (tensor, values.data(), 4, bytes), "tensor write out of bounds");
    EXPECT_EQ (std::vector (shared, shared + 16), std::vector (16, 0.0f));
    munmap (shared, bytes);
}
#endif

TEST (GpuBackend, NeedsTheLibraryAndPassesOverASoftwareDevice)
{
    // No SoftwareGpu is alive at this point, so no device is expected to be found.
    EXPECT_EQ (tl_backend_gpu_init(), nullptr);
#ifndef _WIN32
    const support::SoftwareGpu softwareGpu;
    tl_gpu_current_settings.accept_software_adapter = false;

    // With another driver the device may not count as software, so nothing is expected of it.
    if (std::string_view (std::getenv ("VK_ICD_FILENAMES")).ends_with ("swiftshader_icd.json"))
    {
        EXPECT_EQ (tl_backend_gpu_init(), nullptr);
    }
#endif
}
