/*
 * Builds the nodes that carry a gradient from one operation back to its sources, by the chain
 * rule. tl_compute_backward makes a short-lived GradientRule for a node, whose apply() picks the
 * rule by operation. A rule describes each contribution, and add(), subtract(), pass() or
 * passToEnd() merges it into the source's grad, replacing that pointer by a new tensor. Nothing is
 * computed here, only recorded. The node's own gradient must be complete, so nodes have to be
 * visited from the root down.
 */
#include "ml_lib/tensor/tl.h"

#include "ml_lib/tensor/ops/Recording.h"

namespace
{
/** The rule of one node t with the sources a, b and c and the gradient g. Contributions are passed as functions, so
    that no node is built for a source without a gradient. */
class GradientRule
{
public:
    GradientRule (tl_context* context, tl_tensor* node, const tl_hash_table& unwritten)
        : ctx (context),
          t (node),
          zeroTable (unwritten)
    {
    }

    void apply()
    {
        switch (t->op)
        {
            case TL_OP_NONE: break;
            case TL_OP_DUP:
            case TL_OP_CPY: pass (a, g); break;
            case TL_OP_ADD:
                pass (a, g);
                pass (b, g);
                break;
            case TL_OP_ADD1:
                pass (a, g);
                // The single value b was added to every element, so its gradient is the sum over
                // all of them.
                add (b, [&] { return tl_sum (ctx, g); });
                break;
            case TL_OP_ACC:
                pass (a, g);
                // The window is strided inside g, so it is copied into a contiguous tensor before
                // it can be reshaped.
                add (b, [&] { return tl_reshape (ctx, tl_cont (ctx, windowOfGradient()), b->grad); });
                break;
            case TL_OP_SUB:
                pass (a, g);
                subtract (b, [&] { return g; });
                break;
            case TL_OP_MUL:
                add (a, [&] { return tl_mul (ctx, b, g); });
                add (b, [&] { return tl_mul (ctx, a, g); });
                break;
            case TL_OP_DIV:
                add (a, [&] { return tl_div (ctx, g, b); });
                // The derivative by b is -a / b², which equals -t / b and so reuses the result:
                // for a = 6 and b = 2, t is 3 and the factor -1.5.
                subtract (b, [&] { return tl_mul (ctx, g, tl_div (ctx, t, b)); });
                break;
            case TL_OP_SCALE:
                add (a, [&] { return tl_scale (ctx, g, b); });
                // The one factor b touched every element of a, so its contributions are summed.
                add (b, [&] { return tl_sum (ctx, tl_mul (ctx, g, a)); });
                break;
            case TL_OP_MUL_MAT:
                add (a, [&] { return sumOverTiles (tl_out_prod (ctx, b, g)); });
                add (b, [&] { return tl_out_prod (ctx, a, tl_transpose (ctx, g)); });
                break;
            case TL_OP_SUM:
                // Here g is a single value that has to be spread over a. This takes tl_add1_or_set
                // in place of add(), and so a check of its own.
                if (a->grad != nullptr)
                    a->grad = tl_add1_or_set (ctx, a->grad, g, zeroTable);
                break;
            case TL_OP_ADD_AND_TRIM:
                passToEnd (a, g);
                passToEnd (b, g);
                break;
            case TL_OP_ADD_AND_TANH: applyAddAndTanh(); break;
            case TL_OP_CONV_1D_SMALL_KERN: applyConvolution(); break;
            case TL_OP_SET: applySet(); break;
            case TL_OP_VIEW: applyView(); break;
            case TL_OP_FLASH_ATTN: applyAttention(); break;
            case TL_OP_WIN_PART:
            case TL_OP_WIN_UNPART:
            case TL_OP_UNARY: applyUnary(); break;
            // The argument is evaluated before pass() looks at a, so a may lack a gradient in
            // there. An operation without any rule stops there too.
            default: pass (a, gradientOfFirstSource());
        }
    }

private:
    /** The operations that pass a gradient to their first source only. */
    tl_tensor* gradientOfFirstSource() const
    {
        switch (t->op)
        {
            // 2 * a * g. Scaling in place is fine because the product is new and nothing else
            // refers to it.
            case TL_OP_SQR: return tl_scale_inplace (ctx, tl_mul (ctx, a, g), tl_new_f32 (ctx, 2));
            // The derivative is 0.5 / t, again taken from the result: for a = 9, t is 3 and the
            // factor 1 / 6.
            case TL_OP_SQRT: return tl_scale (ctx, tl_div (ctx, g, t), tl_new_f32 (ctx, 0.5f));
            case TL_OP_LOG: return tl_div (ctx, g, a);
            // Summing and repeating are each other's reverse: each element that went into a sum
            // gets the sum's gradient, and each repeated element gets the sum over its copies.
            case TL_OP_SUM_ROWS:
            case TL_OP_REPEAT_BACK: return tl_repeat (ctx, g, a);
            case TL_OP_REPEAT: return tl_repeat_back (ctx, g, a);
            case TL_OP_RMS_NORM: return tl_rms_norm_back (ctx, a, g, tl_get_op_params<float> (t));
            case TL_OP_CONT:
                TL_ASSERT_AS (a->grad == nullptr || tl_is_contiguous (a->grad), "tl_is_contiguous(src0->grad)");
                TL_ASSERT_AS (tl_is_contiguous (g), "tl_is_contiguous(tensor->grad)");
                return g;
            // Reshaping needs contiguous data, so a strided gradient is copied first.
            case TL_OP_RESHAPE: return tl_reshape (ctx, tl_is_contiguous (g) ? g : tl_cont (ctx, g), a);
            case TL_OP_PERMUTE: return permuteBack();
            case TL_OP_TRANSPOSE: return tl_transpose (ctx, g);
            case TL_OP_GET_ROWS: return tl_get_rows_back (ctx, g, b, a);
            // Masked elements were replaced by a constant, 0 or minus infinity, so a has no
            // influence there and its gradient is zero either way.
            case TL_OP_DIAG_MASK_INF:
            case TL_OP_DIAG_MASK_ZERO: return tl_diag_mask_zero (ctx, g, tl_get_op_params_i32 (t, 0));
            case TL_OP_SOFT_MAX: return tl_soft_max_back (ctx, g, t);
            // Each rotation is undone by the opposite one with the same parameters.
            case TL_OP_ROPE: return rotate (tl_rope_back);
            case TL_OP_ROPE_BACK: return rotate (tl_rope);
            // Only a receives a gradient; b, the target, gets none.
            case TL_OP_CROSS_ENTROPY_LOSS: return tl_cross_entropy_loss_back (ctx, a, b, g);
            default: TL_UNSUPPORTED();
        }
    }

