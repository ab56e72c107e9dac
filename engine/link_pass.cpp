#include "engine/link_pass.h"

#include "engine/box.h"
#include "engine/life_plane.h"
#include "engine/read_ahead.h"
#include "engine/step_mirror.h"

// The link pass makes the plain step's lookups: for every box of the link list in list order,
// the neighbours its edge cells need, found through the hash or created. Which link pairs that
// leaves does not depend on the order: a lookup links a box with the box at a fixed place beside
// it, whoever makes it. Only creation depends on the order, since a created box takes the next
// record, mirror index and places in the list and its hash chain.
//
// So when a plane was placed or edited in bulk (every box that set_cell creates starts without
// links, and its neighbours mostly exist) the pass works in two rounds:
//   sides    every listed box's side links whose boxes exist, made through the hash in whatever
//            order the list holds; nothing is created and nothing can fail. Neither the corners
//            nor the missing links are kept up to date link by link (which costs more than the
//            link itself); one walk over the mirror brings them up to date afterwards, and finds
//            the listed boxes that still lack a link;
//   created  those boxes in list order, with the plain step's lookups: every lookup of a box
//            that does not exist comes here, in the plain step's order, so boxes are created in
//            the plain step's order, and the lookups the first round made are found linked.
// Should a creation fail, the plain step would have made only the links of the lookups before
// it. The first round marks each link pair it made on the pair's upper or left box
// (linked_down_mark, linked_right_mark); on a failure those pairs are undone and the lookups
// before the failed one are made again (all of their boxes exist then), which leaves the links
// as the plain step leaves them. On success the next-state pass, which writes every box's marks
// anew, clears the marks.
//
// Otherwise the list is linked in one round, in list order, keeping corners and missing links up
// to date with each link: for a short list the walk over the whole mirror would cost more than
// it saves, and the long lists of a running plane are boxes that lost their links when the
// boxes beside them were released, whose lookups mostly create (and a first round would only
// search the hash chains twice).

