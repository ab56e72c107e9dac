// The words of a group are passed only between functions that are inlined into the pass, so the
// warning that their calling convention differs with and without AVX does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "engine/next_state_pass.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

// The eight-box form's helpers pass 512-bit words and take their instruction sets from the
// target function they are inlined into. GCC compiles that; clang wants every function that
// passes such a word to name the instruction set itself, so a clang build (the fuzzers') goes
// without the eight-box form and runs the four-box one.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(__clang__)
#define MORVEL_EIGHT_BOX_FORM 1
#endif

namespace morvel {

namespace {

// The words of a group of boxes, one lane a box: four boxes (AVX2, or two SSE2 halves), or eight
// (AVX-512).
template <unsigned width>
struct Lanes;
template <>
struct Lanes<4> {
    using Words = uint64_t __attribute__((vector_size(32)));
    using Words32 = uint32_t __attribute__((vector_size(16)));
    using Bytes = uint8_t __attribute__((vector_size(4)));
};
template <>
struct Lanes<8> {
    using Words = uint64_t __attribute__((vector_size(64)));
    using Words32 = uint32_t __attribute__((vector_size(32)));
    using Bytes = uint8_t __attribute__((vector_size(8)));
};
using Four = Lanes<4>::Words;
using Two = uint64_t __attribute__((vector_size(16)));

// The cells of a group of boxes and of their eight neighbours each.
template <unsigned width>
struct Neighbourhood {
    using Words = typename Lanes<width>::Words;
    Words now, u, d, l, r, ul, ur, dl, dr;
};

// The sum of all bytes of the lanes.
template <typename Words>
[[gnu::always_inline]] inline uint32_t sum_of_bytes(Words bytes) {
    Words sums = (bytes & 0x00FF00FF00FF00FFu) + ((bytes >> 8) & 0x00FF00FF00FF00FFu);
    sums = (sums & 0x0000FFFF0000FFFFu) + ((sums >> 16) & 0x0000FFFF0000FFFFu);
    sums = (sums & 0xFFFFFFFFu) + (sums >> 32);
    uint64_t total = 0;
    for (unsigned k = 0; k < sizeof(Words) / sizeof(uint64_t); ++k) {
        total += sums[k];
    }
    return static_cast<uint32_t>(total);
}

// Lanes 4h .. 4h+3 of a group's words.
template <unsigned h, typename Words>
[[gnu::always_inline]] inline Four quarter_group(Words words) {
    if constexpr (sizeof(Words) == sizeof(Four)) {
        return words;
    } else {
        return __builtin_shufflevector(words, words, 4 * h, 4 * h + 1, 4 * h + 2, 4 * h + 3);
    }
}

// The forms of the pass differ in how they load a group's neighbourhood and in how they hold the
// set of lanes for which a test holds, from which the bookkeeping decides.

// Each box's neighbours loaded one by one, as any processor can, and four lanes a vector.
struct BoxByBox {
    template <unsigned width>
    [[gnu::always_inline]] static inline Neighbourhood<width> load(const StepMirror& m,
                                                                   uint32_t index) {
        const uint64_t* __restrict cells = m.cells;
        Neighbourhood<width> n{};
        for (unsigned k = 0; k < width; ++k) {
            const Corners& corner = m.corners[index + k];
            n.now[k] = cells[index + k];
            n.u[k] = cells[m.up[index + k]];
            n.d[k] = cells[m.down[index + k]];
            n.l[k] = cells[m.left[index + k]];
            n.r[k] = cells[m.right[index + k]];
            n.ul[k] = cells[corner.up_left];
            n.ur[k] = cells[corner.up_right];
            n.dl[k] = cells[corner.down_left];
            n.dr[k] = cells[corner.down_right];
        }
        return n;
    }

