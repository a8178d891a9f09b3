// For the kernels that keep state or partial sums in a source.

fn set_src0(x: u32, y: u32, z: u32, value: f32) { src0[calc_src_idx(x, y, z, 0)] = value; }
fn set_src1(x: u32, y: u32, z: u32, value: f32) { src1[calc_src_idx(x, y, z, 1)] = value; }
fn set_src2(x: u32, y: u32, z: u32, value: f32) { src2[calc_src_idx(x, y, z, 2)] = value; }
fn set_src3(x: u32, y: u32, z: u32, value: f32) { src3[calc_src_idx(x, y, z, 3)] = value; }
fn set_src4(x: u32, y: u32, z: u32, value: f32) { src4[calc_src_idx(x, y, z, 4)] = value; }
fn set_src5(x: u32, y: u32, z: u32, value: f32) { src5[calc_src_idx(x, y, z, 5)] = value; }

// The destination's elements, with the padding of its rows.
fn num_el_dst() -> u32 {
    let ne = dst_ne();
    return dst_padded_length() * ne.y * ne.z * ne.w;
}
