#pragma once
// Screenshots as plain pixels, and reading the program's picture back from them: colours at
// points, the box that a colour fills, and cells of the Life plane at a given scale.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace e2e {

struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Color&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Color& color);

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rect& rect);

class Image {
public:
    Image() = default;
    Image(int width, int height, Color fill = {});
    // A PNG file (as ImageMagick's import writes it); throws when it cannot be read.
    static Image read_png(const std::filesystem::path& path);
    void write_png(const std::filesystem::path& path) const;

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // The colour at (x, y); throws std::out_of_range outside the image.
    Color at(int x, int y) const;
    void set(int x, int y, Color color);
    void fill(const Rect& rect, Color color);
    std::size_t count(Color color) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color> pixels_;
};

// The smallest rectangle holding every pixel of the colour, if any has it.
std::optional<Rect> bounds_of_color(const Image& image, Color color);

// The cells of a COLUMNS × ROWS block of the plane, shown with ORIGIN as the top-left pixel of
// its first cell and CELL_PIXELS (1, 2, 4, 8 or 16; 1 << (scale_shift - 1)) pixels per cell.
// Each cell is sampled at the middle of the square that a live cell fills (the squares leave a
// background line at their right and bottom from 4 pixels on), and counts as live when that
// pixel is not the background colour. One string per row, 'O' live and '.' dead; samples
// outside the image count as dead.
struct CellBlock {
    int origin_x = 0;
    int origin_y = 0;
    int cell_pixels = 1;
    int columns = 0;
    int rows = 0;
};
std::vector<std::string> read_cells(const Image& image, const CellBlock& block, Color background);

// The offset inside a cell's square at which read_cells samples it.
int cell_sample_offset(int cell_pixels);

}  // namespace e2e
