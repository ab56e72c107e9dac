#pragma once
// Basic types, handles and small helpers of our window system's programming interface.
//
// The interface follows the 16-bit Windows programming model in its names and shapes. Integer
// widths follow that model (WORD, UINT and WPARAM are 16 bits, handles fit in 16 bits), except
// where a pointer must travel: LPARAM and LRESULT are pointer-wide, and window extra bytes hold a
// full pointer in each 4-byte slot.

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using SHORT = std::int16_t;
using DWORD = std::uint32_t;
using UINT = std::uint16_t;
using ATOM = WORD;
using BOOL = int;
using LONG = std::int32_t;
using LONG_PTR = std::intptr_t;
using WPARAM = WORD;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using COLORREF = DWORD;  // 0x00BBGGRR, red in the low byte
using LPSTR = char*;
using LPCSTR = const char*;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

namespace platform {
struct WindowKind {};
struct DeviceContextKind {};
struct MenuKind {};
struct IconKind {};
struct CursorKind {};
struct InstanceKind {};
struct GdiObjectKind {};
struct BrushKind {};
struct PenKind {};
struct BitmapKind {};

template <typename Kind>
concept GdiKind =
    std::same_as<Kind, BrushKind> || std::same_as<Kind, PenKind> || std::same_as<Kind, BitmapKind>;

// A 16-bit handle of one kind. 0 is "no object". Handles of different kinds do not mix; a
// brush, pen or bitmap converts to the general GDI object handle and back by an explicit cast.
template <typename Kind>
class Handle {
  public:
    constexpr Handle() = default;
    constexpr Handle(std::nullptr_t) {}  // also takes a literal 0
    template <std::integral Integer>
    constexpr explicit Handle(Integer value) : value_(static_cast<WORD>(value)) {}
    template <typename Other>
    requires(GdiKind<Kind>&& std::same_as<Other, GdiObjectKind>) constexpr explicit Handle(
        Handle<Other> object)
        : value_(object.value()) {}

    constexpr WORD value() const { return value_; }
    constexpr explicit operator bool() const { return value_ != 0; }
    template <std::integral Integer>
    constexpr explicit operator Integer() const {
        return static_cast<Integer>(value_);
    }
    constexpr operator Handle<GdiObjectKind>() const requires GdiKind<Kind> {
        return Handle<GdiObjectKind>(value_);
    }

    friend constexpr auto operator<=>(Handle, Handle) = default;

  private:
    WORD value_ = 0;
};
}  // namespace platform

using HWND = platform::Handle<platform::WindowKind>;
using HDC = platform::Handle<platform::DeviceContextKind>;
using HMENU = platform::Handle<platform::MenuKind>;
using HICON = platform::Handle<platform::IconKind>;
using HCURSOR = platform::Handle<platform::CursorKind>;
using HINSTANCE = platform::Handle<platform::InstanceKind>;
using HMODULE = HINSTANCE;
using HGDIOBJ = platform::Handle<platform::GdiObjectKind>;
using HBRUSH = platform::Handle<platform::BrushKind>;
using HPEN = platform::Handle<platform::PenKind>;
using HBITMAP = platform::Handle<platform::BitmapKind>;

struct POINT {
    int x = 0;
    int y = 0;
};

struct SIZE {
    int cx = 0;
    int cy = 0;
};

// Right and bottom are exclusive, as in the original model.
struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct MSG {
    HWND hwnd;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;  // timeGetTime() when the message was queued
    POINT pt;        // cursor position in screen coordinates when the message was queued
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT message, UINT id, DWORD time);
using FARPROC = void (*)();

constexpr WORD LOWORD(LONG_PTR value) {
    return static_cast<WORD>(value & 0xFFFF);
}
constexpr WORD HIWORD(LONG_PTR value) {
    return static_cast<WORD>((value >> 16) & 0xFFFF);
}
constexpr BYTE LOBYTE(WORD value) {
    return static_cast<BYTE>(value & 0xFF);
}
constexpr BYTE HIBYTE(WORD value) {
    return static_cast<BYTE>(value >> 8);
}
constexpr LONG MAKELONG(WORD low, WORD high) {
    return static_cast<LONG>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
// Packs two 16-bit values, each taken modulo 2^16, the way mouse positions and control
// notifications travel in lParam. The result is never negative.
constexpr LPARAM MAKELPARAM(int low, int high) {
    return static_cast<LPARAM>(static_cast<DWORD>(static_cast<WORD>(low)) |
                               (static_cast<DWORD>(static_cast<WORD>(high)) << 16));
}
constexpr COLORREF RGB(int red, int green, int blue) {
    return static_cast<COLORREF>(static_cast<BYTE>(red)) |
           (static_cast<COLORREF>(static_cast<BYTE>(green)) << 8) |
           (static_cast<COLORREF>(static_cast<BYTE>(blue)) << 16);
}
constexpr BYTE GetRValue(COLORREF color) {
    return static_cast<BYTE>(color & 0xFF);
}
constexpr BYTE GetGValue(COLORREF color) {
    return static_cast<BYTE>((color >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF color) {
    return static_cast<BYTE>((color >> 16) & 0xFF);
}

// The name of a resource: none, a number, or a string. A string "#12" means number 12.
class ResourceName {
  public:
    constexpr ResourceName() = default;
    constexpr ResourceName(const char* name) : name_(name) {}
    static constexpr ResourceName number(WORD value) {
        ResourceName result;
        result.number_ = value;
        return result;
    }
    constexpr bool is_none() const { return name_ == nullptr && number_ == 0; }
    constexpr bool is_number() const { return name_ == nullptr && number_ != 0; }
    constexpr WORD number_value() const { return number_; }
    constexpr const char* name() const { return name_; }

  private:
    const char* name_ = nullptr;
    WORD number_ = 0;
};

constexpr ResourceName MAKEINTRESOURCE(WORD number) {
    return ResourceName::number(number);
}
