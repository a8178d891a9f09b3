/*
 * Describes each element type in one table: its name, its size, and the functions that convert
 * rows and compute dot products. The table is built at compile time and indexed by the type's
 * number, and the row size helpers take block sizes from it. Those helpers fix the padding that
 * new tensors are laid out with.
 */
#include "ml_lib/tensor/core/Types.h"

#include "ml_lib/tensor/core/Assert.h"
#include "ml_lib/tensor/numeric/Blocks.h"
#include "ml_lib/tensor/numeric/Vectors.h"

#include <array>

namespace
{
void halvesToFloats (const void* source, float* destination, std::int64_t count)
{
    tl_fp16_to_fp32_row (static_cast<const tl_fp16_t*> (source), destination, count);
}

void floatsToHalves (const float* source, void* destination, std::int64_t count)
{
    tl_fp32_to_fp16_row (source, static_cast<tl_fp16_t*> (destination), count);
}

// Gives a typed dot product the untyped signature of the table. The function is a template
// argument, so each instance is a plain function that a pointer can hold.
template <typename Element, auto dot>
void dotOf (std::int64_t count, float* result, const void* x, const void* y)
{
    dot (count, result, static_cast<const Element*> (x), static_cast<const Element*> (y));
}

template <typename Block>
constexpr tl_type_traits traitsOfBlock (const char* name)
{
    tl_type_traits traits { name, tl_blocks::blockSize, sizeof (Block), true };
    traits.from_float = traits.from_float_reference = tl_blocks::quantize<Block>;
    traits.vec_dot_type = tl_blocks::hasMinimum<Block> ? TL_TYPE_B8P : TL_TYPE_B8S;

    // This type is only a partner in dot products: it gets no to_float and no vec_dot, so check
    // for them before a call.
    if constexpr (std::is_same_v<Block, tl_blocks::B8P>)
    {
        traits.vec_dot_type = TL_TYPE_B8P;
    }
    else
    {
        traits.to_float = tl_blocks::dequantize<Block>;
        traits.vec_dot = tl_blocks::dot<Block>;
    }

    return traits;
}

constexpr auto typeTraits = []
{
    std::array<tl_type_traits, TL_TYPE_COUNT> traits {};

    traits[TL_TYPE_F32] = {
        .type_name = "f32", .block_size = 1, .type_size = 4, .vec_dot = dotOf<float, tl_vec_dot_f32>
    };
    traits[TL_TYPE_F16] = {
        "f16",      1, 2, false, halvesToFloats, floatsToHalves, floatsToHalves, dotOf<tl_fp16_t, tl_vec_dot_f16>,
        TL_TYPE_F16
    };
    traits[TL_TYPE_B4S] = traitsOfBlock<tl_blocks::B4S> ("b4s");
    traits[TL_TYPE_B4M] = traitsOfBlock<tl_blocks::B4M> ("b4m");
    traits[TL_TYPE_B5S] = traitsOfBlock<tl_blocks::B5S> ("b5s");
    traits[TL_TYPE_B5M] = traitsOfBlock<tl_blocks::B5M> ("b5m");
    traits[TL_TYPE_B8S] = traitsOfBlock<tl_blocks::B8S> ("b8s");
    traits[TL_TYPE_B8P] = traitsOfBlock<tl_blocks::B8P> ("b8p");
    traits[TL_TYPE_I8] = { "i8", 1, 1 };
    traits[TL_TYPE_I16] = { "i16", 1, 2 };
    traits[TL_TYPE_I32] = { "i32", 1, 4 };
    return traits;
}();
} // namespace

const tl_type_traits& tl_get_type_traits (tl_type type)
{
    return typeTraits[type];
}

std::int64_t tl_up (std::int64_t n, std::int64_t m)
{
    // The mask works only for powers of two. With m = 4, 5 becomes 8, while 8 and 0 stay as they
    // are.
    TL_ASSERT ((m & (m - 1)) == 0);
    return (n + m - 1) & ~(m - 1);
}

std::int64_t tl_padded_length (std::int64_t ne0, tl_type type)
{
    return tl_up (ne0, type == TL_TYPE_F16 ? 8 : 4);
}

std::size_t tl_row_size (std::int64_t ne0, std::size_t element_size, tl_type type)
{
    const auto blockSize = tl_block_size (type);
    // For block types the element size is that of a whole block, so it is multiplied before the
    // division; ne0 should be a multiple of the block size. Otherwise 5 floats take 4 * 8 = 32
    // bytes and 5 halves 2 * 8 = 16.
    return blockSize == 1 ? element_size * tl_padded_length (ne0, type) : element_size * ne0 / blockSize;
}
