/*
 * Hands out tensors from memory pools of fixed size. tl_init takes a free slot from a static table
 * and sets up its pool; tensors are then made through tl_new_tensor_impl, which works out the
 * layout, finds room for the data and appends a record to the pool. Tensors are not released
 * singly: tl_free gives up the pool and the slot together. The lock covers only those two calls,
 * not work inside a context.
 */
#include "ml_lib/tensor/core/Context.h"

#include "ml_lib/tensor/core/Elements.h"
#include "ml_lib/tensor/core/Process.h"
#include "ml_lib/tensor/numeric/Half.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace
{
// Pool data starts TL_TENSOR_SIZE bytes after its record, so the record must fit in that. A header
// of 32 bytes keeps payloads on a 16-byte boundary.
static_assert (sizeof (tl_tensor) <= TL_TENSOR_SIZE && sizeof (tl_object) == 32);

struct ContextSlot
{
    bool used = false;
    tl_context context;
};

std::array<ContextSlot, TL_MAX_CONTEXTS> slots;

struct CriticalSection
{
    CriticalSection() { tl_critical_section_start(); }
    ~CriticalSection() { tl_critical_section_end(); }
};

std::byte* offsetBy (void* data, std::size_t offset)
{
    return data != nullptr ? static_cast<std::byte*> (data) + offset : nullptr;
}

// Objects lie end to end, each a header and then its payload. A first payload of 320 bytes sits at
// offset 32 and ends at 352, where the next header goes. If the pool is too small, nothing in it
// changes.
tl_object* tl_new_object (tl_context* ctx, std::size_t size)
{
    auto* last = ctx->objects_end;
    const std::size_t end = last != nullptr ? last->offs + last->size : 0;
    const std::size_t needed = tl_up (size, TL_MEM_ALIGN);

    if (end + needed + sizeof (tl_object) > ctx->mem_size)
    {
        std::printf ("%s: not enough space in the context's memory pool (needed %zu, available %zu)\n", __func__,
                     end + needed, ctx->mem_size);
        return nullptr;
    }

    auto* object = new (offsetBy (ctx->mem_buffer, end)) tl_object { end + sizeof (tl_object), needed };
    (last != nullptr ? last->next : ctx->objects_begin) = object;
    return ctx->objects_end = object;
}
} // namespace

tl_context* tl_init (tl_init_params params)
{
    const CriticalSection lock;
    tl_time_init();
    tl_get_half_tables(); // Built now, so that no kernel has to wait for them.

    const auto slot = std::ranges::find (slots, false, &ContextSlot::used);

    if (slot == slots.end())
        return nullptr;

    *slot = { .used = true };
    auto* ctx = &slot->context;
    ctx->mem_size = params.mem_size != 0 ? params.mem_size : TL_MEM_ALIGN;
    ctx->mem_buffer = params.mem_buffer;
    ctx->mem_buffer_owned = params.mem_buffer == nullptr;
    ctx->no_alloc = ctx->no_alloc_save = params.no_alloc;

    // An owned pool is rounded up, as 100 bytes to 112, but a caller's buffer keeps its stated
    // size as the limit. Without std::nothrow a failure would throw and never reach the assertion
    // below.
    if (ctx->mem_buffer_owned)
    {
        ctx->mem_size = tl_up (ctx->mem_size, TL_MEM_ALIGN);
        ctx->mem_buffer = ::operator new (ctx->mem_size, std::align_val_t { TL_MEM_ALIGN }, std::nothrow);
    }

    TL_ASSERT (ctx->mem_buffer != NULL);
    TL_ASSERT_AS (reinterpret_cast<std::uintptr_t> (ctx->mem_buffer) % TL_MEM_ALIGN == 0,
                  "((uintptr_t) (ctx->mem_buffer))%TL_MEM_ALIGN == 0");
    return ctx;
}

// Looks the address up among the slots in use, so null matches nothing. A caller's own buffer is
// left alone.
void tl_free (tl_context* ctx)
{
    const CriticalSection lock;

    for (auto& slot : slots)
    {
        if (! slot.used || &slot.context != ctx)
            continue;

        if (ctx->mem_buffer_owned)
            ::operator delete (ctx->mem_buffer, std::align_val_t { TL_MEM_ALIGN });

        slot.used = false;
    }
}

