// TextOut on the Qt backend: text drawn from cached glyphs has exactly the pixels and the extent
// of the same text shaped and drawn by Qt, in every font, mode, colour and clip; and the extent
// ends where the drawn text ends.

#include <QFontMetrics>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform_state.h"
#include "platform/qt/text_renderer.h"
#include "qt_fixture.h"

namespace {

using platform::FontSpec;
using platform::Surface;
using platform::qt::draw_shaped_text;
using platform::qt::shaped_text_extent;
using platform::qt::TextRenderer;

// A background where every pixel differs from its neighbours, so that a glyph pixel set in the
// wrong place or left out shows.
Surface patterned_surface(int width, int height) {
    Surface surface(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            surface.set_pixel(x, y, RGB((x * 37) & 0xFF, (y * 53) & 0xFF, 128));
    }
    return surface;
}

// How two surfaces of one size differ: the number of pixels and the first of them.
std::string difference(const Surface& expected, const Surface& actual) {
    if (expected.width() == actual.width() && expected.height() == actual.height() &&
        std::equal(expected.data(), expected.data() + expected.width() * expected.height(),
                   actual.data())) {
        return "";
    }
    int count = 0;
    std::string first;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (expected.pixel(x, y) == actual.pixel(x, y))
                continue;
            if (count++ == 0)
                first = " first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    return count == 0 ? "" : std::to_string(count) + " pixels differ," + first;
}

struct Placement {
    const char* name;
    int x;
    int y;
    RECT clip;
    COLORREF color;
};

// Ten fonts, more than the cache holds, two of them one name in two sizes; one too large to
// cache; texts with kerned pairs, ligatures, characters outside ASCII and a tab.
TEST(TextRendererTest, DrawsAndMeasuresAsQtsShaperInEveryFontAndClip) {
    const FontSpec fonts[] = {
        {"System", 10},  {"MS Sans Serif", 8}, {"MS Sans Serif", 10},   {"Courier", 10},
        {"Arial", 24},   {"Helv", 6},          {"Times New Roman", 12}, {"System", 60},
        {"Fixedsys", 9}, {"Terminal", 14},
    };
    const char* const texts[] = {
        "Generations:    165, Boxes:  20120",
        "Generations:      0, Boxes:      0, Cells:       0 ",
        " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ"
        "[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~",
        "AVATAR Today, WAVE yo! LT Py F. r, \"Ay\"",
        "fifl office",
        "Gr\xC3\xBC\xC3\x9F"
        "e, na\xC3\xAFve caf\xC3\xA9",
        "\x80\xFF Latin-1",
        "tab\there",
        " ",
        "",
    };
    constexpr int width = 720;
    constexpr int height = 90;
    const Placement placements[] = {
        {"inside", 3, 4, RECT{0, 0, width, height}, RGB(0, 0, 0)},
        {"over the top left edge", -7, -5, RECT{0, 0, width, height}, RGB(200, 30, 60)},
        {"over the right and bottom edges", width - 40, height - 9, RECT{0, 0, width, height},
         RGB(255, 255, 255)},
        {"cut by a clip rectangle", 2, 2, RECT{10, 6, 50, 12}, RGB(0, 0, 255)},
        {"clip wider than the surface", 1, 30, RECT{-20, -20, width + 20, height + 20},
         RGB(255, 255, 0)},
    };
    const Surface background = patterned_surface(width, height);
    TextRenderer renderer;
    // The second round draws from a warm cache whose first fonts were dropped for later ones.
    for (const char* round : {"first round", "second round"}) {
        SCOPED_TRACE(round);
        for (const FontSpec& font : fonts) {
            SCOPED_TRACE(font.name + " " + std::to_string(font.point_size));
            for (const char* text : texts) {
                SCOPED_TRACE(text);
                const SIZE expected = shaped_text_extent(font, text);
                const SIZE extent = renderer.extent(font, text);
                EXPECT_EQ(extent.cx, expected.cx);
                EXPECT_EQ(extent.cy, expected.cy);
                for (const Placement& place : placements) {
                    SCOPED_TRACE(place.name);
                    Surface shaped = background;
                    Surface cached = background;
                    draw_shaped_text(shaped, place.x, place.y, text, font, place.color, place.clip);
                    renderer.draw(cached, place.x, place.y, text, font, place.color, place.clip);
                    EXPECT_EQ(difference(shaped, cached), "");
                }
            }
        }
    }
}

// The Qt backend with TextOut shaped by Qt for every text.
class ShapedTextBackend : public platform::qt::QtBackend {
  public:
    SIZE text_extent(const FontSpec& font, std::string_view text) override {
        return shaped_text_extent(font, text);
    }
    void draw_text(HWND, Surface& surface, int x, int y, std::string_view text,
                   const FontSpec& font, COLORREF color, const RECT& clip) override {
        draw_shaped_text(surface, x, y, text, font, color, clip);
    }
};

struct TextOutCase {
    const char* name;
    const char* text;
    int x;
    int y;
    int mode;
    COLORREF text_color;
    COLORREF background;
};

constexpr int window_width = 240;
constexpr int window_height = 30;
const TextOutCase text_out_cases[] = {
    {"status line, opaque", "Generations:    165, Boxes:  20120", 0, 0, OPAQUE, RGB(0, 0, 0),
     RGB(255, 255, 255)},
    {"opaque over the left and top edges", "Wave To 7", -5, -4, OPAQUE, RGB(255, 255, 255),
     RGB(0, 0, 128)},
    {"transparent over the right edge", "Boxes:  20120", window_width - 40, 8, TRANSPARENT,
     RGB(255, 255, 0), RGB(0, 0, 0)},
    {"opaque over the bottom edge", "Cells:    987 ", 30, window_height - 7, OPAQUE,
     RGB(200, 30, 60), RGB(192, 192, 192)},
    {"transparent, no glyph cached", "caf\xC3\xA9 fi", 10, 10, TRANSPARENT, RGB(0, 128, 0),
     RGB(255, 255, 255)},
};

LRESULT plain_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// The window's client surface after each case, drawn on a background of two colours.
std::vector<Surface> draw_text_out_cases(platform::qt::QtBackend& backend) {
    platform::PlatformGlobalsReset reset;
    platform::Session session(backend);
    WNDCLASS window_class;
    window_class.lpfnWndProc = plain_procedure;
    window_class.lpszClassName = "TextOut";
    RegisterClass(&window_class);
    const HWND window = CreateWindow("TextOut", "text", WS_POPUP | WS_VISIBLE, 0, 0, window_width,
                                     window_height, HWND(), HMENU(), session.instance(), nullptr);
    std::vector<Surface> drawn;
    for (const TextOutCase& one : text_out_cases) {
        const HDC dc = GetDC(window);
        const HBRUSH left = CreateSolidBrush(RGB(90, 160, 220));
        const HBRUSH right = CreateSolidBrush(RGB(240, 230, 200));
        const RECT left_half{0, 0, window_width / 2, window_height};
        const RECT right_half{window_width / 2, 0, window_width, window_height};
        FillRect(dc, &left_half, left);
        FillRect(dc, &right_half, right);
        DeleteObject(left);
        DeleteObject(right);
        SetBkMode(dc, one.mode);
        SetTextColor(dc, one.text_color);
        SetBkColor(dc, one.background);
        TextOut(dc, one.x, one.y, one.text, static_cast<int>(std::strlen(one.text)));
        ReleaseDC(window, dc);
        drawn.push_back(*session.core().surface(window));
    }
    DestroyWindow(window);
    return drawn;
}

TEST(QtTextOutTest, DrawsTheShapedPixelsInBothModesAndAtTheEdges) {
    platform::qt::QtBackend cached_backend;
    ShapedTextBackend shaped_backend;
    const std::vector<Surface> cached = draw_text_out_cases(cached_backend);
    const std::vector<Surface> shaped = draw_text_out_cases(shaped_backend);
    ASSERT_EQ(cached.size(), std::size(text_out_cases));
    ASSERT_EQ(shaped.size(), cached.size());
    for (std::size_t i = 0; i < cached.size(); ++i) {
        SCOPED_TRACE(text_out_cases[i].name);
        EXPECT_EQ(difference(shaped[i], cached[i]), "");
    }
}

class QtTextExtentTest : public qt_test::QtTest {};

// Text drawn at a text's extent continues it: the extent is measured in the font the glyphs are
// drawn in, and an opaque box covers exactly the text.
TEST_F(QtTextExtentTest, ExtentEndsWhereTheDrawnTextEnds) {
    const char* const texts[] = {
        "Generations:    165, Boxes:  20120",
        "Generations:      0, Boxes:      0, Cells:       0 ",
        "Waving 47",
        "x",
    };
    const HWND window = create_window(WS_POPUP | WS_VISIBLE, HMENU(), RECT{0, 0, 500, 40});
    const FontSpec font{"System", 10};
    const QFontMetrics qt_metrics(platform::qt::text_font_for(font));
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::string text_and_bar = std::string(text) + "|";
        // Qt's shaper puts the bar right after the text: no kerning between the two.
        ASSERT_EQ(qt_metrics.horizontalAdvance(QString::fromLatin1(text_and_bar)),
                  qt_metrics.horizontalAdvance(QString::fromLatin1(text)) +
                      qt_metrics.horizontalAdvance(QStringLiteral("|")));
        const int length = static_cast<int>(std::strlen(text));
        const HDC dc = GetDC(window);
        const RECT all{0, 0, 500, 40};
        SetBkMode(dc, TRANSPARENT);
        FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
        TextOut(dc, 5, 6, text_and_bar.c_str(), length + 1);
        const Surface whole = *core().surface(window);

        FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
        TextOut(dc, 5, 6, text, length);
        const DWORD extent = GetTextExtent(dc, text, length);
        TextOut(dc, 5 + LOWORD(extent), 6, "|", 1);
        const Surface in_two = *core().surface(window);
        EXPECT_EQ(difference(whole, in_two), "");

        // Opaque: the background colour fills exactly the extent's box.
        FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, RGB(0, 0, 128));
        SetTextColor(dc, RGB(0, 0, 128));
        TextOut(dc, 5, 6, text, length);
        ReleaseDC(window, dc);
        Surface expected(500, 40);
        expected.fill(RECT{5, 6, 5 + LOWORD(extent), 6 + HIWORD(extent)}, RGB(0, 0, 128));
        EXPECT_EQ(difference(expected, *core().surface(window)), "");
    }
}

}  // namespace
