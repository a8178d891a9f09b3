/*
 * Computes convolutions and transposed convolutions, in one or two dimensions, as dot products
 * over rearranged operands. convolve does it in one node: its init pass fills a column matrix in
 * the work buffer, and its compute pass multiplies that by the kernel. gatherColumns and
 * convolveColumns do the same halves as two nodes, with the matrix as a tensor of halves between
 * them. convolveTransposed instead reorders kernel and input in its init pass, then spreads each
 * pixel over the result. The init passes must be complete before any task computes.
 */
#include "ml_lib/tensor/ops/Convolutions.h"

#include "ml_lib/tensor/cpu/products/ProductKernels.h"
#include "ml_lib/tensor/cpu/products/Tiles.h"

// Everything here works on images [width, height, channels, batch]: a signal is an image that is one row high.
// A column matrix [what one output position reads, width, height, batch] turns a convolution into dot products.
namespace tl_kernels
{
namespace
{
constexpr int imageHeight = 1, columnsHeight = 2; // the dimensions that hold the height

bool isOneDimensional (const tl_tensor* node)
{
    return node->op == TL_OP_CONV_1D || node->op == TL_OP_CONV_1D_STAGE_0 || node->op == TL_OP_CONV_1D_STAGE_1
           || node->op == TL_OP_CONV_TRANSPOSE_1D;
}

/** An operand of a node, given a height of 1 if it has none. */
tl_tensor withHeight (const tl_tensor* node, const tl_tensor* operand, int dimension = imageHeight)
{
    auto image = *operand;

    if (isOneDimensional (node))
    {
        // Makes room for the height by moving later dimensions up, which drops the last one. A
        // signal of [100, 3, 1, 1] becomes [100, 1, 3, 1], and a kernel of [10, 3, 8, 1] becomes
        // [10, 1, 3, 8]. The stride left at the new dimension does not matter, since its only
        // index is 0.
        std::shift_right (image.ne.begin() + dimension, image.ne.end(), 1);
        std::shift_right (image.nb.begin() + dimension, image.nb.end(), 1);
        image.ne[dimension] = 1;
    }

    return image;
}

tl_conv_2d_params geometryOf (const tl_tensor* node)
{
    if (! isOneDimensional (node))
        return tl_get_op_params<tl_conv_2d_params> (node);

    const auto p = tl_get_op_params<tl_conv_1d_params> (node);
    // The height's stride and dilation are multiplied by 0 for a signal, but its padding is
    // subtracted, so p1 must default to 0 for the single row to count as inside.
    return { .s0 = p.s0, .p0 = p.p0, .d0 = p.d0 };
}

/** Only the one-dimensional convolutions that have a single stage take a kernel of floats. */
void requireTypes (const tl_tensor* dst, tl_type inputType, tl_type resultType)
{
    const auto *src0 = dst->src[0], *src1 = dst->src[1];
    const bool takesFloats = dst->op == TL_OP_CONV_1D || dst->op == TL_OP_CONV_TRANSPOSE_1D;

    if (src0->type != TL_TYPE_F16 && ! (takesFloats && src0->type == TL_TYPE_F32))
        TL_UNSUPPORTED();

    TL_ASSERT (src1->type == inputType);
    TL_ASSERT (dst->type == resultType);

    for (const auto* operand : { src0, src1, dst })
        TL_ASSERT (operand->nb[0] == tl_element_size (operand));
}

void requireSingleSignal (const tl_tensor* node)
{
    // The kernel's last dimension is the one withHeight drops, so it must be 1. The input may hold
    // channels but no batch.
    TL_ASSERT (node->src[0]->ne[3] == 1);
    TL_ASSERT (node->src[1]->ne[2] == 1);
    TL_ASSERT (node->src[1]->ne[3] == 1);
}

/** Writes one row of the column matrix. What lies outside the input is zero. */
template <typename Element>
void fillColumn (const tl_tensor& kernel, const tl_tensor& input, const tl_conv_2d_params& p, RowIndex position,
                 Element* column)
{
    // The order here, channels, then kernel rows, then kernel columns, must match the order in
    // which multiplyColumns walks the column.
    for (std::int64_t c = 0; c < input.ne[2]; ++c)
    {
        for (std::int64_t kh = 0; kh < kernel.ne[1]; ++kh)
        {
            for (std::int64_t kw = 0; kw < kernel.ne[0]; ++kw)
            {
                // With a stride of 2, padding 1 and dilation 1, a kernel 3 wide reads x = -1, 0, 1
                // for the first output and 1, 2, 3 for the second. The -1 lies outside and becomes
                // zero.
                const auto x = position.i1 * p.s0 + kw * p.d0 - p.p0, y = position.i2 * p.s1 + kh * p.d1 - p.p1;
                const bool isInside = x >= 0 && x < input.ne[0] && y >= 0 && y < input.ne[1];
                *column++ = tl_from_float<Element> (isInside ? *tl_element (&input, x, y, c, position.i3) : 0);
            }
        }
    }
}

template <typename Element>
void fillColumns (const tl_compute_params& params, const tl_tensor* node, const tl_tensor& columns)
{
    // Only the kernel's extents are used here; its values come in when the columns are multiplied.
    const auto kernel = withHeight (node, node->src[0]), input = withHeight (node, node->src[1]);
    const auto geometry = geometryOf (node);

    forEachRow (params, &columns,
                [&] (RowIndex position)
                { fillColumn (kernel, input, geometry, position, rowOf<Element> (&columns, position)); });
}

template <typename Element>
void multiplyColumns (const tl_compute_params& params, const tl_tensor* node, const tl_tensor& columns)
{
    const auto kernel = withHeight (node, node->src[0]), result = withHeight (node, node);

    // Pairs each output channel o with each output position j. A pair sets one element of the
    // result that no other pair touches, so tasks with different pairs need no lock.
    forEachPairOfRows (params, kernel.ne[3], tl_nrows (&columns),
                       [&] (std::int64_t o, std::int64_t j)
                       {
                           const auto position = rowIndexOf (&columns, j);
                           // The column has no gaps, so one pointer runs through it while the
                           // kernel's rows are looked up by their strides.
                           const auto* column = rowOf<Element> (&columns, position);
                           float sum = 0;

                           // The kernel's rows are padded, so each makes a dot product of its own.
                           for (std::int64_t c = 0; c < kernel.ne[2]; ++c)
                               for (std::int64_t kh = 0; kh < kernel.ne[1]; ++kh, column += kernel.ne[0])
                                   sum += dotOf (kernel.ne[0], rowOf<Element> (&kernel, { kh, c, o }), column);

                           *tl_element (&result, position.i1, position.i2, o, position.i3) = sum;
                       });
}

tl_tensor columnsInWorkBuffer (const tl_tensor* node, void* work)
{
    const auto kernel = withHeight (node, node->src[0]).ne, result = withHeight (node, node).ne;
    // One row per output position, shared by all output channels, which is why result[2] is
    // absent. A 3 by 3 kernel with 16 input channels and a 32 by 32 result in a batch of 2 need
    // 2048 rows of 144 elements. The kernel's type is used because dotOf takes two operands of one
    // type.
    return packedTensor ({ kernel[0] * kernel[1] * kernel[2], result[0], result[1], result[3] }, node->src[0]->type,
                         work);
}

/** The operands of a transposed convolution with the input channels first, as dot products want them. */
template <typename Element>
class TransposedConvolution
{
public:
    // Only describes memory and copies nothing, so each task can build its own instance over the
    // same work buffer. The pixels start right behind the taps. The members are initialised in the
    // order of their declaration, so kernel must stay before inputs, and both before taps and
    // pixels.
    TransposedConvolution (const tl_compute_params& params, const tl_tensor* node)
        : kernel (withHeight (node, node->src[0])),
          input (withHeight (node, node->src[1])),
          result (withHeight (node, node)),
          stride (tl_get_op_params_i32 (node, 0)),
          taps (packedTensor ({ inputs, kernel.ne[0], kernel.ne[1], kernel.ne[2] }, kernel.type, params.wdata)),
          pixels (packedTensor ({ inputs, input.ne[0], input.ne[1], 1 }, kernel.type,
                                rowOf<Element> (&taps, {}) + tl_nelements (&taps)))
    {
    }

