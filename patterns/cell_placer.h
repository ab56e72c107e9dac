#pragma once
// Places runs of live cells on the plane a box at a time instead of a cell at a time, with the
// same result as set_cell on every cell in the order given: the same boxes, created in the same
// order, the same cells, counters and noted edits, and, when a box cannot be had, the same cells
// placed before it and the failure reported as set_cell reports it.
//
// The runs of one band of eight rows (the rows of a row of boxes) are gathered first: each box of
// the band gets the cells of all its runs, then the band's boxes are found or created in the
// order a cell of theirs first came, and each gets its cells in one write. A box found once a
// band instead of once a cell is what makes a big pattern quick to place. A run on another band
// closes the band; so does a band grown to band_box_limit boxes, so that the gathering stays
// small whatever the pattern.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/box.h"
#include "patterns/imported_pattern.h"

namespace morvel {

class CellPlacer {
  public:
    CellPlacer();

    // The `length` cells from (x, y) to the right, going on at column 0 after column 2^32 - 1;
    // `line` is the file's line that gave them. False once a box could not be had: the failure has
    // been reported, and no cell from the one that needed the box on is placed.
    bool place_run(uint32_t x, uint32_t y, uint64_t length, uint32_t line);
    // The same for `count` runs on row y, all from line `line`, run i from column x_shift +
    // runs[i].x on.
    bool place_runs(uint32_t y, uint32_t x_shift, const LiveRun* runs, std::size_t count,
                    uint32_t line);
    // Places what is gathered; false as above. Call it after the last run.
    bool finish();
    // The line of the cell whose box could not be had.
    uint32_t failure_line() const { return failure_line_; }

    static constexpr uint32_t band_box_limit = 4096;

  private:
    struct BandBox {
        uint32_t origin_x;
        uint32_t first_line;  // the line of the box's first cell
        uint64_t cells;       // the cells gathered, bits as in set_box_cells
        Box* box;             // once found or created
        uint32_t slot;        // where slots_ holds it
    };
    // A piece of a run within one box, in the order given: what is placed when a box of the
    // band cannot be had.
    struct Piece {
        uint32_t band_box;
        uint8_t row;
        uint8_t columns;
    };

    bool fits_picture(uint32_t x_shift, const LiveRun* runs, std::size_t count);
    void draw_runs(uint32_t x_shift, const LiveRun* runs, std::size_t count);
    bool place_picture(uint32_t line);
    bool enter_row(uint32_t y);
    bool add_run(uint32_t column, uint64_t length, uint32_t line);
    void commit_pending();
    uint32_t band_box(uint32_t origin_x, uint32_t line);
    bool place_band();
    void place_pieces_before(uint32_t failed_box);
    void clear_band();

    std::vector<BandBox> boxes_;  // in the order a cell of theirs first came
    std::vector<Piece> pieces_;
    std::vector<uint32_t> slots_;  // 1 + the band box, by a hash of the origin; 0 = free
    // The cells of place_runs's runs, a bit a column from picture_start_ on (a multiple of 64),
    // up to picture_end_ columns, so that a row's boxes are taken without a branch on which box
    // each run goes to. Clear between calls; a word more than the columns, for a run's end.
    static constexpr uint64_t picture_columns = 32768;
    std::vector<uint64_t> picture_;
    uint32_t picture_start_ = 0;
    uint64_t picture_end_ = 0;
    uint32_t last_box_ = 0;        // the band box the last piece went to, for runs side by side
    // The cells of row row_ of band box pending_box_ gathered from the runs since it was taken,
    // still to be added to it and to pieces_ as one piece; 0: none.
    uint32_t pending_columns_ = 0;
    uint32_t pending_box_ = 0;
    uint32_t pending_origin_ = 0;
    uint8_t row_ = 0;
    uint32_t band_y_ = 0;
    uint32_t failure_line_ = 0;
    bool failed_ = false;
};

}  // namespace morvel
