// The four-box word is passed between always-inlined functions only, so the warning that its
// calling convention differs with and without AVX does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "engine/next_state_pass.h"

#include <cstring>

namespace morvel {

namespace {

using Four = uint64_t __attribute__((vector_size(32)));

struct WriteBack {
    uint32_t count_mask;  // all ones when counting
    uint32_t empty_limit;
    uint32_t* released;  // where the boxes due for release are listed
    uint32_t cells = 0;
    uint32_t released_count = 0;

    // The record of a box in use: old cells, cells, empty steps; listed when due for release.
    // Every field is stored, without tests on the values, which a soup makes unpredictable.
    [[gnu::always_inline]] void box(Box* box, uint32_t index, uint64_t next) {
        box->old_cells[0] = box->cells[0];
        box->old_cells[1] = box->cells[1];
        box->cells[0] = static_cast<uint32_t>(next);
        box->cells[1] = static_cast<uint32_t>(next >> 32);
        cells += static_cast<uint32_t>(__builtin_popcountll(next)) & count_mask;
        const uint32_t empty_gens = next != 0 ? 0 : box->empty_gens + 1;
        box->empty_gens = empty_gens;
        released[released_count] = index;
        released_count += empty_gens > empty_limit ? 1 : 0;
    }
};

template <bool life>
[[gnu::always_inline]] inline NextStateTotals compute_range(const StepMirror& m, uint32_t last,
                                                            const NextCellsRule& rule,
                                                            WriteBack write) {
    const uint64_t* cells = m.cells;
    const uint32_t* up = m.up;
    const uint32_t* down = m.down;
    const uint32_t* left = m.left;
    const uint32_t* right = m.right;
    Box* const* records = m.records;
    uint64_t* next = m.next;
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
        const Four n = next_cells<life>(rule, c, cu, cd, cl, cr, cul, cur, cdl, cdr);
        std::memcpy(next + index, &n, sizeof n);
        for (unsigned k = 0; k < 4; ++k) {
            if (Box* box = records[index + k]; box != nullptr) {
                write.box(box, index + k, n[k]);
            }
        }
    }
    for (; index <= last; ++index) {
        const uint32_t u = up[index];
        const uint32_t d = down[index];
        const uint64_t n = next_cells<life, uint64_t>(
            rule, cells[index], cells[u], cells[d], cells[left[index]], cells[right[index]],
            cells[left[u]], cells[right[u]], cells[left[d]], cells[right[d]]);
        next[index] = n;
        if (Box* box = records[index]; box != nullptr) {
            write.box(box, index, n);
        }
    }
    return {write.cells, write.released_count};
}

NextStateTotals compute_portable(const StepMirror& m, uint32_t last, const NextCellsRule& rule,
                                 WriteBack write) {
    return rule.life ? compute_range<true>(m, last, rule, write)
                     : compute_range<false>(m, last, rule, write);
}

#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("avx2,popcnt")]] NextStateTotals compute_avx2(const StepMirror& m, uint32_t last,
                                                     const NextCellsRule& rule, WriteBack write) {
    return rule.life ? compute_range<true>(m, last, rule, write)
                     : compute_range<false>(m, last, rule, write);
}

bool processor_has_avx2() {
    static const bool has =
        __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("popcnt") != 0;
    return has;
}
#endif

}  // namespace

NextStateTotals compute_next_states(const StepMirror& m, uint32_t last, const NextCellsRule& rule,
                                    bool counting, uint32_t empty_limit) {
    const WriteBack write{counting ? ~0u : 0u, empty_limit, m.visits};
#if defined(__x86_64__) || defined(__i386__)
    if (processor_has_avx2()) {
        return compute_avx2(m, last, rule, write);
    }
#endif
    return compute_portable(m, last, rule, write);
}

}  // namespace morvel
