// Kernels that tile a smaller source over the destination. An invocation's y and z name a row.

fn tiled_idx(x: u32, y: u32, z: u32, k: u32) -> u32 {
    let place = vec3u(x, y, z) % src_ne(k).xyz;
    return calc_src_idx(place.x, place.y, place.z, k);
}

fn tiled_src1_pair(e: u32, y: u32, z: u32) -> vec2f {
    return vec2f(get_src1_lin_pf16(tiled_idx(e, y, z, 1)), get_src1_lin_pf16(tiled_idx(e + 1, y, z, 1)));
}

@compute @workgroup_size(GROUP_SIZE)
fn kernel_add(@builtin(global_invocation_id) id: vec3u) {
    if id.x < dst_ne().x {
        set_dst(id.x, id.y, id.z, get_src0(id.x, id.y, id.z) + get_src1_lin(tiled_idx(id.x, id.y, id.z, 1)));
    }
}

@compute @workgroup_size(GROUP_SIZE)
fn kernel_add_pf16(@builtin(global_invocation_id) id: vec3u) {
    let e = 2 * id.x;

    if e < dst_ne().x {
        let a = get_src0_pair(calc_src_idx(e, id.y, id.z, 0));
        set_dst_pair(calc_dst_idx(e, id.y, id.z), a + tiled_src1_pair(e, id.y, id.z));
    }
}

@compute @workgroup_size(GROUP_SIZE)
fn kernel_mul(@builtin(global_invocation_id) id: vec3u) {
    if id.x < dst_padded_length() {
        set_dst(id.x, id.y, id.z, get_src0(id.x, id.y, id.z) * get_src1_lin(tiled_idx(id.x, id.y, id.z, 1)));
    }
}

@compute @workgroup_size(GROUP_SIZE)
fn kernel_mul_pf16(@builtin(global_invocation_id) id: vec3u) {
    let e = 2 * id.x;

    if e < dst_ne().x {
        let a = get_src0_pair(calc_src_idx(e, id.y, id.z, 0));
        set_dst_pair(calc_dst_idx(e, id.y, id.z), a * tiled_src1_pair(e, id.y, id.z));
    }
}

@compute @workgroup_size(GROUP_SIZE)
fn kernel_repeat(@builtin(global_invocation_id) id: vec3u) {
    if id.x < dst_padded_length() {
        set_dst(id.x, id.y, id.z, select(0.0, get_src0_lin(tiled_idx(id.x, id.y, id.z, 0)), id.x < dst_ne().x));
    }
}

@compute @workgroup_size(GROUP_SIZE)
fn kernel_repeat_pf16(@builtin(global_invocation_id) id: vec3u) {
    let e = 2 * id.x;

    if e < dst_ne().x {
        let first = get_src0_lin_pf16(tiled_idx(e, id.y, id.z, 0));
        let second = get_src0_lin_pf16(tiled_idx(e + 1, id.y, id.z, 0));
        set_dst_pair(calc_dst_idx(e, id.y, id.z), vec2f(first, second));
    }
}