    void applyUnary()
    {
        switch (tl_get_unary_op (t))
        {
            // These are flat wherever they have a slope, so nothing is passed and a's gradient
            // stays as it was.
            case TL_UNARY_OP_SGN:
            case TL_UNARY_OP_STEP: break;
            case TL_UNARY_OP_NEG: subtract (a, [&] { return g; }); break;
            case TL_UNARY_OP_ABS: add (a, [&] { return tl_mul (ctx, tl_sgn (ctx, a), g); }); break;
            case TL_UNARY_OP_RELU: add (a, [&] { return tl_mul (ctx, tl_step (ctx, a), g); }); break;
            // The slope of tanh is 1 - t * t, so the result t is handed over, not a: at t = 0.6 it
            // is 0.64.
            case TL_UNARY_OP_TANH: add (a, [&] { return tl_add_and_tanh_back (ctx, t, g); }); break;
            case TL_UNARY_OP_SILU: add (a, [&] { return tl_silu_back (ctx, a, g); }); break;
            default: TL_UNSUPPORTED();
        }
    }

    void applyAddAndTanh()
    {
        // Both sources enter through their sum, so they share one gradient, that of the sum before
        // tanh.
        auto* beforeTanh = tl_add_and_tanh_back (ctx, t, g);
        pass (a, beforeTanh);
        pass (b, beforeTanh);
    }

    void applyConvolution()
    {
        const auto p = tl_get_op_params<tl_conv_params> (t);
        auto *filter = a, *signal = b, *bias = c, *injected = t->src[3];
        // With apply_tanh the node's result is already past the tanh, so that is undone first;
        // everything below works on the gradient of the plain convolution.
        auto* linear = p.apply_tanh != 0 ? tl_add_and_tanh_back (ctx, t, g) : g;
        const auto taps = static_cast<int> (filter->ne[2]);

        add (filter, [&] { return tl_conv_1d_small_kern_back_filter (ctx, signal, linear, taps, p.s0, p.p0, p.d0); });

        // The check is written out because passToEnd() takes a finished tensor, which would
        // otherwise be built in vain.
        if (signal->grad != nullptr)
            passToEnd (signal, tl_conv_1d_small_kern_back_input (ctx, filter, linear, p.s0, p.p0, p.d0));

        add (bias, [&] { return tl_conv_1d_small_kern_back_bias (ctx, linear); });
        // The injected signal may be longer than the output and was then used from its end.
        passToEnd (injected, linear);
    }

