// The dilated convolution. Sources: 0 the filter [outputs, inputs, taps], 1 the signal, 2 the bias, 3 the injected
// signal. An invocation's y is the output channel o, and its z the batch item b.

const TANH_LIMIT = 20.0; // Some devices form a tanh from exponentials, which would overflow.

fn apply_tanh() -> bool { return op_param(3) != 0; }
fn has_bias() -> bool { return op_param(4) != 0; }
fn has_inject_signal() -> bool { return op_param(5) != 0; }

// All signals end together: these are the samples at which the output starts to read them.
fn signal_start() -> u32 { return src_ne(1).x - dst_ne().x - dilation() * (src_ne(0).z - 1); }
fn inject_start() -> u32 { return src_ne(3).x - dst_ne().x; }

fn activate(sums: vec4f) -> vec4f {
    if apply_tanh() {
        return tanh(clamp(sums, vec4f(-TANH_LIMIT), vec4f(TANH_LIMIT)));
    }

    return sums;
}

fn convolve(signal_t: u32, inject_t: u32, o: u32, b: u32, taps: u32) -> f32 {
    var value = 0.0;

    if has_bias() {
        value += get_src2(0, o, 0);
    }

    if has_inject_signal() {
        value += get_src3(inject_t, o, b);
    }

    for (var k = 0u; k < taps; k++) {
        for (var c = 0u; c < src_ne(0).y; c++) {
            value += get_src1(signal_t + k * dilation(), c, b) * get_src0(o, c, k);
        }
    }

    return value;
}

@compute @workgroup_size(GROUP_SIZE)
fn kernel_conv_1d_small_kern(@builtin(global_invocation_id) id: vec3u) {
    if all(id < dst_ne().xyz) {
        let value = convolve(signal_start() + id.x, inject_start() + id.x, id.y, id.z, src_ne(0).z);
        set_dst(id.x, id.y, id.z, activate(vec4f(value)).x);
    }
}

// One tap, and no tanh.
@compute @workgroup_size(GROUP_SIZE)
fn kernel_conv_1d_small_kern_simpl(@builtin(global_invocation_id) id: vec3u) {
    if id.x < dst_ne().x {
        set_dst(id.x, id.y, id.z, convolve(signal_start() + id.x, inject_start() + id.x, id.y, id.z, 1));
    }
}

// Neither signal is longer than the output needs.
@compute @workgroup_size(GROUP_SIZE)
fn kernel_conv_1d_small_kern_no_offset_small_dil(@builtin(global_invocation_id) id: vec3u) {
    if id.x < dst_ne().x {
        set_dst(id.x, id.y, id.z, activate(vec4f(convolve(id.x, id.x, id.y, id.z, src_ne(0).z))).x);
    }
}

// The same with a dilation that is a multiple of 4, so that every tap reads a whole vector.
@compute @workgroup_size(GROUP_SIZE)
fn kernel_conv_1d_small_kern_no_offsets(@builtin(global_invocation_id) id: vec3u) {
    let t = 4 * id.x;
    let o = id.y;
    let b = id.z;

    if t >= dst_ne().x || o >= dst_ne().y {
        return;
    }

    var sums = vec4f();

    if has_bias() {
        sums += get_src2(0, o, 0);
    }

    if has_inject_signal() {
        sums += src3_v4[calc_src_idx(t, o, b, 3) / 4];
    }

    for (var k = 0u; k < src_ne(0).z; k++) {
        for (var c = 0u; c < src_ne(0).y; c++) {
            sums += src1_v4[calc_src_idx(t + k * dilation(), c, b, 1) / 4] * get_src0(o, c, k);
        }
    }

    dst_v4[calc_dst_idx(t, o, b) / 4] = activate(sums);
}

@compute @workgroup_size(GROUP_SIZE)
fn kernel_conv_1d_small_kern_pf16(@builtin(global_invocation_id) id: vec3u) {
    let t = 2 * id.x;
    let o = id.y;
    let b = id.z;

    if any(vec3u(t, o, b) >= dst_ne().xyz) {
        return;
    }

    var sums = vec2f();

    if has_bias() {
        sums += get_src2_pf16(0, o, 0);
    }

    if has_inject_signal() {
        sums += vec2f(get_src3_pf16(inject_start() + t, o, b), get_src3_pf16(inject_start() + t + 1, o, b));
    }

    for (var k = 0u; k < src_ne(0).z; k++) {
        let s = signal_start() + t + k * dilation();

        for (var c = 0u; c < src_ne(0).y; c++) {
            sums += vec2f(get_src1_pf16(s, c, b), get_src1_pf16(s + 1, c, b)) * get_src0_pf16(o, c, k);
        }
    }

    set_dst_pair(calc_dst_idx(t, o, b), activate(sums.xyxy).xy);
}

// Neither signal is longer than the output needs, and the dilation is even, so that every tap reads a whole word.
@compute @workgroup_size(GROUP_SIZE)
fn kernel_conv_1d_small_kern_div_no_offs_pf16(@builtin(global_invocation_id) id: vec3u) {
    let t = 2 * id.x;
    let o = id.y;
    let b = id.z;

    if t >= dst_ne().x {
        return;
    }

    var sums = vec2f();

    if has_bias() {
        sums += get_src2_pf16(0, o, 0);
    }

    if has_inject_signal() {
        sums += get_src3_pair(calc_src_idx(t, o, b, 3));
    }

    for (var k = 0u; k < src_ne(0).z; k++) {
        for (var c = 0u; c < src_ne(0).y; c++) {
            sums += get_src1_pair(calc_src_idx(t + k * dilation(), c, b, 1)) * get_src0_pf16(o, c, k);
        }
    }

    set_dst_pair(calc_dst_idx(t, o, b), activate(sums.xyxy).xy);
}
