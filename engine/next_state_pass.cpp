// The four-box word is passed between always-inlined functions only, so the warning that its
// calling convention differs with and without AVX does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "engine/next_state_pass.h"

#include <cstring>

namespace morvel {

namespace {

using Four = uint64_t __attribute__((vector_size(32)));

// What the pass keeps while it walks the boxes.
struct Totals {
    uint32_t cells = 0;
    uint32_t link_count = 0;
    uint32_t released_count = 0;
};

// The pass over indices 1..last. The arrays are taken into restrict locals: the stores into the
// records and the marks (a byte array, which may alias anything) would otherwise make the
// compiler reload every array and link after each store.
template <bool life>
[[gnu::always_inline]] inline Totals compute_range(StepMirror& m, uint32_t last,
                                                   const NextCellsRule& rule, uint32_t count_mask,
                                                   uint32_t empty_limit) {
    const uint64_t* __restrict cells = m.cells;
    uint64_t* __restrict old_then_next = m.old_cells;
    const uint32_t* __restrict up = m.up;
    const uint32_t* __restrict down = m.down;
    const uint32_t* __restrict left = m.left;
    const uint32_t* __restrict right = m.right;
    Box* const* __restrict records = m.records;
    uint32_t* __restrict empty_steps = m.empty_steps;
    uint8_t* __restrict marks = m.marks;
    const uint8_t* __restrict missing = m.missing;
    uint32_t* __restrict linking = m.visits;                   // up from the bottom
    uint32_t* __restrict release_top = m.visits + m.capacity;  // down from the top
    Totals totals;

    // A box in use with cells `now`, old cells `before` and next cells `next`. Its record holds
    // `now` and `before` already (the mirror's invariant): when the box is settled, with the same
    // cells before, now and next and the same empty steps, nothing of it is stored. The lists
    // are written without tests on the values, which a soup makes unpredictable.
    const auto write_back = [&](uint32_t index, uint64_t before, uint64_t now,
                                uint64_t next) [[gnu::always_inline]] {
        Box* const box = records[index];
        if (box == nullptr) {
            marks[index] = 0;
            return;
        }
        const uint32_t empty_was = empty_steps[index];
        const uint32_t empty_gens = next != 0 ? 0 : empty_was + 1;
        if (((before ^ now) | (now ^ next)) != 0 || empty_gens != empty_was) {
            box->old_cells[0] = static_cast<uint32_t>(now);
            box->old_cells[1] = static_cast<uint32_t>(now >> 32);
            box->cells[0] = static_cast<uint32_t>(next);
            box->cells[1] = static_cast<uint32_t>(next >> 32);
            box->empty_gens = empty_gens;
            empty_steps[index] = empty_gens;
        }
        totals.cells += static_cast<uint32_t>(__builtin_popcountll(next)) & count_mask;
        const bool lacking = (needed_links(next) & missing[index]) != 0;
        marks[index] = lacking ? linking_mark : 0;
        linking[totals.link_count] = index;
        totals.link_count += lacking ? 1 : 0;
        release_top[-1 - static_cast<int64_t>(totals.released_count)] = index;
        totals.released_count += empty_gens > empty_limit ? 1 : 0;
    };

    // Four boxes at once: the same as write_back for each, with one decision on the stores for
    // the four (a test per box would be unpredictable in a soup; storing unchanged values is
    // harmless) and the marks of the four as one word.
    const auto write_back_four = [&](uint32_t first, Four before, Four now,
                                     Four next) [[gnu::always_inline]] {
        Box* box[4];
        uint32_t empty_was[4];
        uint32_t empty_gens[4];
        uint32_t in_use = 0;  // byte k is 1 when box k is in use
        uint32_t empty_changed = 0;
        uint32_t due = 0;
        for (unsigned k = 0; k < 4; ++k) {
            box[k] = records[first + k];
            in_use |= (box[k] != nullptr ? 1u : 0u) << (8 * k);
            empty_was[k] = empty_steps[first + k];
            empty_gens[k] = next[k] != 0 ? 0 : empty_was[k] + 1;
            empty_changed |= empty_gens[k] ^ empty_was[k];
            due |= (empty_gens[k] > empty_limit && box[k] != nullptr ? 1u : 0u) << k;
        }
        const Four changed = (before ^ now) | (now ^ next);
        if (((changed[0] | changed[1] | changed[2] | changed[3]) != 0) | (empty_changed != 0)) {
            for (unsigned k = 0; k < 4; ++k) {
                if (box[k] != nullptr) {
                    box[k]->old_cells[0] = static_cast<uint32_t>(now[k]);
                    box[k]->old_cells[1] = static_cast<uint32_t>(now[k] >> 32);
                    box[k]->cells[0] = static_cast<uint32_t>(next[k]);
                    box[k]->cells[1] = static_cast<uint32_t>(next[k] >> 32);
                    box[k]->empty_gens = empty_gens[k];
                }
                empty_steps[first + k] = empty_gens[k];
            }
        }
        for (unsigned k = 0; k < 4; ++k) {
            totals.cells += static_cast<uint32_t>(__builtin_popcountll(next[k])) & count_mask;
        }
        // The links each box needs (needed_links), as four bytes against the four missing bytes.
        const Four top = ((next & 0xFF) + 0xFF) >> 8;
        const Four bottom = ((next >> 56) + 0xFF) >> 8;
        Four sides = (next & next_cells_detail::column_0) |
                     (((next >> 7) & next_cells_detail::column_0) << 1);
        sides |= sides >> 32;
        sides |= sides >> 16;
        sides |= sides >> 8;
        static_assert(up_bit == 1 && down_bit == 2 && left_bit == 4 && right_bit == 8 &&
                      left_up_bit == 16 && left_down_bit == 32 && right_up_bit == 64 &&
                      right_down_bit == 128);
        const Four need = top | bottom << 1 | (sides & 3) << 2 | (next & 1) << 4 |
                          ((next >> 56) & 1) << 5 | ((next >> 7) & 1) << 6 | (next >> 63) << 7;
        uint32_t missing_four;
        std::memcpy(&missing_four, missing + first, sizeof missing_four);
        uint32_t lacking = static_cast<uint32_t>(need[0]) | static_cast<uint32_t>(need[1]) << 8 |
                           static_cast<uint32_t>(need[2]) << 16 |
                           static_cast<uint32_t>(need[3]) << 24;
        lacking &= missing_four;
        lacking |= lacking >> 4;
        lacking |= lacking >> 2;
        lacking |= lacking >> 1;
        lacking &= in_use;  // byte k is 1 when box k lacks a link
        const uint32_t marks_four = lacking * linking_mark;
        std::memcpy(marks + first, &marks_four, sizeof marks_four);
        if (lacking != 0) {
            for (unsigned k = 0; k < 4; ++k) {
                if (((lacking >> (8 * k)) & 1) != 0) {
                    linking[totals.link_count++] = first + k;
                }
            }
        }
        if (due != 0) {
            for (unsigned k = 0; k < 4; ++k) {
                if (((due >> k) & 1) != 0) {
                    release_top[-1 - static_cast<int64_t>(totals.released_count++)] = first + k;
                }
            }
        }
    };

    uint32_t index = 1;
    for (; index + 3 <= last; index += 4) {
        uint32_t u[4], d[4];
        Four c{}, cu{}, cd{}, cl{}, cr{}, cul{}, cur{}, cdl{}, cdr{};
        for (unsigned k = 0; k < 4; ++k) {
            u[k] = up[index + k];
            d[k] = down[index + k];
        }
        for (unsigned k = 0; k < 4; ++k) {
            c[k] = cells[index + k];
            cu[k] = cells[u[k]];
            cd[k] = cells[d[k]];
            cl[k] = cells[left[index + k]];
            cr[k] = cells[right[index + k]];
            cul[k] = cells[left[u[k]]];
            cur[k] = cells[right[u[k]]];
            cdl[k] = cells[left[d[k]]];
            cdr[k] = cells[right[d[k]]];
        }
        Four before;
        std::memcpy(&before, old_then_next + index, sizeof before);
        const Four n = next_cells<life>(rule, c, cu, cd, cl, cr, cul, cur, cdl, cdr);
        std::memcpy(old_then_next + index, &n, sizeof n);
        write_back_four(index, before, c, n);
    }
    for (; index <= last; ++index) {
        const uint32_t u = up[index];
        const uint32_t d = down[index];
        const uint32_t l = left[index];
        const uint32_t r = right[index];
        const uint64_t before = old_then_next[index];
        const uint64_t n = next_cells<life, uint64_t>(
            rule, cells[index], cells[u], cells[d], cells[l], cells[r], cells[left[u]],
            cells[right[u]], cells[left[d]], cells[right[d]]);
        old_then_next[index] = n;
        write_back(index, before, cells[index], n);
    }
    return totals;
}

Totals compute_portable(StepMirror& m, uint32_t last, const NextCellsRule& rule,
                        uint32_t count_mask, uint32_t empty_limit) {
    return rule.life ? compute_range<true>(m, last, rule, count_mask, empty_limit)
                     : compute_range<false>(m, last, rule, count_mask, empty_limit);
}

#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("avx2,popcnt")]] Totals compute_avx2(StepMirror& m, uint32_t last,
                                                   const NextCellsRule& rule, uint32_t count_mask,
                                                   uint32_t empty_limit) {
    return rule.life ? compute_range<true>(m, last, rule, count_mask, empty_limit)
                     : compute_range<false>(m, last, rule, count_mask, empty_limit);
}

bool processor_has_avx2() {
    static const bool has =
        __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("popcnt") != 0;
    return has;
}
#endif

}  // namespace

NextStateTotals compute_next_states(StepMirror& m, uint32_t last, const NextCellsRule& rule,
                                    bool counting, uint32_t empty_limit) {
    const uint32_t count_mask = counting ? ~0u : 0u;
#if defined(__x86_64__) || defined(__i386__)
    const Totals totals = processor_has_avx2()
                              ? compute_avx2(m, last, rule, count_mask, empty_limit)
                              : compute_portable(m, last, rule, count_mask, empty_limit);
#else
    const Totals totals = compute_portable(m, last, rule, count_mask, empty_limit);
#endif
    m.link_count = totals.link_count;
    return {totals.cells, totals.released_count};
}

}  // namespace morvel
