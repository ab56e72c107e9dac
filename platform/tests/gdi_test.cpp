// Drawing: the exact pixels of Rectangle, SetPixel and BitBlt, clipping, objects and text.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform_state.h"
#include "platform/tests/headless_fixture.h"

namespace platform_test {
namespace {

constexpr COLORREF W = RGB(255, 255, 255);
constexpr COLORREF K = RGB(0, 0, 0);
constexpr COLORREF R = RGB(255, 0, 0);

constexpr COLORREF raised_cell[] = {
    W, W, W, RGB(128, 128, 128), W, RGB(192, 192, 192), RGB(192, 192, 192), RGB(128, 128, 128)};
constexpr BitmapTemplate bitmaps[] = {{3, 4, 2, raised_cell}};

class GdiTest : public HeadlessTest {
  protected:
    GdiTest() { resources.bitmaps = bitmaps; }
    void SetUp() override {
        HeadlessTest::SetUp();
        window = create_window(WS_POPUP | WS_VISIBLE, HWND(), HMENU(), {0, 0, 8, 6});
        ValidateRect(window, nullptr);
        dc = GetDC(window);
    }
    void TearDown() override {
        ReleaseDC(window, dc);
        HeadlessTest::TearDown();
    }
    // The surface as rows of characters: '#' for the colour, '.' for anything else.
    std::vector<std::string> picture(COLORREF color) {
        std::vector<std::string> rows;
        for (int y = 0; y < 6; ++y) {
            std::string row;
            for (int x = 0; x < 8; ++x)
                row += backend.pixel(window, x, y) == color ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }
    HWND window;
    HDC dc;
};

TEST_F(GdiTest, RectangleWithTheNullPenFillsUpToRightMinusTwoAndBottomMinusTwo) {
    const HBRUSH brush = CreateSolidBrush(R);
    const HBRUSH old_brush = SelectObject(dc, brush);
    const HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 1, 1, 5, 4);
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(picture(R), (std::vector<std::string>{"........", ".###....", ".###....", "........",
                                                    "........", "........"}));
}

TEST_F(GdiTest, RectangleWithAPenDrawsTheOutlineOnTheLastColumnAndRowInside) {
    const HBRUSH brush = CreateSolidBrush(R);
    SelectObject(dc, brush);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, 0, 0, 5, 4);
    EXPECT_EQ(picture(K), (std::vector<std::string>{"#####...", "#...#...", "#...#...", "#####...",
                                                    "........", "........"}));
    EXPECT_EQ(picture(R), (std::vector<std::string>{"........", ".###....", ".###....", "........",
                                                    "........", "........"}));
}

TEST_F(GdiTest, SetPixelIsClippedToTheClientArea) {
    EXPECT_EQ(SetPixel(dc, 7, 5, R), R);
    EXPECT_EQ(SetPixel(dc, 8, 5, R), CLR_INVALID);
    EXPECT_EQ(SetPixel(dc, -1, 0, R), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, 7, 5), R);
    EXPECT_EQ(backend.pixel(window, 7, 5), R);
    EXPECT_EQ(GetPixel(dc, 8, 0), CLR_INVALID);
}

