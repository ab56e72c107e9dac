#include "engine/next_state_parts.h"

#include <algorithm>
#include <cstring>

#include "engine/step_workers.h"

namespace morvel {

namespace {

constexpr uint32_t max_parts = 1024;

uint32_t parallel_indices = default_parallel_indices;
uint32_t part_groups = default_part_groups;

// One pass split into parts of `groups_per_part` groups. A part of groups [first, end) lists the
// boxes lacking a link up from m.visits[4 * first] and those due for release down from
// m.edited[4 * end]: a box's index is above both places, so the stretches of different parts
// never meet. The edited list is empty during the pass (taken in before the link pass, which
// used it as scratch).
struct Parts {
    const StepMirror* mirror;
    const NextCellsRule* rule;
    bool counting;
    uint32_t empty_limit;
    RecordStores stores;
    uint32_t groups;
    uint32_t groups_per_part;
    NextStateGroupTotals totals[max_parts];
};

Parts parts;

GroupRange range_of(const Parts& job, uint32_t part) {
    const uint32_t first = part * job.groups_per_part;
    const uint32_t end = std::min(first + job.groups_per_part, job.groups);
    return {first, end, job.mirror->visits + 4 * first, job.mirror->edited + 4 * end};
}

void compute_part(void* context, uint32_t part) {
    Parts& job = *static_cast<Parts*>(context);
    job.totals[part] = compute_next_state_groups(*job.mirror, range_of(job, part), *job.rule,
                                                 job.counting, job.empty_limit, job.stores);
}

}  // namespace

void set_next_state_parts(uint32_t indices, uint32_t groups) {
    parallel_indices = indices;
    part_groups = std::max(groups, 1u);
}

void prepare_next_states_in_parts(const StepMirror& m) {
    if (step_threads() > 1 && m.used >= parallel_indices) {
        wake_step_workers();
    }
}

NextStateTotals compute_next_states_in_parts(StepMirror& m, uint32_t last,
                                             const NextCellsRule& rule, bool counting,
                                             uint32_t empty_limit, RecordStores stores) {
    const uint32_t groups = (last + 3) / 4;
    if (step_threads() <= 1 || last < parallel_indices || groups < 2) {
        return compute_next_states(m, last, rule, counting, empty_limit, stores);
    }
    const uint32_t threads = start_step_workers();
    if (threads <= 1) {
        return compute_next_states(m, last, rule, counting, empty_limit, stores);
    }
    parts.mirror = &m;
    parts.rule = &rule;
    parts.counting = counting;
    parts.empty_limit = empty_limit;
    parts.stores = stores;
    parts.groups = groups;
    // A few stretches of the plane for each thread, unless parts are made smaller.
    const uint32_t stretches = threads * parts_per_thread;
    parts.groups_per_part = std::max(std::min(part_groups, (groups + stretches - 1) / stretches),
                                     (groups + max_parts - 1) / max_parts);
    const uint32_t count = (groups + parts.groups_per_part - 1) / parts.groups_per_part;
    run_step_parts(count, compute_part, &parts);

    // The lists joined in index order: the links moved down to the bottom of m.visits first,
    // then the releases copied to its top, where no link entry is left by then (no box is on
    // both lists).
    uint32_t cells = 0;
    uint32_t links = 0;
    for (uint32_t part = 0; part < count; ++part) {
        const NextStateGroupTotals& totals = parts.totals[part];
        const GroupRange range = range_of(parts, part);
        if (range.links != m.visits + links) {
            std::memmove(m.visits + links, range.links, totals.link_count * sizeof(uint32_t));
        }
        links += totals.link_count;
        cells += totals.cells;
    }
    uint32_t released = 0;
    for (uint32_t part = 0; part < count; ++part) {
        const uint32_t listed = parts.totals[part].released_count;
        const uint32_t* const top = range_of(parts, part).released_end;
        for (uint32_t i = 0; i < listed; ++i) {
            m.visits[m.capacity - 1 - released - i] = top[-1 - static_cast<int64_t>(i)];
        }
        released += listed;
    }
    m.link_count = links;
    return {cells, released};
}

}  // namespace morvel
