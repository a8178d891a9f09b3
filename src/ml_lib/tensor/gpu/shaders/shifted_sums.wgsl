// Sums of rows that do not start together. An invocation's y and z name a row.

// Where sample x of the destination lies in a longer source that ends with it.
fn from_end(x: u32, k: u32) -> u32 { return x + src_ne(k).x - dst_ne().x; }

@compute @workgroup_size(GROUP_SIZE)
fn kernel_add_and_trim(@builtin(global_invocation_id) id: vec3u) {
    if id.x < dst_ne().x {
        set_dst(id.x, id.y, id.z, get_src0(from_end(id.x, 0), id.y, id.z) + get_src1(from_end(id.x, 1), id.y, id.z));
    }
}

fn trimmed_half(x: u32, y: u32, z: u32) -> f32 {
    return get_src0_pf16(from_end(x, 0), y, z) + get_src1_pf16(from_end(x, 1), y, z);
}

@compute @workgroup_size(GROUP_SIZE)
fn kernel_add_and_trim_pf16(@builtin(global_invocation_id) id: vec3u) {
    let e = 2 * id.x;

    if e < dst_ne().x {
        let pair = vec2f(trimmed_half(e, id.y, id.z), trimmed_half(e + 1, id.y, id.z));
        set_dst_pair(calc_dst_idx(e, id.y, id.z), pair);
    }
}

fn window_offset_in_bytes() -> u32 { return op_param(3); }
fn zero_out_accumulator() -> bool { return op_param(5) != 0; }
fn is_in_window(x: u32, start: u32) -> bool { return x >= start && x < start + src_ne(1).x; }

@compute @workgroup_size(GROUP_SIZE)
fn kernel_acc(@builtin(global_invocation_id) id: vec3u) {
    if id.x >= dst_ne().x {
        return;
    }

    let start = window_offset_in_bytes() / 4;
    var value = 0.0;

    if !zero_out_accumulator() {
        value = get_src0(id.x, id.y, id.z);
    }

    if is_in_window(id.x, start) {
        value += get_src1(id.x - start, id.y, id.z);
    }

    set_dst(id.x, id.y, id.z, value);
}

@compute @workgroup_size(GROUP_SIZE)
fn kernel_acc_pf16(@builtin(global_invocation_id) id: vec3u) {
    let e = 2 * id.x;

    if e >= dst_ne().x {
        return;
    }

    let start = window_offset_in_bytes() / 2;
    var pair = vec2f();

    if !zero_out_accumulator() {
        pair = get_src0_pair(calc_src_idx(e, id.y, id.z, 0));
    }

    for (var i = 0u; i < 2; i++) {
        if is_in_window(e + i, start) {
            pair[i] += get_src1_pf16(e + i - start, id.y, id.z);
        }
    }

    set_dst_pair(calc_dst_idx(e, id.y, id.z), pair);
}