    void applySet()
    {
        TL_ASSERT_AS (a->type == t->type, "src0->type == tensor->type");
        TL_ASSERT_AS (g->type == t->type, "tensor->grad->type == tensor->type");
        TL_ASSERT_AS (b->grad == nullptr || g->type == b->grad->type, "tensor->grad->type == src1->grad->type");

        // What was overwritten had no influence, so a gets the gradient with its window cancelled.
        const auto p = tl_get_op_params<tl_window_params> (t);
        // Built once, outside the functions, because both contributions read it.
        auto* window = windowOfGradient();
        // Adding the negated window leaves zeros there: from g = [5, 6, 7, 8] with the middle two
        // overwritten, a gets [5, 0, 0, 8] and b gets [6, 7]. The false says that g holds real
        // values to be added to.
        add (a, [&] { return tl_acc (ctx, g, tl_neg (ctx, window), p.nb1, p.nb2, p.nb3, p.offset, false); });
        add (b, [&] { return tl_reshape (ctx, tl_cont (ctx, window), b->grad); });
    }

    // A view shows part of a, so its gradient is accumulated into a's gradient at that same place.
    // Offset and strides are in bytes of a and are converted where the gradient has another
    // element type.
    void applyView()
    {
        // Everything below reads a->grad, so this must come first.
        if (a->grad == nullptr)
            return;

        const auto n0 = tl_element_size (a);
        const auto offset = tl_get_op_params<std::uint64_t> (t);
        const auto nb1 = t->nb[1], nb2 = t->nb[2], nb3 = t->nb[3];

        if (a->type != a->grad->type)
        {
            // The conversion divides by the element size, and a remainder would silently shift the
            // window.
            TL_ASSERT (offset % n0 == 0);
            TL_ASSERT (nb1 % n0 == 0);
            TL_ASSERT (nb2 % n0 == 0);
            TL_ASSERT (nb3 % n0 == 0);
        }

        // Through whole elements: with 2 bytes in a and 4 in its gradient, byte 6 is element 3 and
        // becomes byte 12.
        const auto inGradient = [&] (std::size_t bytes) { return bytes / n0 * tl_element_size (a->grad); };

        // The stride of a dimension with one element addresses nothing, and ACC wants the gradient's own.
        const auto stride = [&] (int i) { return t->ne[i] == 1 ? a->grad->nb[i] : inGradient (t->nb[i]); };
        a->grad = tl_acc_or_set (ctx, a->grad, g, stride (1), stride (2), stride (3), inGradient (offset), zeroTable);
    }

    void applyAttention()
    {
        const auto masked = tl_get_op_params_i32 (t, 0);
        TL_ASSERT_AS (masked == 0 || masked == 1, "t == 0 || t == 1");

        // One node computes all three gradients and lays them one after another in a single
        // tensor, from which the loop cuts them out.
        auto* all = tl_flash_attn_back (ctx, a, b, c, g, masked != 0);
        std::size_t offset = 0;

        for (auto* source : { a, b, c })
        {
            add (source, [&] { return inShapeOf (source, tl_view_1d (ctx, all, tl_nelements (source), offset)); });
            // Advances for a source without a gradient as well, since its part is there all the
            // same. Each part starts at an aligned place: if the alignment were 16, ten floats
            // would fill 40 bytes and the next part would begin at 48.
            offset += tl_up (tl_nelements (source) * tl_element_size (all), TL_MEM_ALIGN);
        }
    }

    /** A vector in the shape of a tensor: as a view, unless its elements must move into padded rows. */
    tl_tensor* inShapeOf (const tl_tensor* shape, tl_tensor* vector) const
    {
        if (tl_padded_length (shape->ne[0], vector->type) == shape->ne[0])
            return tl_reshape (ctx, vector, shape);

        // Recorded by hand as a CONT, because source and result differ in shape.
        return tl_record (ctx, tl_new_tensor (ctx, vector->type, shape->n_dims, shape->ne.data()), TL_OP_CONT,
                          { vector });
    }

