#pragma once
// 64 characters of an RLE file's cells classified at once (SSE2), for the reader's fast path.

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>

namespace morvel {

// The 64 characters from `at` as bit masks, bit i for character i, and for each character the
// count of the run it would end if it were a cell: 1 without a digit before it, else the value of
// the one or two digits before it. A count of three digits or more is told apart by `digits`.
struct RleBlock {
    uint64_t digits;
    uint64_t cells;  // dead or live
    uint64_t kept;   // live with a count other than 0
    alignas(16) uint8_t lengths[64];
};

namespace rle_block_detail {

inline uint64_t mask_bits(__m128i bytes, int part) {
    return uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(bytes))} << (16 * part);
}

inline __m128i digit_bytes(__m128i c) {
    return _mm_and_si128(_mm_cmpgt_epi8(c, _mm_set1_epi8('0' - 1)),
                         _mm_cmplt_epi8(c, _mm_set1_epi8('9' + 1)));
}

inline __m128i select_bytes(__m128i mask, __m128i when_set, __m128i otherwise) {
    return _mm_or_si128(_mm_and_si128(mask, when_set), _mm_andnot_si128(mask, otherwise));
}

}  // namespace rle_block_detail

// `at` - 2 must be readable.
inline void read_rle_block(const char* at, RleBlock& block) {
    using namespace rle_block_detail;
    block.digits = 0;
    block.cells = 0;
    block.kept = 0;
    const __m128i zero = _mm_setzero_si128();
    const __m128i digit_zero = _mm_set1_epi8('0');
    for (int part = 0; part < 4; ++part) {
        const char* const from = at + 16 * part;
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from - 1));
        const __m128i two_before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from - 2));
        const __m128i live = _mm_cmpeq_epi8(c, _mm_set1_epi8('o'));
        const __m128i dead = _mm_cmpeq_epi8(c, _mm_set1_epi8('b'));
        const __m128i units = _mm_sub_epi8(before, digit_zero);
        const __m128i tens = _mm_sub_epi8(two_before, digit_zero);
        const __m128i tens_twice = _mm_add_epi8(tens, tens);
        const __m128i tens_8 = _mm_add_epi8(_mm_add_epi8(tens_twice, tens_twice),
                                            _mm_add_epi8(tens_twice, tens_twice));
        const __m128i two_digits = _mm_add_epi8(_mm_add_epi8(tens_8, tens_twice), units);
        const __m128i lengths = select_bytes(
            digit_bytes(before), select_bytes(digit_bytes(two_before), two_digits, units),
            _mm_set1_epi8(1));
        _mm_store_si128(reinterpret_cast<__m128i*>(block.lengths + 16 * part), lengths);
        block.digits |= mask_bits(digit_bytes(c), part);
        block.cells |= mask_bits(_mm_or_si128(live, dead), part);
        block.kept |= mask_bits(_mm_andnot_si128(_mm_cmpeq_epi8(lengths, zero), live), part);
    }
}

}  // namespace morvel

#endif
