// One Adam update. Sources: 0 the parameter, 1 its gradient, 2 and 3 the moments, and 4 the single-precision copy of
// a half-precision parameter.

fn float_param(word: u32) -> f32 { return bitcast<f32>(op_param(word)); }

// Updates the moments at index i, and gives the parameter's new value.
fn adam_step(i: u32, x: f32, gradient: f32) -> f32 {
    let beta1 = float_param(0);
    let beta2 = float_param(1);
    let beta1h = float_param(2);
    let beta2h = float_param(3);
    let eps = float_param(4);
    let gradient_scale = float_param(5);

    let g = gradient * gradient_scale;
    let m = beta1 * get_src2_lin(i) + (1 - beta1) * g;
    let v = beta2 * get_src3_lin(i) + (1 - beta2) * g * g;
    set_src2_lin(i, m);
    set_src3_lin(i, v);
    return x - m * beta1h / (sqrt(v * beta2h) + eps);
}

@compute @workgroup_size(GROUP_SIZE)
fn kernel_special_adam_step(@builtin(global_invocation_id) id: vec3u) {
    if id.x < num_el_dst() {
        set_dst_lin(id.x, adam_step(id.x, get_src0_lin(id.x), get_src1_lin(id.x)));
    }
}

@compute @workgroup_size(GROUP_SIZE)
fn kernel_special_adam_step_inplace(@builtin(global_invocation_id) id: vec3u) {
    if id.x < num_el_dst() {
        set_dst_lin(id.x, adam_step(id.x, get_dst_lin(id.x), get_src1_lin(id.x)));
    }
}

@compute @workgroup_size(GROUP_SIZE)
fn kernel_special_adam_step_pf16(@builtin(global_invocation_id) id: vec3u) {
    let e = 2 * id.x;

    if e >= dst_ne().x {
        return;
    }

    // Rows of floats and of halves are padded differently.
    let float_idx = calc_src_idx(e, id.y, id.z, 4);
    let half_idx = calc_dst_idx(e, id.y, id.z);
    let gradients = get_src1_pair(half_idx);
    var pair: vec2f;

    for (var i = 0u; i < 2; i++) {
        pair[i] = adam_step(float_idx + i, get_src4_lin(float_idx + i), gradients[i]);
        set_src4_lin(float_idx + i, pair[i]);
    }

    set_dst_pair(half_idx, pair);
}
