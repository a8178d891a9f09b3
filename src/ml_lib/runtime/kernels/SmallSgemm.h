#pragma once

/** C = alpha A B + beta C for column-major A (m x k), B (k x n) and C (m x n). With beta 0, C is not read.
    Up to 32 x 32, A is multiplied here, without locks or allocation; larger ones go to BLIS. */
void smallSgemm (int m, int n, int k, float alpha, const float* a, int lda, const float* b, int ldb, float beta,
                 float* c, int ldc);