// A block sets exactly the pixels SetPixel would set for its bits, inside the surface and across
// every edge, on a window (where the first blocks take the long way and the later ones, inside
// what is already drawn, the short one) and on a memory bitmap.
TEST_F(GdiTest, PixelBlockSetsWhatSetPixelSetsForEachBit) {
    struct Block {
        int x, y;
        std::uint64_t which, ones;
    };
    const Block blocks[] = {
        {0, 0, 0x8100000000000081, 0x0100000000000080},   // the corners: spans the whole area
        {16, 12, ~std::uint64_t{0}, 0x00FF00FF00FF00FF},  // rows alternate
        {4, 3, 0x0000001818000000, ~std::uint64_t{0}},
        {9, 2, 0x0102040810204080, 0xAAAAAAAAAAAAAAAA},
        {20, 5, ~std::uint64_t{0}, 0x5555555555555555},    // past the right edge
        {-3, 8, ~std::uint64_t{0}, 0x0F0F0F0F0F0F0F0F},    // past the left edge
        {6, -5, ~std::uint64_t{0}, ~std::uint64_t{0}},     // past the top
        {11, 15, 0x00000000FFFFFFFF, 0x00000000F0F0F0F0},  // past the bottom
        {-9, 2, ~std::uint64_t{0}, ~std::uint64_t{0}},     // wholly outside
        {2, 10, 0, ~std::uint64_t{0}},                     // nothing selected
    };
    constexpr int width = 24;
    constexpr int height = 20;
    const COLORREF one = RGB(10, 20, 30) | 0x7F000000;  // the top byte is no colour
    const COLORREF zero = RGB(200, 100, 50);
    const auto draw = [&](HDC target, bool by_block) {
        for (const Block& b : blocks) {
            if (by_block) {
                SetPixelBlock(target, b.x, b.y, b.which, b.ones, one, zero);
                continue;
            }
            for (int bit = 0; bit < 64; ++bit) {
                if ((b.which >> bit) & 1)
                    SetPixel(target, b.x + (bit & 7), b.y + (bit >> 3),
                             (b.ones >> bit) & 1 ? one : zero);
            }
        }
    };
    const auto pixels = [&](HDC target) {
        std::vector<COLORREF> all;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                all.push_back(GetPixel(target, x, y));
        return all;
    };
    const HWND by_pixel =
        create_window(WS_POPUP | WS_VISIBLE, HWND(), HMENU(), {0, 0, width, height});
    const HWND by_block =
        create_window(WS_POPUP | WS_VISIBLE, HWND(), HMENU(), {0, 0, width, height});
    const HDC pixel_dc = GetDC(by_pixel);
    const HDC block_dc = GetDC(by_block);
    draw(pixel_dc, false);
    draw(block_dc, true);
    EXPECT_EQ(pixels(block_dc), pixels(pixel_dc));
    EXPECT_EQ(GetPixel(block_dc, 16, 12), one & 0x00FFFFFF);
    EXPECT_EQ(GetPixel(block_dc, 16, 13), zero);

    std::vector<COLORREF> on_bitmap[2];
    for (const bool by_blocks : {false, true}) {
        const HDC memory = CreateCompatibleDC(block_dc);
        const HBITMAP bitmap = CreateCompatibleBitmap(block_dc, width, height);
        const HBITMAP old = SelectObject(memory, bitmap);
        draw(memory, by_blocks);
        on_bitmap[by_blocks] = pixels(memory);
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(bitmap);
    }
    EXPECT_EQ(on_bitmap[1], on_bitmap[0]);
    ReleaseDC(by_pixel, pixel_dc);
    ReleaseDC(by_block, block_dc);
}

TEST_F(GdiTest, BitBltCopiesALoadedBitmapAndClipsAtTheEdge) {
    const HBITMAP bitmap = LoadBitmap(instance(), MAKEINTRESOURCE(3));
    ASSERT_TRUE(bitmap);
    const HDC memory = CreateCompatibleDC(dc);
    const HBITMAP old = SelectObject(memory, bitmap);
    ASSERT_TRUE(BitBlt(dc, 6, 0, 4, 2, memory, 0, 0, SRCCOPY));
    EXPECT_EQ(backend.pixel(window, 6, 0), W);
    EXPECT_EQ(backend.pixel(window, 7, 1), RGB(192, 192, 192));
    BitBlt(dc, 0, 4, 4, 2, memory, 0, 0, SRCCOPY);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(backend.pixel(window, x, 4), raised_cell[x]);
        EXPECT_EQ(backend.pixel(window, x, 5), raised_cell[4 + x]);
    }
    EXPECT_FALSE(DeleteObject(bitmap)) << "still selected";
    SelectObject(memory, old);
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(memory);
    EXPECT_FALSE(LoadBitmap(instance(), MAKEINTRESOURCE(9)));
}