    void permuteOperands() const
    {
        // The kernel arrives as [width, height, outputs, inputs]. Moving the inputs to the front
        // puts all the values that one dot product needs side by side.
        for (std::int64_t c = 0; c < inputs; ++c)
        {
            forEachRow ({}, &taps,
                        [&] (RowIndex tap) {
                            elementOf<Element> (&taps, c, tap) =
                                *tl_element<Element> (&kernel, tap.i1, tap.i2, tap.i3, c);
                        });
            forEachRow ({}, &pixels,
                        [&] (RowIndex pixel) {
                            elementOf<Element> (&pixels, c, pixel) =
                                tl_from_float<Element> (*tl_element (&input, pixel.i1, pixel.i2, c));
                        });
        }
    }

    void addToChannel (std::int64_t o) const
    {
        // Each pixel adds a patch the size of the kernel. With a stride of 2 and a kernel 3 wide,
        // pixel 0 covers columns 0 to 2 and pixel 1 covers 2 to 4, so column 2 gets two
        // contributions. Hence the addition, and the need for a result that starts at zero.
        forEachRow ({}, &pixels,
                    [&] (RowIndex pixel)
                    {
                        for (std::int64_t kh = 0; kh < kernel.ne[1]; ++kh)
                            for (std::int64_t kw = 0; kw < kernel.ne[0]; ++kw)
                                *tl_element (&result, pixel.i1 * stride + kw, pixel.i2 * stride + kh, o) += dotOf (
                                    inputs, rowOf<Element> (&pixels, pixel), rowOf<Element> (&taps, { kw, kh, o }));
                    });
    }

