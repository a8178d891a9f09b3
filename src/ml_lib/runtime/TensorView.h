#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

/** A rows x columns x depth block of floats that owns its values, column by column, or looks into the columns of
    another one. A view allocates nothing and is valid until its owner is resized or destroyed.
    Misuse throws std::runtime_error and changes nothing. */
class TensorView
{
public:
    using Extents = std::array<std::size_t, 3>;
    static constexpr std::int64_t toLastColumn = std::numeric_limits<std::int64_t>::max();

    TensorView() : TensorView (1, 1) {}
    TensorView (std::size_t rows, std::size_t columns, std::size_t depth = 1) { resize (rows, columns, depth); }
    TensorView (TensorView&&) noexcept = default;
    TensorView& operator= (TensorView&&) noexcept = default;

    std::size_t getNumRows() const { return shape[0]; }
    std::size_t getNumColumns() const { return shape[1]; }
    std::size_t size() const { return shape[0] * shape[1] * shape[2]; }
    const Extents& getShape() const { return shape; }
    const Extents& getStrides() const { return strides; }
    bool isView() const { return view; }
    bool isContiguous() const { return strides == Extents { 1, shape[0], shape[0] * shape[1] }; }

    float* data() { return values; }
    const float* data() const { return values; }
    float* column (std::size_t index) { return values + index * strides[1]; }
    const float* column (std::size_t index) const { return values + index * strides[1]; }

    float& operator() (std::size_t r, std::size_t c, std::size_t d = 0) { return values[offsetOf (r, c, d)]; }
    float operator() (std::size_t r, std::size_t c, std::size_t d = 0) const { return values[offsetOf (r, c, d)]; }

    /** Stored values keep their places in the storage; new ones are zero. */
    void resize (std::size_t rows, std::size_t columns, std::size_t depth = 1);

    /** A view of the columns [first, end). A negative end counts back from the number of columns. */
    TensorView slice (std::int64_t first, std::int64_t end = toLastColumn) const;

    void setZero();
    void scale (float factor);
    void copyFrom (const TensorView& source);
    void add (const TensorView& other);
    void subtract (const TensorView& other, TensorView& difference) const;

    /** Writes each value at the index that it has in this tensor, so a view with gaps leaves gaps. */
    template <typename Sample>
    void copyTo (Sample* destination) const
    {
        forEachElement ([&] (auto r, auto c, auto d) { destination[offsetOf (r, c, d)] = (*this) (r, c, d); });
    }

private:
    TensorView (float* first, Extents viewShape, Extents viewStrides);

    std::size_t offsetOf (std::size_t r, std::size_t c, std::size_t d) const
    {
        return r + c * strides[1] + d * strides[2];
    }

    template <typename Visitor>
    void forEachElement (Visitor visit) const
    {
        for (std::size_t d = 0; d < shape[2]; ++d)
            for (std::size_t c = 0; c < shape[1]; ++c)
                for (std::size_t r = 0; r < shape[0]; ++r)
                    visit (r, c, d);
    }

    std::vector<float> storage;
    Extents shape {}, strides {};
    float* values = nullptr;
    bool view = false;
};

template <typename T>
void fill16 (T* block, T value)
{
    std::fill_n (block, 16, value);
}

template <typename T>
void copy16 (T* destination, const T* source)
{
    std::copy_n (source, 16, destination);
}
