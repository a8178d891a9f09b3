// The convolution's gradient for its bias: the sum of source 0, the output's gradient, over time and the batch.
// A workgroup's x is the channel o.

fn batch_size() -> u32 { return src_ne(0).z; }
fn sum_of_quad(quad: vec4f) -> f32 { return quad.x + quad.y + quad.z + quad.w; }

// This invocation's share of one row.
fn sum_row(lane: u32, o: u32, b: u32) -> f32 {
    var sums = vec4f();

    for (var t = 4 * lane; t < src_ne(0).x; t += 4 * GROUP_SIZE) {
        sums += quad_below(t, src_ne(0).x, src0_v4[calc_src_idx(t, o, b, 0) / 4]);
    }

    return sum_of_quad(sums);
}

@compute @workgroup_size(GROUP_SIZE)
fn kernel_conv_1d_small_kern_back_bias(@builtin(workgroup_id) group: vec3u,
                                       @builtin(local_invocation_index) lane: u32) {
    var partial = 0.0;

    for (var b = 0u; b < batch_size(); b++) {
        partial += sum_row(lane, group.x, b);
    }

    let total = sum_over_group(lane, partial);

    if lane == 0 {
        set_dst(0, group.x, 0, total);
    }
}

@compute @workgroup_size(GROUP_SIZE)
fn kernel_conv_1d_small_kern_back_bias_pf16(@builtin(workgroup_id) group: vec3u,
                                            @builtin(local_invocation_index) lane: u32) {
    var sums = vec4f();

    for (var b = 0u; b < batch_size(); b++) {
        for (var t = 4 * lane; t < src_ne(0).x; t += 4 * GROUP_SIZE) {
            let e = calc_src_idx(t, group.x, b, 0);
            sums += quad_below(t, src_ne(0).x, vec4f(get_src0_pair(e), get_src0_pair(e + 2)));
        }
    }

    let total = sum_over_group(lane, sum_of_quad(sums));

    if lane == 0 {
        set_dst_pf16(0, group.x, 0, total);
    }
}

// The first stage leaves a sum for each batch item, its workgroup's y, in binding 5.
@compute @workgroup_size(GROUP_SIZE)
fn kernel_conv_1d_small_kern_back_bias_stage1(@builtin(workgroup_id) group: vec3u,
                                              @builtin(local_invocation_index) lane: u32) {
    let total = sum_over_group(lane, sum_row(lane, group.x, group.y));

    if lane == 0 {
        set_src5_lin(group.y + group.x * batch_size(), total);
    }
}

@compute @workgroup_size(1)
fn kernel_conv_1d_small_kern_back_bias_stage2(@builtin(workgroup_id) group: vec3u) {
    var total = 0.0;

    for (var b = 0u; b < batch_size(); b++) {
        total += get_src5_lin(b + group.x * batch_size());
    }

    set_dst(0, group.x, 0, total);
}
