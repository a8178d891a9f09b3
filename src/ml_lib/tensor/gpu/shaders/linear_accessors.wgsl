// Floats by their index in the storage.

fn get_src0_lin(i: u32) -> f32 { return src0[i]; }
fn get_src1_lin(i: u32) -> f32 { return src1[i]; }
fn get_src2_lin(i: u32) -> f32 { return src2[i]; }
fn get_src3_lin(i: u32) -> f32 { return src3[i]; }
fn get_src4_lin(i: u32) -> f32 { return src4[i]; }
fn get_src5_lin(i: u32) -> f32 { return src5[i]; }
fn get_dst_lin(i: u32) -> f32 { return dst[i]; }

fn set_src0_lin(i: u32, value: f32) { src0[i] = value; }
fn set_src1_lin(i: u32, value: f32) { src1[i] = value; }
fn set_src2_lin(i: u32, value: f32) { src2[i] = value; }
fn set_src3_lin(i: u32, value: f32) { src3[i] = value; }
fn set_src4_lin(i: u32, value: f32) { src4[i] = value; }
fn set_src5_lin(i: u32, value: f32) { src5[i] = value; }
fn set_dst_lin(i: u32, value: f32) { dst[i] = value; }
