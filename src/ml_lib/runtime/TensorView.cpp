/*
 * Implements a column-major tensor whose element access goes through strides, so owners and views
 * share the same code. An owner points into its own storage, while slice makes a view with a
 * shifted pointer and the owner's strides. The arithmetic takes a flat loop when both tensors are
 * contiguous and otherwise visits element by element, with the same result.
 */
#include "ml_lib/runtime/TensorView.h"

#include <functional>
#include <stdexcept>

TensorView::TensorView (float* first, Extents viewShape, Extents viewStrides)
    : shape (viewShape),
      strides (viewStrides),
      values (first),
      view (true)
{
}

void TensorView::resize (std::size_t rows, std::size_t columns, std::size_t depth)
{
    if (view)
        throw std::runtime_error ("Cannot resize a view");

    // Growing may move the storage, so the pointer is fetched again below. Values are not
    // rearranged: when 2 x 2 becomes 3 x 2, the old (0, 1) at offset 2 is read as (2, 0).
    storage.resize (rows * columns * depth);
    shape = { rows, columns, depth };
    strides = { 1, rows, rows * columns };
    values = storage.data();
}

TensorView TensorView::slice (std::int64_t first, std::int64_t end) const
{
    const auto columns = static_cast<std::int64_t> (shape[1]);

    // With 5 columns, an end of -1 becomes 4 and drops the last column, while -5 becomes 0 and is
    // refused below. The columns > 0 test avoids a modulo by zero.
    if (end == toLastColumn)
        end = columns;
    else if (end < 0 && columns > 0)
        end = (end % columns + columns) % columns;

    if (shape[0] == 0)
        throw std::runtime_error ("Invalid view range 0");
    if (first < 0 || first >= end || end > columns)
        throw std::runtime_error ("Invalid view range 1");
    if (shape[2] == 0)
        throw std::runtime_error ("Invalid view range 2");

    const Extents viewShape { shape[0], static_cast<std::size_t> (end - first), shape[2] };
    // Keeping the owner's strides makes a narrowed view count as non-contiguous even at depth 1: 4
    // x 100 out of 4 x 256 has a depth stride of 1024, not 400.
    return TensorView (values + static_cast<std::size_t> (first) * strides[1], viewShape, strides);
}

void TensorView::setZero()
{
    // Visits by index instead of filling the storage, so a view clears only its own columns.
    forEachElement ([this] (auto r, auto c, auto d) { (*this) (r, c, d) = 0; });
}

void TensorView::scale (float factor)
{
    forEachElement ([&] (auto r, auto c, auto d) { (*this) (r, c, d) *= factor; });
}

void TensorView::copyFrom (const TensorView& source)
{
    if (shape != source.shape)
        throw std::runtime_error ("Cannot copy from tensor with different shape");

    if (isContiguous() && source.isContiguous())
        std::copy_n (source.values, size(), values);
    else
        forEachElement ([&] (auto r, auto c, auto d) { (*this) (r, c, d) = source (r, c, d); });
}

void TensorView::add (const TensorView& other)
{
    if (shape != other.shape)
        throw std::runtime_error ("Cannot add tensor with different shape");

    if (isContiguous() && other.isContiguous())
        std::transform (values, values + size(), other.values, values, std::plus {});
    else
        forEachElement ([&] (auto r, auto c, auto d) { (*this) (r, c, d) += other (r, c, d); });
}

void TensorView::subtract (const TensorView& other, TensorView& difference) const
{
    if (shape != other.shape || shape != difference.shape)
        throw std::runtime_error ("Cannot subtract tensors with different shapes");

    forEachElement ([&] (auto r, auto c, auto d) { difference (r, c, d) = (*this) (r, c, d) - other (r, c, d); });
}