namespace morvel {

namespace {

// The lookups. The mirror's link is read first: when it is set the record's is too and nothing
// else is needed; when it is 0 the record's is null. The origins come from the mirror and the
// lookups give mirror indices, so a record is only written (its links), never read: on a big plane
// its first line stays out of cache. Each creation sets the new link pair in both boxes, records
// and mirror, before anything else can throw, so that the links stay paired when a later creation
// fails.
using Side = Box* Box::*;
using MirrorSide = uint32_t* StepMirror::*;

enum class Way : uint8_t { up, down, left, right };

struct Direction {
    Way way;
    Side side;
    Side opposite;
    MirrorSide mirror_side;
    MirrorSide mirror_opposite;
    uint32_t dx;
    uint32_t dy;
};

constexpr Direction up{Way::up, &Box::up, &Box::down, &StepMirror::up, &StepMirror::down, 0, ~7u};
constexpr Direction down{Way::down, &Box::down, &Box::up, &StepMirror::down, &StepMirror::up, 0, 8};
constexpr Direction left{Way::left, &Box::left, &Box::right, &StepMirror::left, &StepMirror::right,
                         ~7u,       0};
constexpr Direction right{Way::right,        &Box::right, &Box::left, &StepMirror::right,
                          &StepMirror::left, 8,           0};

inline Origin beside(Origin origin, const Direction& d) {
    return {origin.x + d.dx, origin.y + d.dy};
}

// Links the box at `index` with the one at `other`, which stands beside it in direction d, in the
// records and the mirror, corners and missing links included; returns `other`.
uint32_t make_link(uint32_t index, uint32_t other, const Direction& d) {
    StepMirror& m = step_mirror;
    Box* const box = m.records[index];
    Box* const neighbour = m.records[other];
    box->*d.side = neighbour;
    neighbour->*d.opposite = box;
    (m.*d.mirror_side)[index] = other;
    (m.*d.mirror_opposite)[other] = index;
    switch (d.way) {
        case Way::up:
            mirror_boxes_linked_vertically(other, index);
            break;
        case Way::down:
            mirror_boxes_linked_vertically(index, other);
            break;
        case Way::left:
            mirror_boxes_linked_sideways(other, index);
            break;
        case Way::right:
            mirror_boxes_linked_sideways(index, other);
            break;
    }
    return other;
}

// `origin` is the box's own, which the caller has at hand: for a box reached through a side link
// its mirror entry may be out of cache.
[[gnu::noinline]] uint32_t link_slowly(uint32_t index, Origin origin, const Direction& d) {
    const Origin at = beside(origin, d);
    uint32_t other = box_index_find(at.x, at.y);
    if (other == 0) {
        other = create_box(at.x, at.y, box_hash_bucket(at.x, at.y))->mirror_index;
    }
    // Creation may have grown the mirror: nothing of it is held across the call.
    return make_link(index, other, d);
}

// The lookups a box's edge cells need, in the order up, down, left (then its upper and lower
// neighbours), right (then its neighbours), exactly as the box list order and the links require.
// lookup(from, origin of from, direction) returns the mirror index of the neighbour it links.
template <typename Lookup>
[[gnu::always_inline]] inline void look_up_neighbours(uint32_t index, uint64_t cells,
                                                      Lookup&& lookup) {
    const Origin origin = origin_of(step_mirror, index);
    if (needs_link(cells, up_bit)) {
        lookup(index, origin, up);
    }
    if (needs_link(cells, down_bit)) {
        lookup(index, origin, down);
    }
    if (needs_link(cells, left_bit)) {
        const uint32_t l = lookup(index, origin, left);
        const Origin at = beside(origin, left);
        if (needs_link(cells, left_up_bit)) {
            lookup(l, at, up);
        }
        if (needs_link(cells, left_down_bit)) {
            lookup(l, at, down);
        }
    }
    if (needs_link(cells, right_bit)) {
        const uint32_t r = lookup(index, origin, right);
        const Origin at = beside(origin, right);
        if (needs_link(cells, right_up_bit)) {
            lookup(r, at, up);
        }
        if (needs_link(cells, right_down_bit)) {
            lookup(r, at, down);
        }
    }
}

// The same lookups, each made only where the box's missing links (kept up with every link,
// and read again after each) say that the link is not there: the mirror's links of the box are
// read only where a corner is reached through one, so that on a big plane the lines of the link
// arrays that nothing changes stay out of cache.
void link_neighbours(uint32_t index, uint64_t cells) {
    const uint32_t needed = needed_links(cells);
    const auto lacks = [index, needed](LinkBit bit) {
        return (needed & step_mirror.missing[index] & bit) != 0;
    };
    const Origin origin = origin_of(step_mirror, index);
    if (lacks(up_bit)) {
        link_slowly(index, origin, up);
    }
    if (lacks(down_bit)) {
        link_slowly(index, origin, down);
    }
    // The side link first, then the corners above and below, which are looked up from it.
    const auto side_and_corners = [&](const Direction& side, LinkBit side_bit, LinkBit up_corner,
                                      LinkBit down_corner) {
        if (!lacks(static_cast<LinkBit>(side_bit | up_corner | down_corner))) {
            return;
        }
        const uint32_t there = lacks(side_bit) ? link_slowly(index, origin, side)
                                               : (step_mirror.*side.mirror_side)[index];
        const Origin at = beside(origin, side);
        if (lacks(up_corner)) {
            link_slowly(there, at, up);
        }
        if (lacks(down_corner)) {
            link_slowly(there, at, down);
        }
    };
    side_and_corners(left, left_bit, left_up_bit, left_down_bit);
    side_and_corners(right, right_bit, right_up_bit, right_down_bit);
}

// The first round's side link in direction `way`, when the box there exists: records and mirror
// links, and the pair's mark; the corners and missing links are left to the walk after the round.
template <Way way>
[[gnu::always_inline]] inline void link_side_if_found(StepMirror& m, uint32_t index) {
    constexpr const Direction& d = way == Way::up     ? up
                                   : way == Way::down ? down
                                   : way == Way::left ? left
                                                      : right;
    if ((m.*d.mirror_side)[index] != 0) {
        return;
    }
    // Inline: a call for each lookup costs a tenth of the round.
    const Origin at = beside(origin_of(m, index), d);
    const uint32_t other = box_index_find(at.x, at.y);
    if (other == 0) {
        return;
    }
    Box* const box = m.records[index];
    Box* const neighbour = m.records[other];
    box->*d.side = neighbour;
    neighbour->*d.opposite = box;
    (m.*d.mirror_side)[index] = other;
    (m.*d.mirror_opposite)[other] = index;
    const bool from_below_or_right = way == Way::up || way == Way::left;
    m.marks[from_below_or_right ? other : index] |=
        way == Way::up || way == Way::down ? linked_down_mark : linked_right_mark;
}

// The first round over the link list's `count` boxes, from the last one listed (in a list taken
// from bulk edits, the most recently written records, still in cache).
void link_sides_if_found(uint32_t count) {
    // A copy of the mirror's pointers (nothing here grows the mirror), which the byte stores into
    // the marks cannot change, unlike the global's.
    StepMirror m = step_mirror;
    for (uint32_t i = count; i-- > 0;) {
        const uint32_t index = m.visits[i];
        const uint32_t lacking = needed_links(m.cells[index]) & m.missing[index];
        if ((lacking & up_bit) != 0) {
            link_side_if_found<Way::up>(m, index);
        }
        if ((lacking & down_bit) != 0) {
            link_side_if_found<Way::down>(m, index);
        }
        if ((lacking & left_bit) != 0) {
            link_side_if_found<Way::left>(m, index);
        }
        if ((lacking & right_bit) != 0) {
            link_side_if_found<Way::right>(m, index);
        }
    }
}

// Brings every box's corners and missing links up to date with its links, and lists the listed
// boxes that still lack a link into `lacking` (by mirror index); returns how many.
uint32_t refresh_links_and_find_lacking(uint32_t* lacking) {
    // A copy of the mirror's pointers, which the stores into the arrays cannot change: otherwise
    // every byte stored into `missing`, which may alias anything, would make the compiler load
    // them all again.
    const StepMirror m = step_mirror;
    uint32_t count = 0;
    for (uint32_t index = 1; index <= m.used; ++index) {
        m.corners[index] = corners_of(m, index);
        m.missing[index] = missing_links(m, index);
        if ((m.marks[index] & linking_mark) != 0 && m.records[index] != nullptr &&
            mirror_box_lacks_neighbour(m, index, m.cells[index])) {
            lacking[count++] = index;
        }
    }
    // A free index's links are 0, so its corners came out 0; the sentinel was left alone.
    return count;
}

// The plain step's lookups of one box whose boxes exist, in look_up_neighbours' order, up to the
// first whose box does not exist. Makes links with their corners and missing links.
void link_found_neighbours(uint32_t index, uint64_t cells) {
    bool found = true;
    look_up_neighbours(index, cells, [&found](uint32_t from, Origin origin, const Direction& d) {
        if (!found) {
            return uint32_t{0};  // also where `from` is a missing neighbour
        }
        uint32_t neighbour = (step_mirror.*d.mirror_side)[from];
        if (neighbour == 0) {
            const Origin at = beside(origin, d);
            const uint32_t there = box_index_find(at.x, at.y);
            neighbour = there == 0 ? 0 : make_link(from, there, d);
        }
        found = neighbour != 0;
        return neighbour;
    });
}

// Clears one link pair in the records and the mirror links (not the corners and missing links).
void unlink(uint32_t index, Box* box, const Direction& d) {
    StepMirror& m = step_mirror;
    (box->*d.side)->*d.opposite = nullptr;
    box->*d.side = nullptr;
    (m.*d.mirror_opposite)[(m.*d.mirror_side)[index]] = 0;
    (m.*d.mirror_side)[index] = 0;
}

// After the creation for listed box `failed` failed in the second round: the first round's links
// are undone, and the lookups of the boxes listed before it and its own before the failed one
// are made again, as the plain step made them (see above). The link list comes out sorted.
// Allocates nothing and cannot fail.
[[gnu::cold]] void undo_to_failure(uint32_t failed) {
    StepMirror& m = step_mirror;
    constexpr uint8_t link_marks = linked_right_mark | linked_down_mark;
    for (uint32_t index = 1; index <= m.used; ++index) {
        const uint8_t made = m.marks[index] & link_marks;
        if (made == 0) {
            continue;
        }
        m.marks[index] &= static_cast<uint8_t>(~link_marks);
        Box* box = m.records[index];
        if ((made & linked_right_mark) != 0) {
            unlink(index, box, right);
        }
        if ((made & linked_down_mark) != 0) {
            unlink(index, box, down);
        }
    }
    for (uint32_t index = 1; index <= m.used; ++index) {
        m.corners[index] = corners_of(m, index);
        m.missing[index] = missing_links(m, index);
    }
    sort_into_list_order(m.visits, m.link_count);
    for (uint32_t i = 0; i < m.link_count; ++i) {
        const uint32_t index = m.visits[i];
        link_found_neighbours(index, m.cells[index]);
        if (index == failed) {
            break;
        }
    }
}

// The second round over the `count` boxes at the start of m.edited, which is free during the
// pass: in list order, with creation. Creation may grow the mirror, so its arrays are read anew
// for every box.
void link_lacking_in_list_order(uint32_t count) {
    sort_into_list_order(step_mirror.edited, count);
    uint32_t index = 0;
    try {
        for (uint32_t i = 0; i < count; ++i) {
            index = step_mirror.edited[i];
            link_neighbours(index, step_mirror.cells[index]);
        }
    } catch (const Exception&) {
        undo_to_failure(index);
        throw;
    }
}

// Starts loading the index slots where the listed box's lookups of its side neighbours begin.
void prefetch_side_slots(const StepMirror& m, uint32_t index) {
    const auto [x, y] = origin_of(m, index);
    const uint32_t lacking = needed_links(m.cells[index]) & m.missing[index];
    if ((lacking & up_bit) != 0) {
        box_index_prefetch(x, y - 8);
    }
    if ((lacking & down_bit) != 0) {
        box_index_prefetch(x, y + 8);
    }
    if ((lacking & left_bit) != 0) {
        box_index_prefetch(x - 8, y);
    }
    if ((lacking & right_bit) != 0) {
        box_index_prefetch(x + 8, y);
    }
}

// On a big plane (boxes_far_apart) the listed boxes and the index slots that find their
// neighbours are far apart in memory. Some boxes ahead of the one being linked, what decides its
// lookups is loaded (its origin, cells and missing links) with where its record is, and a few
// boxes ahead the slots of its side lookups. Nothing more pays: the lookups give mirror indices
// and the links are made from the mirror, so what a link touches of the boxes found lies in few
// lines, and loading those or the records ahead as well made the pass slower.
void prefetch_ahead(uint32_t i) {
    const StepMirror& m = step_mirror;
    constexpr uint32_t entries_ahead = 8;
    constexpr uint32_t slots_ahead = 4;
    if (i + entries_ahead < m.link_count) {
        const uint32_t index = m.visits[i + entries_ahead];
        read_ahead(&m.records[index]);
        read_ahead(&m.origins[index]);
        read_ahead(&m.cells[index]);
        read_ahead(&m.missing[index]);
    }
    if (i + slots_ahead < m.link_count) {
        prefetch_side_slots(m, m.visits[i + slots_ahead]);
    }
}

// On a smaller plane only the index slots of the side lookups some boxes ahead.
void prefetch_slots_ahead(uint32_t i) {
    const StepMirror& m = step_mirror;
    constexpr uint32_t slots_ahead = 4;
    if (i + slots_ahead < m.link_count) {
        prefetch_side_slots(m, m.visits[i + slots_ahead]);
    }
}

}  // namespace

// The list stays as it is: should a creation fail, the next step visits the same boxes again
// (those already linked need nothing more then).
void link_listed(uint32_t edited) {
    StepMirror& m = step_mirror;
    // Boxes released since they were listed leave the list first (the arrays and the count held
    // in locals, which the stores into the list cannot change).
    uint32_t* const visits = m.visits;
    Box* const* const records = m.records;
    const uint32_t count = m.link_count;
    const bool ahead = boxes_far_apart(m);
    uint32_t listed = 0;
    for (uint32_t i = 0; i < count; ++i) {
        constexpr uint32_t records_ahead = 16;
        if (ahead && i + records_ahead < count) {
            read_ahead(&records[visits[i + records_ahead]]);
        }
        const uint32_t index = visits[i];
        if (records[index] != nullptr) {
            visits[listed++] = index;
        } else {
            m.marks[index] &= static_cast<uint8_t>(~linking_mark);
        }
    }
    m.link_count = listed;
    // Two rounds when a quarter of the boxes or more were edited and are listed.
    if (edited < m.used / 4 || listed < m.used / 4) {
        sort_into_list_order(m.visits, listed);
        // On a plane of a few hundred boxes, records and index slots all stay in cache.
        const bool slots_out_of_cache = m.used > 1024;
        for (uint32_t i = 0; i < step_mirror.link_count; ++i) {
            if (ahead) {
                prefetch_ahead(i);
            } else if (slots_out_of_cache) {
                prefetch_slots_ahead(i);
            }
            const uint32_t index = step_mirror.visits[i];
            link_neighbours(index, step_mirror.cells[index]);
        }
        return;
    }
    link_sides_if_found(listed);
    link_lacking_in_list_order(refresh_links_and_find_lacking(m.edited));
}

}  // namespace morvel
