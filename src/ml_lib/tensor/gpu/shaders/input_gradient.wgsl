// The convolution's gradient for its signal. Sources: 0 the filter [outputs, inputs, taps], 1 the output's gradient,
// 2 a gradient to add to. An invocation's y is the input channel c, and its z the batch item b.

fn accumulate() -> bool { return op_param(3) != 0; }

// Whether tap k took input sample t to some output sample.
fn is_reached(t: u32, k: u32) -> bool { return t >= k * dilation() && t < k * dilation() + src_ne(1).x; }

@compute @workgroup_size(GROUP_SIZE)
fn kernel_conv_1d_small_kern_back_input(@builtin(global_invocation_id) id: vec3u) {
    let t = id.x;
    let c = id.y;
    let b = id.z;

    if t >= dst_ne().x {
        return;
    }

    var value = 0.0;

    if accumulate() {
        value = get_src2(t, c, b);
    }

    for (var k = 0u; k < src_ne(0).z; k++) {
        if is_reached(t, k) {
            for (var o = 0u; o < src_ne(0).x; o++) {
                value += get_src0(o, c, k) * get_src1(t - k * dilation(), o, b);
            }
        }
    }

    set_dst(t, c, b, value);
}

fn add_half_taps(start: f32, t: u32, c: u32, b: u32) -> f32 {
    var value = start;

    for (var k = 0u; k < src_ne(0).z; k++) {
        if is_reached(t, k) {
            for (var o = 0u; o < src_ne(0).x; o++) {
                value += get_src0_pf16(o, c, k) * get_src1_pf16(t - k * dilation(), o, b);
            }
        }
    }

    return value;
}

@compute @workgroup_size(GROUP_SIZE)
fn kernel_conv_1d_small_kern_back_input_pf16(@builtin(global_invocation_id) id: vec3u) {
    let t = 2 * id.x;
    let c = id.y;
    let b = id.z;

    if t >= dst_ne().x {
        return;
    }

    var pair = vec2f();

    if accumulate() {
        pair = get_src2_pair(calc_src_idx(t, c, b, 2));
    }

    set_dst_pair(calc_dst_idx(t, c, b), vec2f(add_half_taps(pair.x, t, c, b), add_half_taps(pair.y, t + 1, c, b)));
}

// The dilation is a multiple of 4, so that every tap reads a whole vector.
@compute @workgroup_size(GROUP_SIZE)
fn kernel_conv_1d_small_kern_back_input_large_dil(@builtin(global_invocation_id) id: vec3u) {
    let t = 4 * id.x;
    let c = id.y;
    let b = id.z;

    if t >= dst_ne().x {
        return;
    }

    var sums = vec4f();

    if accumulate() {
        sums = src2_v4[calc_src_idx(t, c, b, 2) / 4];
    }

    for (var k = 0u; k < src_ne(0).z; k++) {
        if is_reached(t, k) {
            let s = t - k * dilation();

            for (var o = 0u; o < src_ne(0).x; o++) {
                sums += get_src0(o, c, k) * quad_below(s, src_ne(1).x, src1_v4[calc_src_idx(s, o, b, 1) / 4]);
            }
        }
    }

    dst_v4[calc_dst_idx(t, c, b) / 4] = sums;
}
