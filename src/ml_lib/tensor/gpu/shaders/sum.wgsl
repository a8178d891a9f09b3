// The sum of a whole contiguous tensor, by one workgroup.

fn num_el_src0() -> u32 {
    let ne = src_ne(0);
    return src_padded_length(0) * ne.y * ne.z * ne.w;
}

fn is_in_row(e: u32) -> bool { return e % src_padded_length(0) < src_ne(0).x; }

@compute @workgroup_size(GROUP_SIZE)
fn kernel_sum(@builtin(local_invocation_index) lane: u32) {
    var partial = 0.0;

    for (var e = lane; e < num_el_src0(); e += GROUP_SIZE) {
        partial += select(0.0, get_src0_lin(e), is_in_row(e));
    }

    let total = sum_over_group(lane, partial);

    if lane == 0 {
        set_dst_lin(0, total);
    }
}

@compute @workgroup_size(GROUP_SIZE)
fn kernel_sum_pf16(@builtin(local_invocation_index) lane: u32) {
    var partial = 0.0;

    for (var e = lane; e < num_el_src0(); e += GROUP_SIZE) {
        partial += select(0.0, get_src0_lin_pf16(e), is_in_row(e));
    }

    let total = sum_over_group(lane, partial);

    if lane == 0 {
        set_dst_lin_pf16(0, total);
    }
}