tl_tensor* tl_new_tensor_impl (tl_context* ctx, tl_type type, int n_dims, const std::int64_t* ne, tl_tensor* view_src,
                               std::size_t view_offs)
{
    TL_ASSERT (n_dims >= 1 && n_dims <= TL_MAX_DIMS);

    // Views point straight at the owner of the data: offset 16 into a view at 64 becomes offset 80
    // in the owner.
    if (view_src != nullptr && tl_is_view (view_src))
    {
        view_offs += view_src->view_offs;
        view_src = view_src->view_src;
    }

    tl_tensor tensor { .type = type, .n_dims = n_dims, .view_src = view_src, .view_offs = view_offs };
    std::copy_n (ne, n_dims, tensor.ne.begin());
    // Only rows are padded: 5 by 3 floats give strides of 4, 32, 96 and 96, and 96 bytes in all.
    tensor.nb[0] = tl_type_size (type);
    tensor.nb[1] = tl_row_size (tensor.ne[0], tensor.nb[0], type);
    tensor.nb[2] = tensor.nb[1] * tensor.ne[1];
    tensor.nb[3] = tensor.nb[2] * tensor.ne[2];

    const std::size_t data_size = tensor.nb[3] * tensor.ne[3];
    TL_ASSERT (view_src == NULL || data_size + view_offs <= tl_nbytes (view_src));

    // A view borrows its data, no_alloc leaves it null, a scratch buffer takes it if one is set,
    // and otherwise it follows the record in the pool.
    const bool needsData = view_src == nullptr && ! ctx->no_alloc;
    const bool dataInPool = needsData && ctx->scratch.data == nullptr;

    if (view_src != nullptr)
    {
        tensor.data = offsetBy (view_src->data, view_offs);
    }
    else if (needsData && ! dataInPool)
    {
        if (ctx->scratch.offs + data_size > ctx->scratch.size)
        {
            std::printf ("%s: not enough space in the scratch memory pool (needed %zu, available %zu)\n", __func__,
                         ctx->scratch.offs + data_size, ctx->scratch.size);
            return nullptr;
        }

        tensor.data = offsetBy (ctx->scratch.data, ctx->scratch.offs);
        ctx->scratch.offs += data_size;
    }

    const auto* object = tl_new_object (ctx, TL_TENSOR_SIZE + (dataInPool ? data_size : 0));

    if (object == nullptr)
        return nullptr;

    auto* payload = offsetBy (ctx->mem_buffer, object->offs);

    if (dataInPool)
        tensor.data = payload + TL_TENSOR_SIZE;

    ++ctx->n_objects;
    return new (payload) tl_tensor (tensor);
}

tl_tensor* tl_new_tensor (tl_context* ctx, tl_type type, int n_dims, const std::int64_t* ne)
{
    return tl_new_tensor_impl (ctx, type, n_dims, ne, nullptr, 0);
}

tl_tensor* tl_new_tensor_1d (tl_context* ctx, tl_type type, std::int64_t ne0)
{
    return tl_new_tensor (ctx, type, 1, &ne0);
}

tl_tensor* tl_new_tensor_2d (tl_context* ctx, std::int64_t ne0, std::int64_t ne1)
{
    const std::int64_t ne[] { ne0, ne1 };
    return tl_new_tensor (ctx, TL_TYPE_F32, 2, ne);
}

tl_tensor* tl_new_tensor_3d (tl_context* ctx, tl_type type, std::int64_t ne0, std::int64_t ne1, std::int64_t ne2)
{
    const std::int64_t ne[] { ne0, ne1, ne2 };
    return tl_new_tensor (ctx, type, 3, ne);
}

// The value is written at once, so the scalar needs real data even under no_alloc. The mode is
// restored before the null check, so a full pool does not leave it changed.
tl_tensor* tl_new_f32 (tl_context* ctx, float value)
{
    tl_scratch_save (ctx);
    auto* scalar = tl_new_tensor_1d (ctx, TL_TYPE_F32, 1);
    tl_scratch_load (ctx);
    return scalar != nullptr ? tl_set_f32 (scalar, value) : nullptr;
}

tl_tensor* tl_dup_tensor (tl_context* ctx, const tl_tensor* t)
{
    return tl_new_tensor (ctx, t->type, t->n_dims, t->ne.data());
}

tl_tensor* tl_view_tensor (tl_context* ctx, tl_tensor* t)
{
    // Made empty and then given the layout of t: as new padded rows, a transposed shape might not fit its own data.
    const std::int64_t noElements = 0;
    // For example, 8 by 1 floats take 32 bytes, but the transpose laid out anew as eight rows of
    // 16 would ask for 128 and fail the size assertion.
    auto* view = tl_new_tensor_impl (ctx, t->type, 1, &noElements, t, 0);

    if (view == nullptr)
        return nullptr;

    view->n_dims = t->n_dims;
    view->ne = t->ne;
    view->nb = t->nb;
    return tl_format_name (view, "%s (view)", t->name);
}

// There is room for one saved state. A second save before the load overwrites it, so pairs must
// not nest, and tl_new_f32 is such a pair itself.
void tl_scratch_save (tl_context* ctx)
{
    ctx->no_alloc_save = ctx->no_alloc;
    ctx->no_alloc = false;
    ctx->scratch_save = ctx->scratch;
    ctx->scratch.data = nullptr;
}

void tl_scratch_load (tl_context* ctx)
{
    ctx->no_alloc = ctx->no_alloc_save;
    ctx->scratch = ctx->scratch_save;
}