    // A set of lanes is a vector, all ones in the lanes of the set.
    template <typename Words>
    [[gnu::always_inline]] static inline Four nonzero_lanes(Words words) {
        if constexpr (sizeof words == sizeof(Four)) {
            return (Four)(words != 0);
        } else {
            return __builtin_convertvector(words != 0, Four);
        }
    }
    [[gnu::always_inline]] static inline Four lanes_above(Lanes<4>::Words32 words, uint32_t limit) {
        return __builtin_convertvector(words > limit, Four);
    }
    // Calls visit(k) for each lane k of the set, in order.
    template <typename Visit>
    [[gnu::always_inline]] static inline void for_each_lane(Four lanes, Visit visit) {
        for (unsigned k = 0; k < 4; ++k) {
            if (lanes[k] != 0) {
                visit(k);
            }
        }
    }

    // A lane for each of four bytes, the byte in its low bits.
    [[gnu::always_inline]] static inline Four widen(const uint8_t* bytes) {
        Lanes<4>::Bytes four;
        std::memcpy(&four, bytes, sizeof four);
        return __builtin_convertvector(four, Four);
    }

    // The boxes whose next cells need a link that `missing` (a byte a box) says they miss.
    [[gnu::always_inline]] static inline Four lacking_lanes(Four next, const uint8_t* missing) {
        return nonzero_lanes(needed_links(next) & widen(missing));
    }

    // Four bytes, `byte` in the lanes of the set and 0 elsewhere.
    [[gnu::always_inline]] static inline void store_bytes(uint8_t* at, Four lanes, uint8_t byte) {
        const Lanes<4>::Bytes bytes = __builtin_convertvector(lanes, Lanes<4>::Bytes) & byte;
        std::memcpy(at, &bytes, sizeof bytes);
    }

    // Whether any lane is in `store` (bit 0), `lacking` (bit 1) or `due` (bit 2): one reduction
    // of the four lanes for the three.
    [[gnu::always_inline]] static inline unsigned summary(Four store, Four lacking, Four due) {
        const Four all = (store & 1) | (lacking & 2) | (due & 4);
        return static_cast<unsigned>(all[0] | all[1] | all[2] | all[3]);
    }
    // The bits of summary for the lanes 4q .. 4q+3 (q = 0 here).
    [[gnu::always_inline]] static inline unsigned quarter_stores(Four store, unsigned q) {
        (void)store;
        (void)q;
        return 1;
    }
    // The live cells, counted per byte (at most 8 each) and added up per byte; the byte sums
    // are taken into the total before they could pass 255.
    class CellCount {
      public:
        [[gnu::always_inline]] inline void add(Four next) {
            Four bits = next - ((next >> 1) & 0x5555555555555555u);
            bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
            byte_counts += (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
            if (++groups_counted == 31) {
                cells += sum_of_bytes(byte_counts);
                byte_counts = Four{};
                groups_counted = 0;
            }
        }
        [[gnu::always_inline]] inline uint32_t total() const {
            return cells + sum_of_bytes(byte_counts);
        }

      private:
        Four byte_counts{};
        uint32_t groups_counted = 0;
        uint32_t cells = 0;
    };

