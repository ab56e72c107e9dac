/*
 * Draws the icon as rows of characters and turns them into colours while compiling. The rows'
 * lengths are checked, then each character is mapped to a colour and stored row by row from the
 * top. The template is built on that constant array, and callers get a span over a static table,
 * so there is nothing to free.
 */
#include "app/program_icon.h"

#include <array>
#include <string_view>

#include "app/command_ids.h"

namespace morvel {
namespace {

constexpr int icon_size = 32;

// '#' frame, '.' plate, 'R' cell, 'r' the cell's shaded right and bottom edge.
constexpr std::string_view icon_rows[icon_size] = {
    "################################", "#..............................#",
    "#...........RRRRRRRr...........#", "#...........RRRRRRRr...........#",
    "#...........RRRRRRRr...........#", "#...........RRRRRRRr...........#",
    "#...........RRRRRRRr...........#", "#...........RRRRRRRr...........#",
    "#...........RRRRRRRr...........#", "#...........rrrrrrrr...........#",
    "#..............................#", "#..............................#",
    "#.....................RRRRRRRr.#", "#.....................RRRRRRRr.#",
    "#.....................RRRRRRRr.#", "#.....................RRRRRRRr.#",
    "#.....................RRRRRRRr.#", "#.....................RRRRRRRr.#",
    "#.....................RRRRRRRr.#", "#.....................rrrrrrrr.#",
    "#..............................#", "#..............................#",
    "#.RRRRRRRr..RRRRRRRr..RRRRRRRr.#", "#.RRRRRRRr..RRRRRRRr..RRRRRRRr.#",
    "#.RRRRRRRr..RRRRRRRr..RRRRRRRr.#", "#.RRRRRRRr..RRRRRRRr..RRRRRRRr.#",
    "#.RRRRRRRr..RRRRRRRr..RRRRRRRr.#", "#.RRRRRRRr..RRRRRRRr..RRRRRRRr.#",
    "#.RRRRRRRr..RRRRRRRr..RRRRRRRr.#", "#.rrrrrrrr..rrrrrrrr..rrrrrrrr.#",
    "#..............................#", "################################",
};

// The array bound limits how many rows there are but not their length. A row of 31 characters
// would be indexed past its end in make_icon_pixels, and a row left out would be an empty view;
// both fail here.
constexpr bool rows_are_square() {
    for (std::string_view row : icon_rows) {
        if (row.size() != icon_size) {
            return false;
        }
    }
    return true;
}
static_assert(rows_are_square());

constexpr COLORREF icon_color(char code) {
    switch (code) {
        case '#':
            return RGB(64, 64, 64);
        case 'R':
            return RGB(255, 0, 0);
        case 'r':
            return RGB(160, 0, 0);
        default:
            // Every other character, '.' included, becomes white, so a mistyped letter still
            // compiles.
            return RGB(255, 255, 255);
    }
}

constexpr std::array<COLORREF, icon_size * icon_size> make_icon_pixels() {
    std::array<COLORREF, icon_size * icon_size> pixels{};
    for (int y = 0; y < icon_size; ++y) {
        for (int x = 0; x < icon_size; ++x) {
            // Row 2, column 12 goes to 2 * 32 + 12 = 76 and holds 'R', red.
            pixels[y * icon_size + x] = icon_color(icon_rows[y][x]);
        }
    }
    return pixels;
}

constexpr auto icon_pixels = make_icon_pixels();

constexpr IconTemplate icons[] = {{program_icon_resource, icon_size, icon_size, icon_pixels}};

}  // namespace

std::span<const IconTemplate> program_icons() {
    return icons;
}

}  // namespace morvel
