// Two halves share a word, the even element in its low bits. The words are bound as integers, because a device may
// flush or rewrite a float that looks like a subnormal number or a NaN.

@group(0) @binding(0) var<storage, read_write> src0_words: array<u32>;
@group(0) @binding(1) var<storage, read_write> src1_words: array<u32>;
@group(0) @binding(2) var<storage, read_write> src2_words: array<u32>;
@group(0) @binding(3) var<storage, read_write> src3_words: array<u32>;
@group(0) @binding(4) var<storage, read_write> src4_words: array<u32>;
@group(0) @binding(5) var<storage, read_write> src5_words: array<u32>;
@group(0) @binding(6) var<storage, read_write> dst_words: array<u32>;

@group(0) @binding(0) var<storage, read_write> src0_words_v4: array<vec4u>;
@group(0) @binding(1) var<storage, read_write> src1_words_v4: array<vec4u>;
@group(0) @binding(6) var<storage, read_write> dst_words_v4: array<vec4u>;

// The word that holds element e.
fn get_src0_pair(e: u32) -> vec2f { return unpack2x16float(src0_words[e / 2]); }
fn get_src1_pair(e: u32) -> vec2f { return unpack2x16float(src1_words[e / 2]); }
fn get_src2_pair(e: u32) -> vec2f { return unpack2x16float(src2_words[e / 2]); }
fn get_src3_pair(e: u32) -> vec2f { return unpack2x16float(src3_words[e / 2]); }
fn get_src4_pair(e: u32) -> vec2f { return unpack2x16float(src4_words[e / 2]); }
fn get_src5_pair(e: u32) -> vec2f { return unpack2x16float(src5_words[e / 2]); }
fn get_dst_pair(e: u32) -> vec2f { return unpack2x16float(dst_words[e / 2]); }
fn set_dst_pair(e: u32, pair: vec2f) { dst_words[e / 2] = pack2x16float(pair); }

fn get_src0_lin_pf16(e: u32) -> f32 { return get_src0_pair(e)[e % 2]; }
fn get_src1_lin_pf16(e: u32) -> f32 { return get_src1_pair(e)[e % 2]; }
fn get_src2_lin_pf16(e: u32) -> f32 { return get_src2_pair(e)[e % 2]; }
fn get_src3_lin_pf16(e: u32) -> f32 { return get_src3_pair(e)[e % 2]; }
fn get_src4_lin_pf16(e: u32) -> f32 { return get_src4_pair(e)[e % 2]; }
fn get_src5_lin_pf16(e: u32) -> f32 { return get_src5_pair(e)[e % 2]; }
fn get_dst_lin_pf16(e: u32) -> f32 { return get_dst_pair(e)[e % 2]; }

fn set_dst_lin_pf16(e: u32, value: f32) {
    var pair = get_dst_pair(e);
    pair[e % 2] = value;
    set_dst_pair(e, pair);
}

fn get_src0_pf16(x: u32, y: u32, z: u32) -> f32 { return get_src0_lin_pf16(calc_src_idx(x, y, z, 0)); }
fn get_src1_pf16(x: u32, y: u32, z: u32) -> f32 { return get_src1_lin_pf16(calc_src_idx(x, y, z, 1)); }
fn get_src2_pf16(x: u32, y: u32, z: u32) -> f32 { return get_src2_lin_pf16(calc_src_idx(x, y, z, 2)); }
fn get_src3_pf16(x: u32, y: u32, z: u32) -> f32 { return get_src3_lin_pf16(calc_src_idx(x, y, z, 3)); }
fn get_src4_pf16(x: u32, y: u32, z: u32) -> f32 { return get_src4_lin_pf16(calc_src_idx(x, y, z, 4)); }
fn get_src5_pf16(x: u32, y: u32, z: u32) -> f32 { return get_src5_lin_pf16(calc_src_idx(x, y, z, 5)); }
fn set_dst_pf16(x: u32, y: u32, z: u32, value: f32) { set_dst_lin_pf16(calc_dst_idx(x, y, z), value); }
