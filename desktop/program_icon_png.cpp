// Renders the program's icon design (icon resource 1001) as a square PNG of any size, for the
// desktop's icon theme: morvel_icon_png SIZE OUTPUT.
//
// Each pixel of the result is the average of the design's pixels under it, weighted by how much
// of each it covers, so that whole multiples of the design stay crisp and other sizes (48) stay
// faithful without dropping rows.

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/program_icon.h"

namespace {

struct Rgb {
    double red = 0;
    double green = 0;
    double blue = 0;
};

std::vector<uint8_t> render(const IconTemplate& icon, int size) {
    std::vector<uint8_t> rgb(static_cast<std::size_t>(size) * size * 3);
    const double scale_x = static_cast<double>(icon.width) / size;
    const double scale_y = static_cast<double>(icon.height) / size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The design's area under this pixel: [x0, x1) x [y0, y1) in design pixels.
            const double x0 = x * scale_x;
            const double x1 = (x + 1) * scale_x;
            const double y0 = y * scale_y;
            const double y1 = (y + 1) * scale_y;
            Rgb sum;
            for (int sy = static_cast<int>(y0); sy < icon.height && sy < y1; ++sy) {
                const double cover_y = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
                for (int sx = static_cast<int>(x0); sx < icon.width && sx < x1; ++sx) {
                    const double cover = cover_y * (std::min<double>(sx + 1, x1) -
                                                    std::max<double>(sx, x0));
                    const COLORREF color = icon.pixels[static_cast<std::size_t>(sy) * icon.width + sx];
                    sum.red += cover * GetRValue(color);
                    sum.green += cover * GetGValue(color);
                    sum.blue += cover * GetBValue(color);
                }
            }
            const double area = scale_x * scale_y;
            uint8_t* out = &rgb[(static_cast<std::size_t>(y) * size + x) * 3];
            out[0] = static_cast<uint8_t>(sum.red / area + 0.5);
            out[1] = static_cast<uint8_t>(sum.green / area + 0.5);
            out[2] = static_cast<uint8_t>(sum.blue / area + 0.5);
        }
    }
    return rgb;
}

void put_u32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

void put_chunk(std::string& out, const char* type, const std::string& data) {
    put_u32(out, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    put_u32(out, static_cast<uint32_t>(
                     crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// An 8-bit RGB PNG: signature, IHDR, one zlib-compressed IDAT of filterless rows, IEND.
bool write_png(const char* path, int size, const std::vector<uint8_t>& rgb) {
    std::string rows;
    for (int y = 0; y < size; ++y) {
        rows += '\0';  // filter type: none
        rows.append(reinterpret_cast<const char*>(&rgb[static_cast<std::size_t>(y) * size * 3]),
                    static_cast<std::size_t>(size) * 3);
    }
    uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packed_size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
                  reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        return false;
    }
    packed.resize(packed_size);
    std::string header;
    put_u32(header, static_cast<uint32_t>(size));
    put_u32(header, static_cast<uint32_t>(size));
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", packed);
    put_chunk(png, "IEND", "");
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 1 || size > 1024) {
        std::fprintf(stderr, "usage: morvel_icon_png SIZE OUTPUT.png (SIZE 1..1024)\n");
        return 2;
    }
    const auto icons = morvel::program_icons();
    if (icons.empty()) {
        std::fprintf(stderr, "morvel_icon_png: the program has no icon\n");
        return 1;
    }
    if (!write_png(argv[2], size, render(icons.front(), size))) {
        std::fprintf(stderr, "morvel_icon_png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
