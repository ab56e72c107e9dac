#include "patterns/cell_placer.h"

#include <algorithm>

#include "engine/life_plane.h"

namespace morvel {
namespace {

constexpr uint32_t lookup_ahead = 8;

constexpr unsigned slot_bits = 13;  // twice the band's boxes at most
static_assert((1u << slot_bits) >= 2 * CellPlacer::band_box_limit);

uint32_t slot_of(uint32_t origin_x) {
    return ((origin_x >> 3) * 0x9E3779B1u) >> (32 - slot_bits);
}

uint32_t next_slot(uint32_t slot) {
    return (slot + 1) & ((1u << slot_bits) - 1);
}

}  // namespace

CellPlacer::CellPlacer()
    : slots_(std::size_t{1} << slot_bits, 0), picture_(picture_columns / 64 + 1, 0) {
    boxes_.reserve(band_box_limit);
}

bool CellPlacer::place_run(uint32_t x, uint32_t y, uint64_t length, uint32_t line) {
    return !failed_ && enter_row(y) && add_run(x, length, line);
}

bool CellPlacer::place_runs(uint32_t y, uint32_t x_shift, const LiveRun* runs, std::size_t count,
                            uint32_t line) {
    if (failed_ || !enter_row(y)) {
        return false;
    }
    if (count != 0 && fits_picture(x_shift, runs, count)) {
        commit_pending();
        draw_runs(x_shift, runs, count);
        return place_picture(line);
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!add_run(x_shift + static_cast<uint32_t>(runs[i].x), runs[i].length, line)) {
            return false;
        }
    }
    return true;
}

// Whether the runs go left to right within picture_columns of the first one's 64 columns, so
// that drawing them keeps their order.
bool CellPlacer::fits_picture(uint32_t x_shift, const LiveRun* runs, std::size_t count) {
    picture_start_ = (x_shift + static_cast<uint32_t>(runs[0].x)) & ~uint32_t{63};
    uint64_t end = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const uint64_t start = x_shift + static_cast<uint32_t>(runs[i].x) - picture_start_;
        if (start < end || start > picture_columns || runs[i].length > picture_columns - start) {
            return false;
        }
        end = start + runs[i].length;
    }
    picture_end_ = end;
    return true;
}

void CellPlacer::draw_runs(uint32_t x_shift, const LiveRun* runs, std::size_t count) {
    uint64_t* const words = picture_.data();
    // The word being drawn, and what the runs drawn in it reach into the next one, are kept out
    // of memory until the runs move on: an OR into memory for each run would wait for the one
    // before.
    uint64_t word = 0;
    uint64_t bits = 0;
    uint64_t carry = 0;
    for (std::size_t i = 0; i < count; ++i) {
        uint64_t start = x_shift + static_cast<uint32_t>(runs[i].x) - picture_start_;
        uint64_t length = runs[i].length;
        if (start / 64 != word || length >= 64) {
            words[word] |= bits;
            words[word + 1] |= carry;
            bits = 0;
            carry = 0;
            for (; length >= 64; length -= 64, start += 64) {
                words[start / 64] |= ~uint64_t{0} << (start % 64);
                words[start / 64 + 1] |= (~uint64_t{0} >> 1) >> (63 - start % 64);
            }
            word = start / 64;
        }
        // Without a branch on whether the run reaches into the next word.
        const uint64_t run = (uint64_t{1} << length) - 1;
        bits |= run << (start % 64);
        carry |= (run >> 1) >> (63 - start % 64);
    }
    words[word] |= bits;
    words[word + 1] |= carry;
}

// Places the picture's cells box by box from left to right, each box's as one piece, and clears
// it.
bool CellPlacer::place_picture(uint32_t line) {
    if (picture_end_ == 0) {
        return true;
    }
    uint64_t* const words = picture_.data();
    const uint64_t last_word = (picture_end_ - 1) / 64;
    for (uint64_t word = 0; word <= last_word; ++word) {
        uint64_t bits = words[word];
        words[word] = 0;
        for (uint32_t byte = 0; bits != 0; ++byte, bits >>= 8) {
            const auto columns = static_cast<uint8_t>(bits);
            if (columns == 0) {
                continue;
            }
            const uint32_t at =
                band_box(picture_start_ + static_cast<uint32_t>(word * 64 + byte * 8), line);
            if (failed_) {
                std::fill(picture_.begin(), picture_.end(), 0);
                return false;
            }
            boxes_[at].cells |= uint64_t{columns} << (8 * row_);
            pieces_.push_back({at, row_, columns});
        }
    }
    words[last_word + 1] = 0;
    return true;
}

