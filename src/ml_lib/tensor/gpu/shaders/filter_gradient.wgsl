// The convolution's gradient for its filter [outputs, inputs, taps]. Sources: 0 the signal, 1 the output's gradient.
// A workgroup sums over time for output channel o, input channel c and tap k.

fn batch_size() -> u32 { return src_ne(0).z; }

// The sample that tap k took to the first output sample.
fn tap_start(k: u32) -> u32 { return src_ne(0).x - src_ne(1).x - dilation() * (dst_ne().z - 1 - k); }

// Sums over the batch items from first_item up to end_item. Only the first invocation is given the sum.
fn correlate(lane: u32, o: u32, c: u32, k: u32, first_item: u32, end_item: u32) -> f32 {
    let start = tap_start(k);
    var partial = 0.0;

    for (var b = first_item; b < end_item; b++) {
        for (var t = lane; t < src_ne(1).x; t += GROUP_SIZE) {
            partial += get_src0(start + t, c, b) * get_src1(t, o, b);
        }
    }

    return sum_over_group(lane, partial);
}

@compute @workgroup_size(GROUP_SIZE)
fn kernel_conv_1d_small_kern_back_filter(@builtin(workgroup_id) group: vec3u,
                                         @builtin(local_invocation_index) lane: u32) {
    let total = correlate(lane, group.y, group.z, group.x, 0, batch_size());

    if lane == 0 {
        set_dst(group.y, group.z, group.x, total);
    }
}

@compute @workgroup_size(GROUP_SIZE)
fn kernel_conv_1d_small_kern_back_filter_nk1(@builtin(workgroup_id) group: vec3u,
                                             @builtin(local_invocation_index) lane: u32) {
    let total = correlate(lane, group.x, group.y, 0, 0, batch_size());

    if lane == 0 {
        set_dst(group.x, group.y, 0, total);
    }
}

// A small filter would keep few workgroups busy. So the first stage leaves a sum for each batch item in binding 5.
fn scratch_idx(b: u32, o: u32, c: u32, k: u32) -> u32 {
    return b + batch_size() * (o + dst_ne().x * (c + dst_ne().y * k));
}

@compute @workgroup_size(GROUP_SIZE)
fn kernel_conv_1d_small_kern_back_filter_stage1(@builtin(workgroup_id) group: vec3u,
                                                @builtin(local_invocation_index) lane: u32) {
    let c = group.z / batch_size();
    let b = group.z % batch_size();
    let total = correlate(lane, group.y, c, group.x, b, b + 1);

    if lane == 0 {
        set_src5_lin(scratch_idx(b, group.y, c, group.x), total);
    }
}

@compute @workgroup_size(1)
fn kernel_conv_1d_small_kern_back_filter_stage2(@builtin(workgroup_id) group: vec3u) {
    var total = 0.0;

    for (var b = 0u; b < batch_size(); b++) {
        total += get_src5_lin(scratch_idx(b, group.y, group.z, group.x));
    }

    set_dst(group.y, group.z, group.x, total);
}

var<workgroup> partial_pairs: array<vec2f, GROUP_SIZE>;

// Two output channels share a word of the result, and so a workgroup.
@compute @workgroup_size(GROUP_SIZE)
fn kernel_conv_1d_small_kern_back_filter_pf16(@builtin(workgroup_id) group: vec3u,
                                              @builtin(local_invocation_index) lane: u32) {
    let k = group.x;
    let o = 2 * group.y;
    let c = group.z;
    let start = tap_start(k);
    let end = src_ne(1).x;
    let channels = min(2, dst_ne().x - o);
    var partial = vec2f();

    for (var b = 0u; b < batch_size(); b++) {
        for (var t = 2 * lane; t < end; t += 2 * GROUP_SIZE) {
            let samples = vec2f(get_src0_pf16(start + t, c, b), get_src0_pf16(start + t + 1, c, b));

            for (var i = 0u; i < channels; i++) {
                let products = pair_below(t, end, samples * get_src1_pair(calc_src_idx(t, o + i, b, 1)));
                partial[i] += products.x + products.y;
            }
        }
    }

    partial_pairs[lane] = partial;
    workgroupBarrier();

    if lane == 0 {
        var total = vec2f();

        for (var i = 0u; i < GROUP_SIZE; i++) {
            total += partial_pairs[i];
        }

        set_dst_pair(calc_dst_idx(o, c, k), total);
    }
}
