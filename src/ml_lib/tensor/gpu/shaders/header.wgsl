// What every kernel sees of its node. The host's side of these records is in ParameterBlock.h.

struct TensorDimensionParam {
    ne: vec4i,
    nb: vec4u, // in elements, not bytes
    @size(16) offset: u32,
}

struct TensorDimensionParams {
    src: array<TensorDimensionParam, 6>,
    dst: TensorDimensionParam,
    params: array<vec4i, 3>,
}

@group(0) @binding(0) var<storage, read_write> src0: array<f32>;
@group(0) @binding(1) var<storage, read_write> src1: array<f32>;
@group(0) @binding(2) var<storage, read_write> src2: array<f32>;
@group(0) @binding(3) var<storage, read_write> src3: array<f32>;
@group(0) @binding(4) var<storage, read_write> src4: array<f32>;
@group(0) @binding(5) var<storage, read_write> src5: array<f32>;
@group(0) @binding(6) var<storage, read_write> dst: array<f32>;
@group(0) @binding(7) var<uniform> tensor_dimension_params: TensorDimensionParams;

// The same memory, four floats at a time. A kernel may use only one view of each binding.
@group(0) @binding(0) var<storage, read_write> src0_v4: array<vec4f>;
@group(0) @binding(1) var<storage, read_write> src1_v4: array<vec4f>;
@group(0) @binding(2) var<storage, read_write> src2_v4: array<vec4f>;
@group(0) @binding(3) var<storage, read_write> src3_v4: array<vec4f>;
@group(0) @binding(4) var<storage, read_write> src4_v4: array<vec4f>;
@group(0) @binding(5) var<storage, read_write> src5_v4: array<vec4f>;
@group(0) @binding(6) var<storage, read_write> dst_v4: array<vec4f>;

const GROUP_SIZE = 256u;

fn src_ne(k: u32) -> vec4u { return vec4u(tensor_dimension_params.src[k].ne); }
fn dst_ne() -> vec4u { return vec4u(tensor_dimension_params.dst.ne); }
fn src_padded_length(k: u32) -> u32 { return tensor_dimension_params.src[k].nb.y; }
fn dst_padded_length() -> u32 { return tensor_dimension_params.dst.nb.y; }
fn op_param(word: u32) -> u32 { return u32(tensor_dimension_params.params[word / 4][word % 4]); }

// Of a convolution and its gradients.
fn dilation() -> u32 { return op_param(2); }

fn calc_src_idx(x: u32, y: u32, z: u32, k: u32) -> u32 {
    let nb = tensor_dimension_params.src[k].nb;
    return x + y * nb.y + z * nb.z;
}

fn calc_dst_idx(x: u32, y: u32, z: u32) -> u32 {
    let nb = tensor_dimension_params.dst.nb;
    return x + y * nb.y + z * nb.z;
}

fn get_src0(x: u32, y: u32, z: u32) -> f32 { return src0[calc_src_idx(x, y, z, 0)]; }
fn get_src1(x: u32, y: u32, z: u32) -> f32 { return src1[calc_src_idx(x, y, z, 1)]; }
fn get_src2(x: u32, y: u32, z: u32) -> f32 { return src2[calc_src_idx(x, y, z, 2)]; }
fn get_src3(x: u32, y: u32, z: u32) -> f32 { return src3[calc_src_idx(x, y, z, 3)]; }
fn get_src4(x: u32, y: u32, z: u32) -> f32 { return src4[calc_src_idx(x, y, z, 4)]; }
fn get_src5(x: u32, y: u32, z: u32) -> f32 { return src5[calc_src_idx(x, y, z, 5)]; }
fn get_dst(x: u32, y: u32, z: u32) -> f32 { return dst[calc_dst_idx(x, y, z)]; }
fn set_dst(x: u32, y: u32, z: u32, value: f32) { dst[calc_dst_idx(x, y, z)] = value; }

// Row padding may hold anything, NaN included, so it is selected away and never multiplied by 0.
fn pair_below(first: u32, end: u32, values: vec2f) -> vec2f {
    return select(vec2f(), values, first + vec2u(0, 1) < vec2u(end));
}

fn quad_below(first: u32, end: u32, values: vec4f) -> vec4f {
    return select(vec4f(), values, first + vec4u(0, 1, 2, 3) < vec4u(end));
}

var<workgroup> partial_sums: array<f32, GROUP_SIZE>;

// Every invocation of a workgroup must call this. Only the first is given the sum.
fn sum_over_group(lane: u32, partial: f32) -> f32 {
    partial_sums[lane] = partial;
    workgroupBarrier();
    var total = 0.0;

    if lane == 0 {
        for (var i = 0u; i < GROUP_SIZE; i++) {
            total += partial_sums[i];
        }
    }

    return total;
}
