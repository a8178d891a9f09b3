#pragma once

#include <cstddef>
#include <cstdint>

enum tl_type : std::int32_t
{
    TL_TYPE_F32 = 0,
    TL_TYPE_F16 = 1,
    TL_TYPE_B4S = 2,
    TL_TYPE_B4M = 3,
    TL_TYPE_B5S = 6,
    TL_TYPE_B5M = 7,
    TL_TYPE_B8S = 8,
    TL_TYPE_B8P = 9,
    TL_TYPE_I8 = 16,
    TL_TYPE_I16 = 17,
    TL_TYPE_I32 = 18,
    TL_TYPE_COUNT = 19
};

/** How a type stores its elements, and the routines that work on one row of it; those it lacks are null. */
struct tl_type_traits
{
    const char* type_name = nullptr;
    int block_size = 0;        ///< elements per block
    std::size_t type_size = 0; ///< bytes per block
    bool is_quantized = false;
    void (*to_float) (const void* source, float* destination, std::int64_t count) = nullptr;
    void (*from_float) (const float* source, void* destination, std::int64_t count) = nullptr;
    void (*from_float_reference) (const float* source, void* destination, std::int64_t count) = nullptr;
    void (*vec_dot) (std::int64_t count, float* result, const void* x, const void* y) = nullptr;
    tl_type vec_dot_type = TL_TYPE_F32; ///< the type of vec_dot's second row
};

const tl_type_traits& tl_get_type_traits (tl_type type);

inline int tl_block_size (tl_type type)
{
    return tl_get_type_traits (type).block_size;
}

inline std::size_t tl_type_size (tl_type type)
{
    return tl_get_type_traits (type).type_size;
}

inline bool tl_is_quantized (tl_type type)
{
    return tl_get_type_traits (type).is_quantized;
}

/** n rounded up to a multiple of m, which is a power of two. */
std::int64_t tl_up (std::int64_t n, std::int64_t m);

/** Rows are stored in whole groups of eight halves, or of four of any other element. The padding holds no values. */
std::int64_t tl_padded_length (std::int64_t ne0, tl_type type);

/** The bytes of one row, with its padding. */
std::size_t tl_row_size (std::int64_t ne0, std::size_t element_size, tl_type type);