    using Narrower = BoxByBox;
};

#ifdef MORVEL_EIGHT_BOX_FORM
// The functions of the AVX2 and AVX-512 forms carry their processor's target and are inlined
// once the pass they serve has been inlined into the function of that target.

// AVX2 gathers of four (vpgatherdq on ymm) were slower than the loads one by one on the
// processors measured, so the AVX2 form is the portable one compiled for AVX2.
using Avx2 = BoxByBox;

// The neighbourhood of eight boxes: the side neighbours' cells gathered a lane per box, with the
// indices of the eight loaded as one vector.
using Eight = Lanes<8>::Words;

[[gnu::target("avx512f")]] inline Eight gather_eight(const uint64_t* cells, __m256i indices) {
    return (Eight)_mm512_mask_i32gather_epi64(_mm512_setzero_si512(), 0xFF, indices, cells, 8);
}

[[gnu::target("avx512f")]] inline __m256i eight_indices_at(const uint32_t* indices) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(indices));
}

[[gnu::target("avx512f")]] inline Neighbourhood<8> gather_neighbourhood_8(const StepMirror& m,
                                                                          uint32_t index) {
    Neighbourhood<8> n;
    std::memcpy(&n.now, m.cells + index, sizeof n.now);
    n.u = gather_eight(m.cells, eight_indices_at(m.up + index));
    n.d = gather_eight(m.cells, eight_indices_at(m.down + index));
    n.l = gather_eight(m.cells, eight_indices_at(m.left + index));
    n.r = gather_eight(m.cells, eight_indices_at(m.right + index));
    // The corners box by box: gathered too, they made the glider gun 1.5 % slower, the gathers
    // being the pass's narrowest part.
    for (unsigned k = 0; k < 8; ++k) {
        const Corners& corner = m.corners[index + k];
        n.ul[k] = m.cells[corner.up_left];
        n.ur[k] = m.cells[corner.up_right];
        n.dl[k] = m.cells[corner.down_left];
        n.dr[k] = m.cells[corner.down_right];
    }
    return n;
}

[[gnu::target("avx512f")]] inline unsigned nonzero_lanes_avx512(Eight words) {
    return _mm512_test_epi64_mask((__m512i)words, (__m512i)words);
}

[[gnu::target("avx512f,avx512vl")]] inline unsigned nonzero_lanes_avx512(Lanes<8>::Words32 words) {
    return _mm256_test_epi32_mask((__m256i)words, (__m256i)words);
}

[[gnu::target("avx512f,avx512vl")]] inline unsigned lanes_above_avx512(Lanes<8>::Words32 words,
                                                                       uint32_t limit) {
    return _mm256_cmpgt_epu32_mask((__m256i)words, _mm256_set1_epi32(static_cast<int32_t>(limit)));
}

[[gnu::target("avx512f,avx512vpopcntdq")]] inline Eight count_bits_avx512(Eight words) {
    return (Eight)_mm512_popcnt_epi64((__m512i)words);
}

// For each byte of missing links, the cells that need one of them.
constexpr std::array<uint64_t, 256> cells_needing_missing = [] {
    std::array<uint64_t, 256> cells{};
    for (unsigned missing = 0; missing < 256; ++missing) {
        for (unsigned k = 0; k < link_bit_count; ++k) {
            if (((missing >> k) & 1u) != 0) {
                cells[missing] |= cells_needing_link[k];
            }
        }
    }
    return cells;
}();

[[gnu::target("avx512f")]] inline unsigned lacking_lanes_avx512(Eight next,
                                                                const uint8_t* missing) {
    const __m512i links = _mm512_maskz_cvtepu8_epi64(
        0xFF, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(missing)));
    const __m512i cells = _mm512_mask_i64gather_epi64(_mm512_setzero_si512(), 0xFF, links,
                                                      cells_needing_missing.data(), 8);
    return _mm512_test_epi64_mask((__m512i)next, cells);
}

[[gnu::target("avx512f,avx512bw,avx512vl")]] inline void store_bytes_avx512(uint8_t* at,
                                                                            unsigned bits,
                                                                            uint8_t byte) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(at),
                     _mm_maskz_set1_epi8(static_cast<__mmask16>(bits), static_cast<char>(byte)));
}