bool CellPlacer::finish() {
    if (failed_) {
        return false;
    }
    return boxes_.empty() || place_band();
}

// Runs on another band close the band; the cells gathered on another row of it are one piece.
bool CellPlacer::enter_row(uint32_t y) {
    const uint32_t band = y & ~uint32_t{7};
    const auto row = static_cast<uint8_t>(y & 7);
    if (band != band_y_ && !boxes_.empty()) {
        if (!place_band()) {
            return false;
        }
    } else if (row != row_) {
        commit_pending();
    }
    band_y_ = band;
    row_ = row;
    return true;
}

inline bool CellPlacer::add_run(uint32_t column, uint64_t length, uint32_t line) {
    while (length > 0) {
        const uint32_t first = column & 7;
        const auto count = static_cast<uint32_t>(std::min<uint64_t>(8 - first, length));
        const uint32_t origin_x = column - first;
        if (pending_columns_ == 0 || origin_x != pending_origin_) {
            commit_pending();
            const uint32_t at = band_box(origin_x, line);
            if (failed_) {
                return false;
            }
            pending_box_ = at;
            pending_origin_ = origin_x;
        }
        pending_columns_ |= ((1u << count) - 1) << first;
        column += count;  // past column 2^32 - 1 on at 0
        length -= count;
    }
    return true;
}

void CellPlacer::commit_pending() {
    if (pending_columns_ == 0) {
        return;
    }
    boxes_[pending_box_].cells |= uint64_t{pending_columns_} << (8 * row_);
    pieces_.push_back({pending_box_, row_, static_cast<uint8_t>(pending_columns_)});
    pending_columns_ = 0;
}

uint32_t CellPlacer::band_box(uint32_t origin_x, uint32_t line) {
    // Runs go left to right, so the box after the last one is most often the next, on every
    // row of the band after its first.
    const uint32_t next = last_box_ + 1;
    if (next < boxes_.size() && boxes_[next].origin_x == origin_x) {
        last_box_ = next;
        return next;
    }
    if (last_box_ < boxes_.size() && boxes_[last_box_].origin_x == origin_x) {
        return last_box_;
    }
    uint32_t slot = slot_of(origin_x);
    for (; slots_[slot] != 0; slot = next_slot(slot)) {
        if (boxes_[slots_[slot] - 1].origin_x == origin_x) {
            last_box_ = slots_[slot] - 1;
            return last_box_;
        }
    }
    if (boxes_.size() == band_box_limit) {
        if (!place_band()) {
            return 0;
        }
        slot = slot_of(origin_x);  // the slots are all free again
    }
    boxes_.push_back({origin_x, line, 0, nullptr, slot});
    last_box_ = static_cast<uint32_t>(boxes_.size() - 1);
    slots_[slot] = last_box_ + 1;
    return last_box_;
}

bool CellPlacer::place_band() {
    commit_pending();
    // Every box is had before any cell is placed, so that a box that cannot be had leaves only
    // the cells that came before its first one.
    const auto count = static_cast<uint32_t>(boxes_.size());
    for (uint32_t i = 0; i < count; ++i) {
        // A box's lookup misses the cache on a big plane: the lookups a few boxes on are started
        // now.
        if (i + lookup_ahead < count) {
            box_index_prefetch(boxes_[i + lookup_ahead].origin_x, band_y_);
        }
        BandBox& each = boxes_[i];
        try {
            each.box = find_or_create_box(each.origin_x, band_y_);
        } catch (const Exception& error) {
            place_pieces_before(i);
            report_allocation_failure(error);
            failure_line_ = each.first_line;
            failed_ = true;
            clear_band();
            return false;
        }
    }
    for (const BandBox& each : boxes_) {
        set_box_cells(each.box, each.cells);
    }
    clear_band();
    return true;
}

void CellPlacer::place_pieces_before(uint32_t failed_box) {
    for (const Piece& piece : pieces_) {
        if (piece.band_box == failed_box) {
            return;  // its first cell: every piece before it is of a box had already
        }
        set_box_cells(boxes_[piece.band_box].box, uint64_t{piece.columns} << (8 * piece.row));
    }
}

void CellPlacer::clear_band() {
    for (const BandBox& each : boxes_) {
        slots_[each.slot] = 0;
    }
    boxes_.clear();
    pieces_.clear();
    last_box_ = 0;
    pending_columns_ = 0;
}

}  // namespace morvel
