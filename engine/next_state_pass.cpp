// The four-box word is passed between always-inlined functions only, so the warning that its
// calling convention differs with and without AVX does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "engine/next_state_pass.h"

#include <cstddef>
#include <cstring>

namespace morvel {

namespace {

using Four = uint64_t __attribute__((vector_size(32)));
using Four32 = uint32_t __attribute__((vector_size(16)));
using FourBytes = uint8_t __attribute__((vector_size(4)));
using Two = uint64_t __attribute__((vector_size(16)));

// The sum of all 32 bytes of the four lanes.
[[gnu::always_inline]] inline uint32_t sum_of_bytes(Four bytes) {
    Four sums = (bytes & 0x00FF00FF00FF00FFu) + ((bytes >> 8) & 0x00FF00FF00FF00FFu);
    sums = (sums & 0x0000FFFF0000FFFFu) + ((sums >> 16) & 0x0000FFFF0000FFFFu);
    sums = (sums & 0xFFFFFFFFu) + (sums >> 32);
    return static_cast<uint32_t>(sums[0] + sums[1] + sums[2] + sums[3]);
}

using Totals = NextStateGroupTotals;

// The pass over indices 1..last, four at a time (the mirror has room for a group beyond `last`,
// whose entries are empty). The arrays and the counts are plain locals, restrict where written:
// the stores into the records and the marks (a byte array, which may alias anything) would
// otherwise make the compiler reload every array and count after each store.
// The groups first_group .. end_group-1, indices 4g+1 .. 4g+4. The boxes that lack a link are
// written up from `links`, those due for release down from `released_end`.
template <bool life>
[[gnu::always_inline]] inline Totals compute_range(const StepMirror& m, const GroupRange& range,
                                                   const NextCellsRule& rule, uint32_t count_mask,
                                                   uint32_t empty_limit) {
    const uint64_t* __restrict cells = m.cells;
    uint64_t* __restrict old_then_next = m.old_cells;
    const uint32_t* __restrict up = m.up;
    const uint32_t* __restrict down = m.down;
    const uint32_t* __restrict left = m.left;
    const uint32_t* __restrict right = m.right;
    const Corners* __restrict corners = m.corners;
    Box* const* __restrict records = m.records;
    uint32_t* __restrict empty_steps = m.empty_steps;
    uint8_t* __restrict marks = m.marks;
    const uint8_t* __restrict missing = m.missing;
    uint32_t* __restrict linking = range.links;
    uint32_t* __restrict release_top = range.released_end;
    uint32_t cell_total = 0;
    Four byte_counts{};
    uint32_t groups_counted = 0;
    uint32_t link_count = 0;
    uint32_t released_count = 0;

    const uint32_t end = 4 * range.end_group + 1;
    for (uint32_t index = 4 * range.first_group + 1; index < end; index += 4) {
        // All eight neighbours' indices are at hand without following a link: the cell loads
        // of the four boxes are independent of each other.
        Four now{}, cu{}, cd{}, cl{}, cr{}, cul{}, cur{}, cdl{}, cdr{};
        for (unsigned k = 0; k < 4; ++k) {
            const Corners& corner = corners[index + k];
            now[k] = cells[index + k];
            cu[k] = cells[up[index + k]];
            cd[k] = cells[down[index + k]];
            cl[k] = cells[left[index + k]];
            cr[k] = cells[right[index + k]];
            cul[k] = cells[corner.up_left];
            cur[k] = cells[corner.up_right];
            cdl[k] = cells[corner.down_left];
            cdr[k] = cells[corner.down_right];
        }
        Four before;
        std::memcpy(&before, old_then_next + index, sizeof before);
        const Four next = next_cells<life>(rule, now, cu, cd, cl, cr, cul, cur, cdl, cdr);
        std::memcpy(old_then_next + index, &next, sizeof next);

        // The records hold `now` and `before` already (the mirror's invariant): when none of the
        // four boxes changes its cells, old cells or empty steps, nothing is stored. One decision
        // for the four: a test per box would be unpredictable in a soup, and storing unchanged
        // values is harmless. The bookkeeping is done on all four lanes at once; a lane is all
        // ones where its test holds.
        Four records_four;
        std::memcpy(&records_four, records + index, sizeof records_four);
        const Four in_use = (Four)(records_four != 0);
        Four32 empty_was;
        std::memcpy(&empty_was, empty_steps + index, sizeof empty_was);
        // 0 for a box with live cells, one more step otherwise.
        const Four32 empty_gens = (empty_was + 1) & __builtin_convertvector(next == 0, Four32);
        std::memcpy(empty_steps + index, &empty_gens, sizeof empty_gens);
        const Four store = (Four)(((before ^ now) | (now ^ next)) != 0) |
                           __builtin_convertvector(empty_gens != empty_was, Four);
        const Four due = __builtin_convertvector(empty_gens > empty_limit, Four) & in_use;

        // The links each box needs against the links it misses.
        const Four need = needed_links(next);
        FourBytes missing_four;
        std::memcpy(&missing_four, missing + index, sizeof missing_four);
        const Four lacking =
            (Four)((need & __builtin_convertvector(missing_four, Four)) != 0) & in_use;
        // One reduction of the four lanes gives whether any box needs a store (bit 0), lacks a
        // link (bit 1) or is due (bit 2), and above them the marks of the four as one word.
        constexpr Four mark_places = {uint64_t{linking_mark} << 8, uint64_t{linking_mark} << 16,
                                      uint64_t{linking_mark} << 24, uint64_t{linking_mark} << 32};
        const Four summary = (store & 1) | (lacking & 2) | (due & 4) | (lacking & mark_places);
        const uint64_t any = summary[0] | summary[1] | summary[2] | summary[3];
        const uint32_t marks_four = static_cast<uint32_t>(any >> 8);
        std::memcpy(marks + index, &marks_four, sizeof marks_four);
        if ((any & 1) != 0) {
            // Cells and old cells are adjacent in the record: one 16-byte store per box.
            static_assert(offsetof(Box, old_cells) == offsetof(Box, cells) + 8);
            const Four low = __builtin_shufflevector(next, now, 0, 4, 1, 5);
            const Four high = __builtin_shufflevector(next, now, 2, 6, 3, 7);
            const Two pairs[4] = {__builtin_shufflevector(low, low, 0, 1),
                                  __builtin_shufflevector(low, low, 2, 3),
                                  __builtin_shufflevector(high, high, 0, 1),
                                  __builtin_shufflevector(high, high, 2, 3)};
            for (unsigned k = 0; k < 4; ++k) {
                if (Box* const box = records[index + k]; box != nullptr) {
                    std::memcpy(reinterpret_cast<std::byte*>(box) + offsetof(Box, cells), &pairs[k],
                                sizeof pairs[k]);
                    box->empty_gens = empty_gens[k];
                }
            }
        }
        if ((any & 2) != 0) {
            for (unsigned k = 0; k < 4; ++k) {
                if (lacking[k] != 0) {
                    linking[link_count++] = index + k;
                }
            }
        }
        if ((any & 4) != 0) {
            for (unsigned k = 0; k < 4; ++k) {
                if (due[k] != 0) {
                    release_top[-1 - static_cast<int64_t>(released_count++)] = index + k;
                }
            }
        }
        // The live cells, counted per byte (at most 8 each) and added up per byte; the byte sums
        // are taken into the total before they could pass 255.
        Four bits = next - ((next >> 1) & 0x5555555555555555u);
        bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
        byte_counts += (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
        if (++groups_counted == 31) {
            cell_total += sum_of_bytes(byte_counts);
            byte_counts = Four{};
            groups_counted = 0;
        }
    }
    cell_total += sum_of_bytes(byte_counts);
    cell_total &= count_mask;
    return {cell_total, link_count, released_count};
}

Totals compute_portable(const StepMirror& m, const GroupRange& range, const NextCellsRule& rule,
                        uint32_t count_mask, uint32_t empty_limit) {
    return rule.life ? compute_range<true>(m, range, rule, count_mask, empty_limit)
                     : compute_range<false>(m, range, rule, count_mask, empty_limit);
}

#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("avx2,popcnt")]] Totals compute_avx2(const StepMirror& m, const GroupRange& range,
                                                   const NextCellsRule& rule, uint32_t count_mask,
                                                   uint32_t empty_limit) {
    return rule.life ? compute_range<true>(m, range, rule, count_mask, empty_limit)
                     : compute_range<false>(m, range, rule, count_mask, empty_limit);
}

bool processor_has_avx2() {
    static const bool has =
        __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("popcnt") != 0;
    return has;
}
#endif

}  // namespace

NextStateGroupTotals compute_next_state_groups(const StepMirror& m, const GroupRange& range,
                                               const NextCellsRule& rule, bool counting,
                                               uint32_t empty_limit) {
    const uint32_t count_mask = counting ? ~0u : 0u;
#if defined(__x86_64__) || defined(__i386__)
    return processor_has_avx2() ? compute_avx2(m, range, rule, count_mask, empty_limit)
                                : compute_portable(m, range, rule, count_mask, empty_limit);
#else
    return compute_portable(m, range, rule, count_mask, empty_limit);
#endif
}

NextStateTotals compute_next_states(StepMirror& m, uint32_t last, const NextCellsRule& rule,
                                    bool counting, uint32_t empty_limit) {
    const GroupRange all{0, (last + 3) / 4, m.visits, m.visits + m.capacity};
    const NextStateGroupTotals totals =
        compute_next_state_groups(m, all, rule, counting, empty_limit);
    m.link_count = totals.link_count;
    return {totals.cells, totals.released_count};
}

}  // namespace morvel