// Eight boxes at a time, a set of lanes a bit per lane (bit k for lane k); the last group of four
// of a range, if the range has an odd number of groups, takes the four-box form.
struct Avx512 {
    template <unsigned width>
    [[gnu::always_inline]] static inline Neighbourhood<width> load(const StepMirror& m,
                                                                   uint32_t index) {
        static_assert(width == 8);
        return gather_neighbourhood_8(m, index);
    }
    [[gnu::always_inline]] static inline unsigned nonzero_lanes(Eight words) {
        return nonzero_lanes_avx512(words);
    }
    [[gnu::always_inline]] static inline unsigned nonzero_lanes(Lanes<8>::Words32 words) {
        return nonzero_lanes_avx512(words);
    }
    [[gnu::always_inline]] static inline unsigned lanes_above(Lanes<8>::Words32 words,
                                                              uint32_t limit) {
        return lanes_above_avx512(words, limit);
    }
    [[gnu::always_inline]] static inline unsigned lacking_lanes(Eight next,
                                                                const uint8_t* missing) {
        return lacking_lanes_avx512(next, missing);
    }
    template <typename Visit>
    [[gnu::always_inline]] static inline void for_each_lane(unsigned lanes, Visit visit) {
        for (; lanes != 0; lanes &= lanes - 1) {
            visit(static_cast<unsigned>(__builtin_ctz(lanes)));
        }
    }
    [[gnu::always_inline]] static inline void store_bytes(uint8_t* at, unsigned lanes,
                                                          uint8_t byte) {
        store_bytes_avx512(at, lanes, byte);
    }
    [[gnu::always_inline]] static inline unsigned summary(unsigned store, unsigned lacking,
                                                          unsigned due) {
        return (store != 0 ? 1u : 0u) | (lacking != 0 ? 2u : 0u) | (due != 0 ? 4u : 0u);
    }
    [[gnu::always_inline]] static inline unsigned quarter_stores(unsigned store, unsigned q) {
        return (store >> (4 * q)) & 0xFu;
    }
    // The live cells, counted per box.
    class CellCount {
      public:
        [[gnu::always_inline]] inline void add(Eight next) { counts += count_bits_avx512(next); }
        [[gnu::always_inline]] inline uint32_t total() const {
            uint64_t cells = 0;
            for (unsigned k = 0; k < 8; ++k) {
                cells += counts[k];
            }
            return static_cast<uint32_t>(cells);
        }

      private:
        Eight counts{};
    };

    using Narrower = BoxByBox;
};
#endif

using Totals = NextStateGroupTotals;

