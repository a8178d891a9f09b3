/*
 * Copies tensor values to and from a flat list, using one shared traversal so that both directions
 * agree on the order.
 */
#include "ml_lib/training/model/WeightOrder.h"

#include "ml_lib/tensor/core/Elements.h"

#include <stdexcept>

namespace
{
// The last index moves fastest: sizes 2, 1, 3 visit (0,0,0), (0,0,1), (0,0,2), then (1,0,0).
template <typename Visitor>
void forEachIndex (const tl_tensor* tensor, Visitor visit)
{
    for (int i0 = 0; i0 < tensor->ne[0]; ++i0)
        for (int i1 = 0; i1 < tensor->ne[1]; ++i1)
            for (int i2 = 0; i2 < tensor->ne[2]; ++i2)
                visit (i0, i1, i2);
}
} // namespace

void appendValues (const tl_tensor* tensor, std::vector<float>& values)
{
    forEachIndex (tensor, [&] (int i0, int i1, int i2) { values.push_back (tl_get_f32_nd (tensor, i0, i1, i2, 0)); });
}

void takeValues (const tl_tensor* tensor, std::span<const float>& raw_data)
{
    const auto numel = static_cast<std::size_t> (tl_nelements (tensor));

    // Checked before anything is written, so a throw leaves this tensor and the list unchanged.
    if (numel > raw_data.size())
        throw std::runtime_error ("Too few values for the model: numel <= raw_data.size()");

    auto next = raw_data.begin();
    forEachIndex (tensor, [&] (int i0, int i1, int i2) { tl_set_f32_nd (tensor, i0, i1, i2, 0, *next++); });
    raw_data = raw_data.subspan (numel);
}
