/*
 * Keeps pictures as rows of RGB values, converts them from and to PNG files through QImage, and
 * answers questions about their colours. Reading a pixel is strict and writing one is lenient: at
 * throws outside the picture, while set ignores such a position, and fill depends on that for
 * clipping. bounds_of_color and read_cells work on top of these accessors, the first to find where
 * a colour lies and the second to turn a drawn grid back into text.
 */
#include "e2e/support/image.h"

#include <QImage>

#include <algorithm>
#include <stdexcept>

namespace e2e {


std::ostream& operator<<(std::ostream& out, const Color& color) {
    // The casts make the channels print as numbers; a std::uint8_t would be written as a
    // character.
    return out << "rgb(" << int(color.red) << "," << int(color.green) << "," << int(color.blue)
               << ")";
}

// Writes the size first and then the position, so x 10, y 20, width 300 and height 200 read
// "300x200+10+20".
std::ostream& operator<<(std::ostream& out, const Rect& rect) {
    return out << rect.width << "x" << rect.height << "+" << rect.x << "+" << rect.y;
}

// Pixels are stored row after row. Both factors are widened before multiplying, so a large picture
// does not overflow int.
Image::Image(int width, int height, Color fill)
    : width_(width), height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

Image Image::read_png(const std::filesystem::path& path) {
    QImage loaded;
    if (!loaded.load(QString::fromStdString(path.string()), "PNG"))
        throw std::runtime_error("cannot read the PNG file " + path.string());
    // Gives every PNG the same layout of one QRgb per pixel, whatever its colour type, which the
    // cast of the scan line below requires.
    loaded = loaded.convertToFormat(QImage::Format_RGB32);
    Image image(loaded.width(), loaded.height());
    for (int y = 0; y < loaded.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(loaded.constScanLine(y));
        for (int x = 0; x < loaded.width(); ++x) {
            image.set(x, y,
                      {static_cast<std::uint8_t>(qRed(line[x])),
                       static_cast<std::uint8_t>(qGreen(line[x])),
                       static_cast<std::uint8_t>(qBlue(line[x]))});
        }
    }
    return image;
}

void Image::write_png(const std::filesystem::path& path) const {
    QImage out(width_, height_, QImage::Format_RGB32);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Color pixel = at(x, y);
            out.setPixel(x, y, qRgb(pixel.red, pixel.green, pixel.blue));
        }
    }
    if (!out.save(QString::fromStdString(path.string()), "PNG"))
        throw std::runtime_error("cannot write the PNG file " + path.string());
}

Color Image::at(int x, int y) const {
    if (!contains(x, y))
        throw std::out_of_range("pixel (" + std::to_string(x) + "," + std::to_string(y) +
                                ") outside a " + std::to_string(width_) + "x" +
                                std::to_string(height_) + " image");
    // The index is y * width + x: in a picture 10 pixels wide, (3, 2) is element 23.
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

void Image::set(int x, int y, Color color) {
    if (contains(x, y))
        pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(x)] = color;
}

void Image::fill(const Rect& rect, Color color) {
    // The right and bottom edges are exclusive, so a width or height of zero paints nothing.
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x)
            set(x, y, color);
    }
}

std::size_t Image::count(Color color) const {
    return static_cast<std::size_t>(std::count(pixels_.begin(), pixels_.end(), color));
}

std::optional<Rect> bounds_of_color(const Image& image, Color color) {
    // The starting values lie outside the picture on the opposite sides, so the first match
    // replaces all four. If right is still -1 afterwards, nothing matched.
    int left = image.width();
    int top = image.height();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.at(x, y) == color) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return std::nullopt;
    // Both edges are inclusive, hence the + 1: matches at (3, 5) and (7, 6) give x 3, y 5, width
    // 5, height 2.
    return Rect{left, top, right - left + 1, bottom - top + 1};
}

int cell_sample_offset(int cell_pixels) {
    // A live square is p pixels wide up to 2 pixels and p - 1 from 4 pixels on.
    const int filled = cell_pixels <= 2 ? cell_pixels : cell_pixels - 1;
    // The middle of the filled part, rounded down: 1 and 2 pixels give 0, 4 gives 1, 8 gives 3 and
    // 16 gives 7.
    return (filled - 1) / 2;
}

std::vector<std::string> read_cells(const Image& image, const CellBlock& block, Color background) {
    const int offset = cell_sample_offset(block.cell_pixels);
    std::vector<std::string> rows;
    for (int row = 0; row < block.rows; ++row) {
        std::string cells;
        for (int column = 0; column < block.columns; ++column) {
            // With origin_x 10, 4 pixels per cell and offset 1, column 2 is sampled at x = 10 + 8
            // + 1 = 19.
            const int x = block.origin_x + column * block.cell_pixels + offset;
            const int y = block.origin_y + row * block.cell_pixels + offset;
            // contains has to be asked first, since at throws outside the image and such a cell
            // must count as dead.
            const bool live = image.contains(x, y) && !(image.at(x, y) == background);
            cells += live ? 'O' : '.';
        }
        rows.push_back(cells);
    }
    return rows;
}

}  // namespace e2e