    // The part of g that lies where b was written into the result, found by the strides and offset
    // stored in the node. It is a view, so callers copy it before reshaping.
    tl_tensor* windowOfGradient() const
    {
        const auto p = tl_get_op_params<tl_window_params> (t);
        return tl_view_4d (ctx, g, b->ne[0], b->ne[1], b->ne[2], b->ne[3], p.nb1, p.nb2, p.nb3, p.offset);
    }

    tl_tensor* sumOverTiles (tl_tensor* product) const
    {
        // The product shares out a's planes in runs, and REPEAT_BACK sums them in turns. These agree for a single
        // plane.
        for (const int i : { 2, 3 })
            TL_ASSERT (a->ne[i] == 1 || a->ne[i] == product->ne[i]);

        // One plane of a used for four of the product gets the sum of the four. Two against four
        // would already have failed the assertion.
        const bool wasTiled = a->ne[2] < product->ne[2] || a->ne[3] < product->ne[3];
        return wasTiled ? tl_repeat_back (ctx, product, a) : product;
    }

    tl_tensor* permuteBack() const
    {
        int inverse[TL_MAX_DIMS] {};

        // If axis i went to place p, then p goes back to i: the axes 1, 2, 0, 3 give the inverse
        // 2, 0, 1, 3. The mask keeps the index inside the array.
        for (int i = 0; i < TL_MAX_DIMS; ++i)
            inverse[tl_get_op_params_i32 (t, i) & (TL_MAX_DIMS - 1)] = i;

        return tl_permute (ctx, g, inverse[0], inverse[1], inverse[2], inverse[3]);
    }

    // Takes tl_rope or tl_rope_back, which have the same signature, and hands on the node's
    // parameters unchanged.
    tl_tensor* rotate (decltype (tl_rope)* constructor) const
    {
        const auto p = tl_get_op_params<tl_rope_params> (t);
        return constructor (ctx, g, b, p.n_dims, p.mode, p.n_ctx, p.freq_base, p.freq_scale, p.xpos_base,
                            p.xpos_down != 0);
    }

    template <typename Contribution>
    void add (tl_tensor* source, Contribution contribution)
    {
        // The contribution is built only after the check. If both sources are the same tensor, the
        // second call finds the gradient that the first one set and adds to it: for x * x with x =
        // 3 and g = 1 that makes 3 + 3 = 6.
        if (tl_any_grad ({ source }))
            source->grad = tl_add_or_set (ctx, source->grad, contribution(), zeroTable);
    }

    template <typename Contribution>
    void subtract (tl_tensor* source, Contribution contribution)
    {
        if (tl_any_grad ({ source }))
            source->grad = tl_sub_or_set (ctx, source->grad, contribution(), zeroTable);
    }

    // As a first contribution, this very tensor becomes the source's grad. One gradient may thus
    // belong to several tensors and must not be changed in place.
    void pass (tl_tensor* source, tl_tensor* gradient)
    {
        add (source, [=] { return gradient; });
    }

    /** Adds a gradient that may be shorter to the last samples of a signal's. */
    void passToEnd (tl_tensor* signal, tl_tensor* gradient)
    {
        // The lengths are compared only once the signal is known to have a gradient; without one,
        // pass() does nothing.
        if (! tl_any_grad ({ signal }) || signal->ne[0] == gradient->ne[0])
            return pass (signal, gradient);

        const auto nb = signal->grad->nb;
        // In bytes of the signal's gradient: 100 samples against 96, at 4 bytes each, give an
        // offset of 16, and the first four samples receive nothing.
        const auto offset = (signal->ne[0] - gradient->ne[0]) * nb[0];
        signal->grad = tl_acc_or_set (ctx, signal->grad, gradient, nb[1], nb[2], nb[3], offset, zeroTable);
    }

    tl_context* const ctx;
    tl_tensor* const t;
    const tl_hash_table& zeroTable;
    // These initialisers read t, which must therefore stay declared above them.
    tl_tensor* const a = t->src[0];
    tl_tensor* const b = t->src[1];
    tl_tensor* const c = t->src[2];
    tl_tensor* const g = t->grad;
};
} // namespace

void tl_compute_backward (tl_context* ctx, tl_tensor* tensor, const tl_hash_table& zero_table)
{
    GradientRule (ctx, tensor, zero_table).apply();

    // Checks the outcome of every rule at the node where a wrong shape would arise, before another
    // rule builds on it.
    for (int i = 0; i < TL_MAX_SRC; ++i)
        if (tl_any_grad ({ tensor->src[i] }))
            TL_ASSERT (tl_are_same_shape (tensor->src[i], tensor->src[i]->grad));
}
