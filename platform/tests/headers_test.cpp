// The public headers compile together, and the handle and packing helpers behave as documented.

#include <gtest/gtest.h>

#include "platform/core/core.h"
#include "platform/headless/headless_backend.h"
#include "platform/program.h"
#include "platform/windows_api.h"

// Zero makes a handle false and 42 makes it true. Packing 42 into an LPARAM with 7 above it and
// taking the low word gives the same handle back.
TEST(Handles, ZeroIsNoObjectAndKindsConvertOnlyThroughGdiObject) {
    HWND none = 0;
    EXPECT_FALSE(none);
    HWND window(42);
    EXPECT_TRUE(window);
    EXPECT_EQ(static_cast<WORD>(window), 42);
    EXPECT_EQ((HWND)LOWORD(MAKELPARAM(window.value(), 7)), window);
    HBRUSH brush(5);
    HGDIOBJ object = brush;
    EXPECT_EQ(HBRUSH(object), brush);
}

TEST(Packing, SignedWordsSurviveTheRoundTripThroughLparam) {
    // LOWORD and HIWORD return unsigned words, so -3 comes back as 0xFFFD until the cast to short
    // restores its sign.
    const LPARAM packed = MAKELPARAM(-3, -32768);
    EXPECT_EQ(static_cast<short>(LOWORD(packed)), -3);
    EXPECT_EQ(static_cast<short>(HIWORD(packed)), -32768);
    EXPECT_EQ(RGB(1, 2, 3), 0x00030201u);
    EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);
}