// A device context keeps drawing on what it is attached to now: the window's surface after a
// resize (a pixel of the new area, none beyond it) and the bitmap selected last.
TEST_F(GdiTest, DrawingFollowsAResizedSurfaceAndANewlySelectedBitmap) {
    EXPECT_EQ(SetPixel(dc, 9, 7, R), CLR_INVALID);
    ASSERT_TRUE(MoveWindow(window, 0, 0, 10, 8, FALSE));
    EXPECT_EQ(SetPixel(dc, 9, 7, R), R);
    EXPECT_EQ(backend.pixel(window, 9, 7), R);
    ASSERT_TRUE(MoveWindow(window, 0, 0, 4, 3, FALSE));
    EXPECT_EQ(SetPixel(dc, 5, 2, R), CLR_INVALID);
    EXPECT_EQ(SetPixel(dc, 3, 2, R), R);

    const HDC memory = CreateCompatibleDC(dc);
    const HBITMAP first = CreateCompatibleBitmap(dc, 2, 2);
    const HBITMAP second = CreateCompatibleBitmap(dc, 3, 3);
    const HBITMAP old = SelectObject(memory, first);
    EXPECT_EQ(SetPixel(memory, 1, 1, R), R);
    EXPECT_EQ(SetPixel(memory, 2, 2, R), CLR_INVALID);
    SelectObject(memory, second);
    EXPECT_EQ(SetPixel(memory, 2, 2, W), W);
    EXPECT_EQ(GetPixel(memory, 1, 1), K) << "the second bitmap is still black there";
    SelectObject(memory, first);
    EXPECT_EQ(GetPixel(memory, 1, 1), R);
    SelectObject(memory, old);
    DeleteDC(memory);
    EXPECT_TRUE(DeleteObject(first));
    EXPECT_TRUE(DeleteObject(second));
}

TEST_F(GdiTest, StockObjectsAreNeverDeleted) {
    EXPECT_FALSE(DeleteObject(GetStockObject(NULL_PEN)));
    EXPECT_TRUE(GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 0, 0, 3, 3);
    EXPECT_EQ(backend.pixel(window, 1, 1), K);
}

// A run creates and deletes brushes at every paint; after the handles have gone round, the small
// values kept free (a WM_CTLCOLOR answer of 1 means "no brush") must still never be a brush.
TEST_F(GdiTest, HandlesGoingRoundKeepTheSmallValuesFree) {
    WORD smallest = 0xFFFF;
    for (int i = 0; i < 70000; ++i) {
        const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
        smallest = std::min(smallest, brush.value());
        DeleteObject(brush);
    }
    EXPECT_GE(smallest, 0x10);
}

TEST_F(GdiTest, BeginPaintClipsToTheUpdateRectangle) {
    ReleaseDC(window, dc);
    const RECT part{0, 0, 2, 2};
    InvalidateRect(window, &part, FALSE);
    PAINTSTRUCT paint;
    const HDC paint_dc = BeginPaint(window, &paint);
    EXPECT_EQ(paint.rcPaint.right, 2);
    EXPECT_FALSE(paint.fErase);
    SelectObject(paint_dc, GetStockObject(BLACK_BRUSH));
    SelectObject(paint_dc, GetStockObject(NULL_PEN));
    Rectangle(paint_dc, 0, 0, 9, 7);
    EXPECT_EQ(SetPixel(paint_dc, 1, 0, R), R);
    EXPECT_EQ(SetPixel(paint_dc, 2, 0, R), CLR_INVALID);
    EndPaint(window, &paint);
    EXPECT_EQ(backend.pixel(window, 1, 1), K);
    EXPECT_EQ(backend.pixel(window, 2, 1), W);
    EXPECT_EQ(backend.pixel(window, 1, 0), R);
    EXPECT_EQ(backend.pixel(window, 2, 0), W);
    dc = GetDC(window);
}

TEST_F(GdiTest, TextOutIsRecordedWithItsPlaceAndColour) {
    SetTextColor(dc, R);
    TextOut(dc, 1, 2, "Generations: 5 and more", 14);
    ASSERT_EQ(backend.text_log().size(), 1u);
    const auto& text = backend.text_log()[0];
    EXPECT_EQ(text.window, window);
    EXPECT_EQ(text.text, "Generations: 5");
    EXPECT_EQ(text.x, 1);
    EXPECT_EQ(text.y, 2);
    EXPECT_EQ(text.color, R);
    EXPECT_EQ(LOWORD(GetTextExtent(dc, "abc", 3)), 18);
}