// The groups first_group .. end_group-1, indices 4g+1 .. 4g+4, `width` boxes at a time (the
// mirror has room for a group beyond the last index, whose entries are empty); with eight, an odd
// last group of four is done by the pass of four. The boxes that lack a link are written up from
// `links`, those due for release down from `released_end`. The arrays and the counts are plain
// locals, restrict where written: the stores into the records and the marks (a byte array, which
// may alias anything) would otherwise make the compiler reload every array and count after each
// store. With RecordStores::deferred the records are not written, and what would decide the
// stores is not computed.
template <bool life, unsigned width, typename Form, RecordStores stores>
[[gnu::always_inline]] inline Totals compute_range(const StepMirror& m, const GroupRange& range,
                                                   const NextCellsRule& rule, uint32_t count_mask,
                                                   uint32_t empty_limit) {
    using Words = typename Lanes<width>::Words;
    using Words32 = typename Lanes<width>::Words32;
    constexpr unsigned quarters = width / 4;
    uint64_t* __restrict old_then_next = m.old_cells;
    Box* const* __restrict records = m.records;
    uint32_t* __restrict empty_steps = m.empty_steps;
    uint8_t* __restrict marks = m.marks;
    const uint8_t* __restrict missing = m.missing;
    uint32_t* __restrict linking = range.links;
    uint32_t* __restrict release_top = range.released_end;
    typename Form::CellCount cell_count;
    uint32_t link_count = 0;
    uint32_t released_count = 0;

    const uint32_t whole_groups = (range.end_group - range.first_group) / quarters * quarters;
    const uint32_t end = 4 * (range.first_group + whole_groups) + 1;
    for (uint32_t index = 4 * range.first_group + 1; index < end; index += width) {
        // All eight neighbours' indices are at hand without following a link: the cell loads
        // of the boxes are independent of each other.
        const Neighbourhood<width> n = Form::template load<width>(m, index);
        Words before;
        std::memcpy(&before, old_then_next + index, sizeof before);
        const Words next =
            next_cells<life>(rule, n.now, n.u, n.d, n.l, n.r, n.ul, n.ur, n.dl, n.dr);
        std::memcpy(old_then_next + index, &next, sizeof next);

        // The records hold `now` and `before` already (the mirror's invariant): when none of
        // four boxes changes its cells, old cells or empty steps, nothing is stored. One decision
        // for four: a test per box would be unpredictable in a soup, and storing unchanged values
        // is harmless. The bookkeeping tests all lanes at once, into a set of lanes.
        Words records_here;
        std::memcpy(&records_here, records + index, sizeof records_here);
        const auto in_use = Form::nonzero_lanes(records_here);
        Words32 empty_was;
        std::memcpy(&empty_was, empty_steps + index, sizeof empty_was);
        // 0 for a box with live cells, one more step otherwise.
        const Words32 empty_gens = (empty_was + 1) & __builtin_convertvector(next == 0, Words32);
        std::memcpy(empty_steps + index, &empty_gens, sizeof empty_gens);
        const auto store = Form::nonzero_lanes((before ^ n.now) | (n.now ^ next)) |
                           Form::nonzero_lanes(empty_gens ^ empty_was);
        const auto due = Form::lanes_above(empty_gens, empty_limit) & in_use;

        // The links each box needs against the links it misses.
        const auto lacking = Form::lacking_lanes(next, missing + index) & in_use;
        Form::store_bytes(marks + index, lacking, linking_mark);
        const unsigned any = Form::summary(store, lacking, due);
        if (stores == RecordStores::through && (any & 1) != 0) {
            const auto store_quarter = [&]<unsigned q>() {
                if (Form::quarter_stores(store, q) == 0) {
                    return;
                }
                // Cells and old cells are adjacent in the record: one 16-byte store per box.
                static_assert(offsetof(Box, old_cells) == offsetof(Box, cells) + 8);
                const Four next_four = quarter_group<q>(next);
                const Four now_four = quarter_group<q>(n.now);
                const Four low = __builtin_shufflevector(next_four, now_four, 0, 4, 1, 5);
                const Four high = __builtin_shufflevector(next_four, now_four, 2, 6, 3, 7);
                const Two pairs[4] = {__builtin_shufflevector(low, low, 0, 1),
                                      __builtin_shufflevector(low, low, 2, 3),
                                      __builtin_shufflevector(high, high, 0, 1),
                                      __builtin_shufflevector(high, high, 2, 3)};
                for (unsigned k = 0; k < 4; ++k) {
                    if (Box* const box = records[index + 4 * q + k]; box != nullptr) {
                        std::memcpy(reinterpret_cast<std::byte*>(box) + offsetof(Box, cells),
                                    &pairs[k], sizeof pairs[k]);
                        box->empty_gens = empty_gens[4 * q + k];
                    }
                }
            };
            store_quarter.template operator()<0>();
            if constexpr (quarters > 1) {
                store_quarter.template operator()<1>();
            }
        }
        if ((any & 2) != 0) {
            Form::for_each_lane(lacking, [&](unsigned k) { linking[link_count++] = index + k; });
        }
        if ((any & 4) != 0) {
            Form::for_each_lane(due, [&](unsigned k) {
                release_top[-1 - static_cast<int64_t>(released_count++)] = index + k;
            });
        }
        cell_count.add(next);
    }
    Totals totals{cell_count.total() & count_mask, link_count, released_count};
    if constexpr (width > 4) {
        if (range.first_group + whole_groups < range.end_group) {
            const GroupRange rest{range.first_group + whole_groups, range.end_group,
                                  linking + link_count, release_top - released_count};
            const Totals last = compute_range<life, 4, typename Form::Narrower, stores>(
                m, rest, rule, count_mask, empty_limit);
            totals.cells += last.cells;
            totals.link_count += last.link_count;
            totals.released_count += last.released_count;
        }
    }
    return totals;
}

template <RecordStores stores>
Totals compute_portable(const StepMirror& m, const GroupRange& range, const NextCellsRule& rule,
                        uint32_t count_mask, uint32_t empty_limit) {
    return rule.life
               ? compute_range<true, 4, BoxByBox, stores>(m, range, rule, count_mask, empty_limit)
               : compute_range<false, 4, BoxByBox, stores>(m, range, rule, count_mask, empty_limit);
}

#if defined(__x86_64__) || defined(__i386__)
template <RecordStores stores>
[[gnu::target("avx2,popcnt"), gnu::flatten]] Totals compute_avx2(const StepMirror& m,
                                                                 const GroupRange& range,
                                                                 const NextCellsRule& rule,
                                                                 uint32_t count_mask,
                                                                 uint32_t empty_limit) {
    return rule.life
               ? compute_range<true, 4, BoxByBox, stores>(m, range, rule, count_mask, empty_limit)
               : compute_range<false, 4, BoxByBox, stores>(m, range, rule, count_mask, empty_limit);
}
#endif

