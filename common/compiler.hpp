// SPDX-License-Identifier: BSD-3-Clause
// The one place where compiler-specific hints live. Each hint changes speed
// only, never a result: a prefetch, an unroll count, or a second copy of a
// loop compiled for wider vector registers (the same operations lane by
// lane, so the same bits). A compiler without them (MSVC), or a build with
// MEXCLUSTER_PORTABLE defined, takes the plain path.
#pragma once

#if defined(__GNUC__) && !defined(MEXCLUSTER_PORTABLE)
#define MEXCLUSTER_HINTS 1
#else
#define MEXCLUSTER_HINTS 0
#endif

// Ask for the cache line holding ADDRESS ahead of a write.
#if MEXCLUSTER_HINTS
#define MEXCLUSTER_PREFETCH_WRITE(address) __builtin_prefetch((address), 1)
#else
#define MEXCLUSTER_PREFETCH_WRITE(address) ((void)sizeof(address)) // names used, nothing evaluated
#endif

// Ask for the cache line holding ADDRESS ahead of a read.
#if MEXCLUSTER_HINTS
#define MEXCLUSTER_PREFETCH_READ(address) __builtin_prefetch((address), 0)
#else
#define MEXCLUSTER_PREFETCH_READ(address) ((void)sizeof(address)) // names used, nothing evaluated
#endif

// Inside a loop that waits for another thread: tell the core so (x86's
// pause), which saves power and the other hardware thread's time.
#if MEXCLUSTER_HINTS && (defined(__x86_64__) || defined(__i386__))
#define MEXCLUSTER_SPIN_HINT() __builtin_ia32_pause()
#else
#define MEXCLUSTER_SPIN_HINT() ((void)0)
#endif

// Before a small function called from a MEXCLUSTER_WIDE_VECTORS copy:
// always inline it, so that its body is compiled for that copy's vectors.
#if MEXCLUSTER_HINTS
#define MEXCLUSTER_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define MEXCLUSTER_ALWAYS_INLINE inline
#endif

// Unroll the loop that follows N times (GCC; clang reads its own pragma).
#define MEXCLUSTER_PRAGMA(text) _Pragma(#text)
#if MEXCLUSTER_HINTS && defined(__clang__)
#define MEXCLUSTER_UNROLL(n) MEXCLUSTER_PRAGMA(unroll n)
#elif MEXCLUSTER_HINTS
#define MEXCLUSTER_UNROLL(n) MEXCLUSTER_PRAGMA(GCC unroll n)
#else
#define MEXCLUSTER_UNROLL(n)
#endif

// Before a function definition: also compile it for AVX2 and pick the copy
// at load time (GCC on x86-64 ELF targets only; needs the loader's ifuncs).
// Not under ThreadSanitizer: the loader runs the copy-picking function
// before the sanitizer's runtime is set up, and its instrumented code
// crashes there.
#if MEXCLUSTER_HINTS && !defined(__clang__) && defined(__x86_64__) && defined(__ELF__) &&                    \
    !defined(__SANITIZE_THREAD__)
#define MEXCLUSTER_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define MEXCLUSTER_WIDE_VECTORS
#endif

// Number of set bits of a 64-bit word (an unsigned long long). A macro, not
// a function, so that inside a MEXCLUSTER_WIDE_VECTORS copy it becomes that
// copy's population-count instruction.
#if MEXCLUSTER_HINTS
#define MEXCLUSTER_POPCOUNT64(word) __builtin_popcountll(word)
#else
#define MEXCLUSTER_POPCOUNT64(word) mexclusterPopcount64(word)
inline int mexclusterPopcount64(unsigned long long word)
{
    word = word - ((word >> 1) & 0x5555555555555555ULL);
    word = (word & 0x3333333333333333ULL) + ((word >> 2) & 0x3333333333333333ULL);
    word = (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((word * 0x0101010101010101ULL) >> 56);
}
#endif