// A long run repaints its status once per generation: only the newest texts may be kept.
TEST_F(GdiTest, OnlyTheNewestTextsDrawnAreKept) {
    constexpr std::size_t kept = platform::HeadlessBackend::text_log_capacity;
    for (std::size_t i = 0; i < kept + 5; ++i) {
        const std::string text = std::to_string(i);
        TextOut(dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
    }
    const auto& log = backend.text_log();
    ASSERT_EQ(log.size(), kept);
    EXPECT_EQ(log.front().text, "5");
    EXPECT_EQ(log.back().text, std::to_string(kept + 4));
}

// What the window system reports as changed is what a backend shows again: it must cover every
// pixel drawn since the last report, and only those.
class ChangeRecordingBackend : public platform::HeadlessBackend {
  public:
    void surface_changed(HWND, const RECT& rect) override { changes.push_back(rect); }
    std::vector<RECT> changes;
};

LRESULT plain_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

class ChangedRectangleTest : public ::testing::Test {
  protected:
    ChangedRectangleTest() {
        platform::reset_platform_globals();
        session_.emplace(backend);
        WNDCLASS window_class;
        window_class.lpfnWndProc = plain_procedure;
        window_class.lpszClassName = "Plain";
        RegisterClass(&window_class);
        window = CreateWindow("Plain", "", WS_POPUP | WS_VISIBLE, 0, 0, 8, 6, HWND(), HMENU(),
                              session_->instance(), nullptr);
        platform::dispatch_pending_messages();
        backend.changes.clear();
    }
    ~ChangedRectangleTest() override {
        session_.reset();
        platform::reset_platform_globals();
    }
    static std::string text(const std::vector<RECT>& rects) {
        std::string out;
        for (const RECT& r : rects) {
            out += std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                   std::to_string(r.right) + "," + std::to_string(r.bottom) + " ";
        }
        return out;
    }
    ChangeRecordingBackend backend;
    HWND window;

  private:
    std::optional<platform::Session> session_;
};

TEST_F(ChangedRectangleTest, PixelsAreReportedOncePerFlushAndEachReportStartsAfresh) {
    HDC dc = GetDC(window);
    SetPixel(dc, 2, 1, R);
    SetPixel(dc, 5, 3, R);
    SetPixel(dc, 1, 4, R);
    SetPixel(dc, 3, 2, R);  // inside what is already changed
    SetPixel(dc, 9, 9, R);  // clipped: not a change
    ReleaseDC(window, dc);
    EXPECT_EQ(text(backend.changes), "1,1,6,5 ");

    backend.changes.clear();
    dc = GetDC(window);
    SetPixel(dc, 3, 3, R);
    MSG msg;
    PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE);  // shows what was drawn so far
    SetPixel(dc, 6, 0, R);
    SetPixel(dc, 7, 1, R);
    ReleaseDC(window, dc);
    EXPECT_EQ(text(backend.changes), "3,3,4,4 6,0,8,2 ");
    EXPECT_EQ(backend.pixel(window, 7, 1), R);
}

// A block reports the pixels it set, not the whole block.
TEST_F(ChangedRectangleTest, APixelBlockReportsThePixelsItSet) {
    HDC dc = GetDC(window);
    // Row 0, column 2 and row 2, column 4 of the block at (1, 1); the rest of the block is left.
    SetPixelBlock(dc, 1, 1, (std::uint64_t{1} << 2) | (std::uint64_t{1} << 20), 0, R, K);
    ReleaseDC(window, dc);
    EXPECT_EQ(text(backend.changes), "3,1,6,4 ");
    EXPECT_EQ(backend.pixel(window, 3, 1), K);
    EXPECT_EQ(backend.pixel(window, 5, 3), K);
}

}  // namespace
}  // namespace platform_test