    std::int64_t getNumOutputs() const { return kernel.ne[2]; }

private:
    const tl_tensor kernel, input, result;
    const std::int64_t stride, inputs = kernel.ne[3];
    const tl_tensor taps, pixels;
};
} // namespace

std::size_t convolveWorkSize (const tl_tensor* node, int)
{
    if (isOneDimensional (node))
        requireSingleSignal (node);

    // The null address is harmless, as only the extents and the type are used. The size does not
    // depend on the number of tasks, because all share one matrix.
    const auto columns = columnsInWorkBuffer (node, nullptr);
    return tl_element_size (&columns) * tl_nelements (&columns);
}

void convolve (const tl_compute_params& params, tl_tensor* dst)
{
    requireTypes (dst, TL_TYPE_F32, TL_TYPE_F32);
    const auto columns = columnsInWorkBuffer (dst, params.wdata);

    withFloatOrHalf (&columns,
                     [&]<typename Element> (Element)
                     {
                         // Filling is not split: the init pass writes the whole matrix, and the
                         // tasks then share the multiplication.
                         if (params.type == TL_TASK_INIT)
                             fillColumns<Element> ({}, dst, columns);
                         else
                             multiplyColumns<Element> (params, dst, columns);
                     });
}

void gatherColumns (const tl_compute_params& params, tl_tensor* dst)
{
    requireTypes (dst, TL_TYPE_F32, TL_TYPE_F16);

    // The node itself is the column matrix, so the tasks split the filling by its rows.
    if (params.type == TL_TASK_COMPUTE)
        fillColumns<tl_fp16_t> (params, dst, withHeight (dst, dst, columnsHeight));
}

void convolveColumns (const tl_compute_params& params, tl_tensor* dst)
{
    requireTypes (dst, TL_TYPE_F16, TL_TYPE_F32);

    // requireTypes admits no float kernel for this operation, so kernel and columns are both
    // halves here.
    if (params.type == TL_TASK_COMPUTE)
        multiplyColumns<tl_fp16_t> (params, dst, withHeight (dst, dst->src[1], columnsHeight));
}

std::size_t convolveTransposedWorkSize (const tl_tensor* node, int)
{
    if (isOneDimensional (node))
        requireSingleSignal (node);

    // The input is stored in the kernel's element type, so both counts use that size: with a
    // kernel of halves, a float input takes 2 bytes per element here.
    return tl_element_size (node->src[0]) * (tl_nelements (node->src[0]) + tl_nelements (node->src[1]));
}

void convolveTransposed (const tl_compute_params& params, tl_tensor* dst)
{
    requireTypes (dst, TL_TYPE_F32, TL_TYPE_F32);

    withFloatOrHalf (dst->src[0],
                     [&]<typename Element> (Element)
                     {
                         const TransposedConvolution<Element> convolution (params, dst);

                         if (params.type == TL_TASK_INIT)
                         {
                             tl_set_zero (dst);
                             return convolution.permuteOperands();
                         }

                         // Tasks are split by output channel because the patches of neighbouring
                         // pixels overlap within a channel, but never across channels.
                         const auto channels = chunkOf (params, convolution.getNumOutputs());

                         for (auto o = channels.begin; o < channels.end; ++o)
                             convolution.addToChannel (o);
                     });
}
} // namespace tl_kernels
