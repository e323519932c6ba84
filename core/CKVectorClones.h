#pragma once

// Marks a loop function to be compiled for AVX-512, AVX2 and the baseline,
// the loader picking the widest the processor has. Only plain loops whose
// every clone gives the same results belong here.
//
// ThreadSanitizer cannot run the clones' resolvers, which the loader calls
// before the sanitizer's runtime is ready; that build uses the plain loops.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define CK_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define CK_VECTOR_CLONES
#endif
