// Kernels that run over the storage of contiguous tensors, padding included.

@compute @workgroup_size(1)
fn kernel_silu(@builtin(global_invocation_id) id: vec3u) {
    let x = get_src0_lin(id.x);
    set_dst_lin(id.x, x / (1 + exp(-x)));
}

@compute @workgroup_size(GROUP_SIZE)
fn kernel_sqr(@builtin(global_invocation_id) id: vec3u) {
    if id.x < num_el_dst() {
        let x = get_src0_lin(id.x);
        set_dst_lin(id.x, x * x);
    }
}

@compute @workgroup_size(GROUP_SIZE)
fn kernel_sqr_pf16(@builtin(global_invocation_id) id: vec3u) {
    let e = 2 * id.x;

    if e < num_el_dst() {
        let x = get_src0_pair(e);
        set_dst_pair(e, x * x);
    }
}

// Both differences clear the padding of their rows.
@compute @workgroup_size(GROUP_SIZE)
fn kernel_sub(@builtin(global_invocation_id) id: vec3u) {
    if id.x < num_el_dst() {
        let is_in_row = id.x % dst_padded_length() < dst_ne().x;
        set_dst_lin(id.x, select(0.0, get_src0_lin(id.x) - get_src1_lin(id.x), is_in_row));
    }
}

@compute @workgroup_size(GROUP_SIZE)
fn kernel_sub_pf16(@builtin(global_invocation_id) id: vec3u) {
    let e = 2 * id.x;

    if e < num_el_dst() {
        set_dst_pair(e, pair_below(e % dst_padded_length(), dst_ne().x, get_src0_pair(e) - get_src1_pair(e)));
    }
}

@compute @workgroup_size(GROUP_SIZE)
fn kernel_scale(@builtin(global_invocation_id) id: vec3u) {
    if 4 * id.x < num_el_dst() {
        dst_v4[id.x] = src0_v4[id.x] * get_src1_lin(0);
    }
}

@compute @workgroup_size(GROUP_SIZE)
fn kernel_scale_inplace(@builtin(global_invocation_id) id: vec3u) {
    if 4 * id.x < num_el_dst() {
        dst_v4[id.x] *= get_src1_lin(0);
    }
}

fn scale_halves(words: vec4u) -> vec4u {
    let factor = get_src1_lin_pf16(0);
    var scaled: vec4u;

    for (var i = 0; i < 4; i++) {
        scaled[i] = pack2x16float(unpack2x16float(words[i]) * factor);
    }

    return scaled;
}

@compute @workgroup_size(GROUP_SIZE)
fn kernel_scale_pf16(@builtin(global_invocation_id) id: vec3u) {
    if 8 * id.x < num_el_dst() {
        dst_words_v4[id.x] = scale_halves(src0_words_v4[id.x]);
    }
}

@compute @workgroup_size(GROUP_SIZE)
fn kernel_scale_inplace_pf16(@builtin(global_invocation_id) id: vec3u) {
    if 8 * id.x < num_el_dst() {
        dst_words_v4[id.x] = scale_halves(dst_words_v4[id.x]);
    }
}

// Source 0 is the output of the tanh, and source 1 its gradient.
@compute @workgroup_size(GROUP_SIZE)
fn kernel_add_and_tanh_back(@builtin(global_invocation_id) id: vec3u) {
    if 4 * id.x < num_el_dst() {
        let y = src0_v4[id.x];
        dst_v4[id.x] = (1 - y * y) * src1_v4[id.x];
    }
}

@compute @workgroup_size(GROUP_SIZE)
fn kernel_add_and_tanh_back_pf16(@builtin(global_invocation_id) id: vec3u) {
    if 8 * id.x >= num_el_dst() {
        return;
    }

    let outputs = src0_words_v4[id.x];
    let gradients = src1_words_v4[id.x];
    var words: vec4u;

    for (var i = 0; i < 4; i++) {
        let y = unpack2x16float(outputs[i]);
        words[i] = pack2x16float((1 - y * y) * unpack2x16float(gradients[i]));
    }

    dst_words_v4[id.x] = words;
}