#ifdef MORVEL_EIGHT_BOX_FORM
template <RecordStores stores>
[[gnu::target("avx512f,avx512dq,avx512bw,avx512vl,avx512vpopcntdq,avx2,popcnt"),
  gnu::flatten]] Totals
compute_avx512(const StepMirror& m, const GroupRange& range, const NextCellsRule& rule,
               uint32_t count_mask, uint32_t empty_limit) {
    return rule.life
               ? compute_range<true, 8, Avx512, stores>(m, range, rule, count_mask, empty_limit)
               : compute_range<false, 8, Avx512, stores>(m, range, rule, count_mask, empty_limit);
}

#endif

NextStateForm widest_form() {
#if defined(__x86_64__) || defined(__i386__)
    static const NextStateForm widest = [] {
        // Also called while the program's globals are made, before the processor's features
        // would otherwise be known.
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx2") == 0 || __builtin_cpu_supports("popcnt") == 0) {
            return NextStateForm::portable;
        }
        if (__builtin_cpu_supports("avx512f") == 0 || __builtin_cpu_supports("avx512dq") == 0 ||
            __builtin_cpu_supports("avx512bw") == 0 || __builtin_cpu_supports("avx512vl") == 0 ||
            __builtin_cpu_supports("avx512vpopcntdq") == 0) {
            return NextStateForm::avx2;
        }
#ifdef MORVEL_EIGHT_BOX_FORM
        return NextStateForm::avx512;
#else
        return NextStateForm::avx2;
#endif
    }();
    return widest;
#else
    return NextStateForm::portable;
#endif
}

// The form the pass takes.
NextStateForm chosen_form = widest_form();

template <RecordStores stores>
NextStateGroupTotals compute_in_form(const StepMirror& m, const GroupRange& range,
                                     const NextCellsRule& rule, uint32_t count_mask,
                                     uint32_t empty_limit) {
    switch (chosen_form) {
#ifdef MORVEL_EIGHT_BOX_FORM
        case NextStateForm::avx512:
            return compute_avx512<stores>(m, range, rule, count_mask, empty_limit);
#endif
#if defined(__x86_64__) || defined(__i386__)
        case NextStateForm::avx2:
            return compute_avx2<stores>(m, range, rule, count_mask, empty_limit);
#endif
        default:
            return compute_portable<stores>(m, range, rule, count_mask, empty_limit);
    }
}

}  // namespace

NextStateForm widest_next_state_form() {
    return widest_form();
}

void use_next_state_form(NextStateForm form) {
    chosen_form = std::min(form, widest_form());
}

NextStateGroupTotals compute_next_state_groups(const StepMirror& m, const GroupRange& range,
                                               const NextCellsRule& rule, bool counting,
                                               uint32_t empty_limit, RecordStores stores) {
    const uint32_t count_mask = counting ? ~0u : 0u;
    return stores == RecordStores::deferred
               ? compute_in_form<RecordStores::deferred>(m, range, rule, count_mask, empty_limit)
               : compute_in_form<RecordStores::through>(m, range, rule, count_mask, empty_limit);
}

NextStateTotals compute_next_states(StepMirror& m, uint32_t last, const NextCellsRule& rule,
                                    bool counting, uint32_t empty_limit, RecordStores stores) {
    const GroupRange all{0, (last + 3) / 4, m.visits, m.visits + m.capacity};
    const NextStateGroupTotals totals =
        compute_next_state_groups(m, all, rule, counting, empty_limit, stores);
    m.link_count = totals.link_count;
    return {totals.cells, totals.released_count};
}

void write_back_records(const StepMirror& m, uint32_t first, uint32_t end) {
    Box* const* const records = m.records;
    for (uint32_t index = first; index < end; ++index) {
        if (Box* const box = records[index]; box != nullptr) {
            write_back_record(m, index, box);
        }
    }
}

}  // namespace morvel
