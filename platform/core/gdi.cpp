// Device contexts and GDI objects, and drawing on surfaces with our own pixel rules.

#include <algorithm>
#include <bit>
#include <string_view>
#include <utility>

#include "platform/core/internal/core_state.h"
#include "platform/core/internal/rectangles.h"
#include "platform/platform_state.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"

namespace platform {

// Looks up handles in the session's tables, finds the pixels a device context draws on, and writes
// to them within a clip rectangle. Drawing through a window's context widens that context's dirty
// rectangle, and a flush hands the rectangle to the backend; a memory context draws on its
// selected bitmap and reports nothing. The last resolved target and the pixel shortcut are shared
// caches that point at contexts and pixels, so code that adds or removes a context or swaps a
// bitmap must call drawing_targets_changed, and a context is flushed before it is removed.
PixelShortcut pixel_shortcut;

// The new epoch makes the next resolve() look everything up again. The pixel shortcut holds a raw
// pixel address, so it is emptied here at once.
void drawing_targets_changed(CoreState& s) {
    ++s.drawing_epoch;
    pixel_shortcut = PixelShortcut{};
}

namespace {

DeviceContext* find_dc(HDC dc) {
    return state().device_contexts.find(dc.value());
}
GdiObject* find_object(HGDIOBJ object) {
    return state().gdi_objects.find(object.value());
}

// The result points into the bitmap or window record, so it lasts no longer than that record. It
// is null when the selected bitmap or the window is gone.
Surface* target_surface(CoreState& s, const DeviceContext& context) {
    if (context.memory) {
        GdiObject* bitmap = s.gdi_objects.find(context.bitmap.value());
        return bitmap ? &bitmap->bitmap : nullptr;
    }
    WindowRecord* window = s.windows.find(context.window.value());
    return window ? &window->surface : nullptr;
}
Surface* target_surface(const DeviceContext& context) {
    return target_surface(state(), context);
}

// The surface's bounds are part of the result, so a pixel inside it is also inside the pixel
// array.
inline RECT clip_rect(const DeviceContext& context, const Surface& surface) {
    const RECT whole{0, 0, surface.width(), surface.height()};
    return context.clip ? intersect(whole, *context.clip) : whole;
}

// Keeps one rectangle per context, not a list: {0,0,10,10} followed by {20,5,30,8} becomes
// {0,0,30,10}, including the gap between them. Memory contexts have no window to report to.
inline void mark_dirty(DeviceContext& context, const RECT& rect) {
    if (context.memory || empty(rect))
        return;
    if (!context.dirty) {
        context.dirty_rect = rect;
        context.dirty = true;
        return;
    }
    // Most of a paint's calls draw inside what it has drawn already; they store nothing, which
    // leaves the store queue to the pixels themselves.
    if (contains(context.dirty_rect, rect))
        return;
    context.dirty_rect = bounding(context.dirty_rect, rect);
}

// The renderer makes a drawing call per changed cell, so the last device context resolved is
// kept in the session's state (valid while its drawing epoch holds) and the calls that follow on
// it use it without finding the surface again.
void resolve_anew(CoreState& s, HDC dc) {
    // An unknown handle or a missing surface is cached too, as a target with null pointers. The
    // clip is a copy, so a change to the context's clip or to the surface's size goes unseen until
    // the epoch moves.
    DrawTarget target;
    target.context = s.device_contexts.find(dc.value());
    if (target.context) {
        target.surface = target_surface(s, *target.context);
        if (target.surface)
            target.clip = clip_rect(*target.context, *target.surface);
    }
    s.resolved_target = target;
    s.resolved_dc = dc.value();
    s.resolved_epoch = s.drawing_epoch;
}

// Inlined into each drawing call.
[[gnu::always_inline]] inline const DrawTarget& resolve(HDC dc) {
    CoreState& s = state();
    // The handle alone is not enough: after a bitmap is selected, the same handle draws on other
    // pixels.
    if (s.resolved_dc != dc.value() || s.resolved_epoch != s.drawing_epoch)
        resolve_anew(s, dc);
    // The reference is to the one shared target, so resolving another context overwrites what the
    // caller holds.
    return s.resolved_target;
}

// Fills the rectangle clipped to the device context; returns what was filled.
RECT fill_clipped(const DrawTarget& target, RECT rect, COLORREF color) {
    // The surface is null for an unknown context as well, so this one test also covers the context
    // pointer used below.
    if (!target.surface)
        return RECT{};
    rect = intersect(rect, target.clip);
    if (empty(rect))
        return RECT{};
    target.surface->fill(rect, color);
    mark_dirty(*target.context, rect);
    return rect;
}
// Works out the surface and clip afresh and leaves the cached target alone, for callers that
// already hold the context.
RECT fill_clipped(DeviceContext& context, RECT rect, COLORREF color) {
    Surface* surface = target_surface(context);
    if (!surface)
        return RECT{};
    return fill_clipped(DrawTarget{&context, surface, clip_rect(context, *surface)}, rect, color);
}

// Compares by handle value against all three slots, since the handle does not tell which kind of
// object it names.
bool selected_anywhere(HGDIOBJ object) {
    CoreState& s = state();
    for (WORD handle : s.device_contexts.handles()) {
        const DeviceContext* context = s.device_contexts.find(handle);
        if (context->brush.value() == object.value() || context->pen.value() == object.value() ||
            context->bitmap.value() == object.value()) {
            return true;
        }
    }
    return false;
}

HGDIOBJ add_object(std::unique_ptr<GdiObject> object) {
    return HGDIOBJ(state().gdi_objects.add(std::move(object)));
}

// Both window and memory contexts start here with the white brush and the black pen, so a drawing
// call finds a valid selection before the program has chosen one.
HDC add_dc(std::unique_ptr<DeviceContext> context) {
    CoreState& s = state();
    context->brush = HBRUSH(s.stock_objects[WHITE_BRUSH]);
    context->pen = HPEN(s.stock_objects[BLACK_PEN]);
    // A failed lookup is cached as well; without a new epoch, a handle tried before its context
    // existed would go on finding nothing.
    drawing_targets_changed(s);
    return HDC(s.device_contexts.add(std::move(context)));
}

}  // namespace

// An unknown brush counts as hollow, so callers that ask for the flag paint nothing with it;
// callers that pass null for the flag get white instead.
COLORREF brush_color(HBRUSH brush, bool* hollow) {
    const GdiObject* object = find_object(brush);
    if (hollow)
        *hollow = !object || object->hollow;
    return object ? object->color : RGB(255, 255, 255);
}

void flush_device_context(HDC dc) {
    DeviceContext* context = find_dc(dc);
    if (!context || !context->dirty)
        return;
    // The rectangle keeps its old value; mark_dirty replaces it at the next drawing because the
    // flag is clear.
    context->dirty = false;
    // The shortcut would leave out of the next report the pixels inside the one just made.
    if (pixel_shortcut.dc == dc.value())
        pixel_shortcut = PixelShortcut{};
    // The window may have been destroyed while its context was still open; its dirty area is then
    // dropped.
    if (find_window(context->window))
        state().backend.surface_changed(context->window, context->dirty_rect);
}

void flush_all_device_contexts() {
    for (WORD handle : state().device_contexts.handles())
        flush_device_context(HDC(handle));
}

}  // namespace platform

using namespace platform;

// Makes a new context at each call, even for the same window, so colours and selections do not
// carry over from an earlier one. It stays in the table until ReleaseDC or DeleteDC removes it.
HDC GetDC(HWND window) {
    if (!find_window(window))
        return HDC();
    auto context = std::make_unique<DeviceContext>();
    context->window = window;
    context->font = font_of(window);
    return add_dc(std::move(context));
}

// The window argument is not looked at; the context knows its own window. Memory contexts are
// refused with 0 and belong to DeleteDC.
int ReleaseDC(HWND, HDC dc) {
    if (!find_dc(dc) || find_dc(dc)->memory)
        return 0;
    // The dirty rectangle lives in the context, so it must be reported before the context is
    // removed.
    flush_device_context(dc);
    state().device_contexts.remove(dc.value());
    // The cached target may still point at the context just removed.
    drawing_targets_changed(state());
    return 1;
}

// The context argument plays no part. The shared default bitmap is selected at first, so the new
// context has a surface, and SelectObject has a previous bitmap to return.
HDC CreateCompatibleDC(HDC) {
    auto context = std::make_unique<DeviceContext>();
    context->memory = true;
    context->bitmap = state().default_bitmap;
    return add_dc(std::move(context));
}

// Accepts window contexts too, which is why it flushes; for a memory context the flush finds
// nothing dirty.
BOOL DeleteDC(HDC dc) {
    DeviceContext* context = find_dc(dc);
    if (!context)
        return FALSE;
    flush_device_context(dc);
    state().device_contexts.remove(dc.value());
    drawing_targets_changed(state());
    return TRUE;
}

HGDIOBJ GetStockObject(int object) {
    // The number is used directly as an index, so stock_objects needs an entry for each value from
    // 0 to NULL_PEN.
    if (object < 0 || object > NULL_PEN)
        return HGDIOBJ();
    return state().stock_objects[object];
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto object = std::make_unique<GdiObject>();
    object->kind = GdiObjectType::brush;
    // The high byte is dropped so that stored colours match the form pixels are written in:
    // 0x020000FF becomes 0x000000FF.
    object->color = color & 0x00FFFFFF;
    return HBRUSH(add_object(std::move(object)));
}

// The width is ignored, and PS_NULL is the one style told apart; with any other, Rectangle draws
// solid lines one pixel thick.
HPEN CreatePen(int style, int, COLORREF color) {
    auto object = std::make_unique<GdiObject>();
    object->kind = GdiObjectType::pen;
    object->color = color & 0x00FFFFFF;
    object->hollow = style == PS_NULL;
    return HPEN(add_object(std::move(object)));
}

// Fails for stock objects and for an object still selected in some context, so the program has to
// select the previous object back before it deletes its own.
BOOL DeleteObject(HGDIOBJ object) {
    GdiObject* found = find_object(object);
    if (!found || found->stock || selected_anywhere(object))
        return FALSE;
    state().gdi_objects.remove(object.value());
    drawing_targets_changed(state());
    return TRUE;
}

// The kind of the object picks the slot, and the handle it replaces is returned so that the caller
// can restore it. An empty handle means failure, with the context left unchanged.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    DeviceContext* context = find_dc(dc);
    GdiObject* found = find_object(object);
    if (!context || !found)
        return HGDIOBJ();
    HGDIOBJ previous;
    switch (found->kind) {
        case GdiObjectType::brush:
            previous = context->brush;
            context->brush = HBRUSH(object);
            break;
        case GdiObjectType::pen:
            previous = context->pen;
            context->pen = HPEN(object);
            break;
        case GdiObjectType::bitmap:
            // A window's context draws on the window's own surface, so it has no bitmap to
            // exchange.
            if (!context->memory)
                return HGDIOBJ();
            previous = context->bitmap;
            context->bitmap = HBITMAP(object);
            // A new bitmap means other pixels and another clip. Brushes and pens need no such
            // call, because Rectangle reads them from the context each time.
            drawing_targets_changed(state());
            break;
    }
    return previous;
}

// The typed overloads only convert: the slot is still chosen by the kind stored in the object, not
// by the handle's type.
HBRUSH SelectObject(HDC dc, HBRUSH brush) {
    return HBRUSH(SelectObject(dc, HGDIOBJ(brush)));
}
HPEN SelectObject(HDC dc, HPEN pen) {
    return HPEN(SelectObject(dc, HGDIOBJ(pen)));
}
HBITMAP SelectObject(HDC dc, HBITMAP bitmap) {
    return HBITMAP(SelectObject(dc, HGDIOBJ(bitmap)));
}

namespace platform {

namespace {

// After pixels were set the long way: the shortcut now holds the context's pixels and the part
// of its clip that needs no bookkeeping.
void refill_pixel_shortcut(HDC dc, const DrawTarget& target) {
    const DeviceContext& context = *target.context;
    // A window's context offers just the part already inside its dirty rectangle, where one more
    // pixel cannot widen it. With dirty {0,0,16,16} and clip {0,0,8,100} that is {0,0,8,16}. A
    // memory context offers its whole clip.
    const RECT free = context.memory ? target.clip : intersect(context.dirty_rect, target.clip);
    Surface& surface = *target.surface;
    pixel_shortcut = PixelShortcut{dc.value(),
                                   surface.data(),
                                   surface.width(),
                                   free.left,
                                   free.top,
                                   static_cast<std::uint64_t>(free.right - free.left),
                                   static_cast<std::uint64_t>(free.bottom - free.top)};
}

}  // namespace

COLORREF set_pixel_resolving(HDC dc, int x, int y, COLORREF color) {
    const DrawTarget& target = resolve(dc);
    const RECT& clip = target.clip;
    // The right and bottom edges are outside. This test is what keeps the unchecked write below
    // within the array.
    if (!target.surface || x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom)
        return CLR_INVALID;
    color &= 0x00FFFFFF;
    Surface& surface = *target.surface;
    // Rows lie one after another without gaps: x 3, y 2 on a surface 10 wide is element 23.
    surface.data()[static_cast<std::size_t>(y) * static_cast<std::size_t>(surface.width()) +
                   static_cast<std::size_t>(x)] = color;
    // Comes before the refill, which reads the dirty rectangle this call may widen.
    mark_dirty(*target.context, RECT{x, y, x + 1, y + 1});
    refill_pixel_shortcut(dc, target);
    return color;
}

void set_pixel_block_resolving(HDC dc, int x, int y, std::uint64_t which, std::uint64_t ones,
                               COLORREF one_color, COLORREF zero_color) {
    const DrawTarget& target = resolve(dc);
    if (!target.surface)
        return;
    const RECT& clip = target.clip;
    Surface& surface = *target.surface;
    // Collects the bounds of the pixels written, so that the context is marked once for the block
    // and not once per pixel.
    RECT drawn{};
    // Clearing the lowest set bit each time makes one pass per chosen pixel: binary 1010 gives bit
    // 1, then bit 3.
    for (; which != 0; which &= which - 1) {
        // The block is 8 by 8, with the column in the low three bits: bit 10 is column 2, row 1.
        const int bit = std::countr_zero(which);
        // 64-bit, so that a block near the end of the int range is clipped, not wrapped.
        const std::int64_t px = std::int64_t{x} + (bit & 7);
        const std::int64_t py = std::int64_t{y} + (bit >> 3);
        if (px < clip.left || px >= clip.right || py < clip.top || py >= clip.bottom)
            continue;
        const COLORREF color = ((ones >> bit) & 1 ? one_color : zero_color) & 0x00FFFFFF;
        surface.data()[static_cast<std::size_t>(py) * static_cast<std::size_t>(surface.width()) +
                       static_cast<std::size_t>(px)] = color;
        const RECT pixel{static_cast<int>(px), static_cast<int>(py), static_cast<int>(px) + 1,
                         static_cast<int>(py) + 1};
        // The first pixel replaces the empty starting rectangle, so the origin does not get into
        // the bounds.
        drawn = empty(drawn) ? pixel : bounding(drawn, pixel);
    }
    mark_dirty(*target.context, drawn);
    refill_pixel_shortcut(dc, target);
}

}  // namespace platform

// Reads the surface directly: the context's clip does not apply, and coordinates off the surface
// are left to Surface::pixel.
COLORREF GetPixel(HDC dc, int x, int y) {
    DeviceContext* context = find_dc(dc);
    if (!context)
        return CLR_INVALID;
    Surface* surface = target_surface(*context);
    return surface ? surface->pixel(x, y) : CLR_INVALID;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    // The shared target stays valid through the fills below, as none of them resolves another
    // context.
    const DrawTarget& target = resolve(dc);
    DeviceContext* context = target.context;
    // Only a missing context fails; with a context but no surface the fills do nothing and the
    // call still returns TRUE.
    if (!context)
        return FALSE;
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    bool hollow_brush = false;
    const COLORREF fill = brush_color(context->brush, &hollow_brush);
    const GdiObject* pen = find_object(context->pen);
    const bool has_pen = pen && !pen->hollow;
    // Without an outline the fill stops one pixel short at the right and bottom: 0,0,10,10 paints
    // columns and rows 0 to 8.
    if (!has_pen) {
        if (!hollow_brush)
            fill_clipped(target, RECT{left, top, right - 1, bottom - 1}, fill);
        return TRUE;
    }
    if (right - left < 1 || bottom - top < 1)
        return TRUE;
    // The interior leaves a one-pixel frame for the outline: for 0,0,10,10 it covers 1 to 8, and
    // the lines take 0 and 9.
    if (!hollow_brush)
        fill_clipped(target, RECT{left + 1, top + 1, right - 1, bottom - 1}, fill);
    const COLORREF line = pen->color;
    // The four edges overlap at the corners, which is harmless in a single colour; a 1 by 1
    // rectangle is the same pixel four times.
    fill_clipped(target, RECT{left, top, right, top + 1}, line);
    fill_clipped(target, RECT{left, bottom - 1, right, bottom}, line);
    fill_clipped(target, RECT{left, top, left + 1, bottom}, line);
    fill_clipped(target, RECT{right - 1, top, right, bottom}, line);
    return TRUE;
}

// The right and bottom edges are not painted. A hollow or unknown brush paints nothing but still
// returns 1.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    DeviceContext* context = find_dc(dc);
    if (!context || !rect)
        return 0;
    bool hollow = false;
    const COLORREF color = brush_color(brush, &hollow);
    if (!hollow)
        fill_clipped(*context, *rect, color);
    return 1;
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    auto object = std::make_unique<GdiObject>();
    object->kind = GdiObjectType::bitmap;
    // Sizes are brought into range instead of refused: a width of -5 gives 0, and 20000 gives
    // 16384.
    object->bitmap =
        Surface(std::clamp(width, 0, 16384), std::clamp(height, 0, 16384), RGB(0, 0, 0));
    return HBITMAP(add_object(std::move(object)));
}

HBITMAP LoadBitmap(HINSTANCE, ResourceName name) {
    if (!name.is_number())
        return HBITMAP();
    for (const BitmapTemplate& bitmap : state().resources.bitmaps) {
        if (bitmap.id != name.number_value())
            continue;
        // Ensures that the copy below cannot read past the template's pixels. The first template
        // with the id decides, so a bad one ends the search.
        if (bitmap.width <= 0 || bitmap.height <= 0 ||
            bitmap.pixels.size() <
                static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height)) {
            return HBITMAP();
        }
        auto object = std::make_unique<GdiObject>();
        object->kind = GdiObjectType::bitmap;
        object->bitmap = Surface(bitmap.width, bitmap.height, 0);
        for (int y = 0; y < bitmap.height; ++y) {
            for (int x = 0; x < bitmap.width; ++x) {
                object->bitmap.set_pixel(
                    x, y, bitmap.pixels[static_cast<std::size_t>(y * bitmap.width + x)]);
            }
        }
        return HBITMAP(add_object(std::move(object)));
    }
    return HBITMAP();
}

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int source_x,
            int source_y, DWORD operation) {
    DeviceContext* target = find_dc(destination);
    DeviceContext* origin = find_dc(source);
    if (!target || !origin || operation != SRCCOPY)
        return FALSE;
    Surface* to = target_surface(*target);
    Surface* from = target_surface(*origin);
    if (!to || !from)
        return FALSE;
    // Clip the source rectangle to the source surface, moving the destination with it.
    RECT area{x, y, x + width, y + height};
    // The source surface's bounds moved into destination coordinates. With x 50, source_x 10 and a
    // source 32 wide they run from 40 to 72, so a copy 40 wide is cut from 50..90 to 50..72.
    const RECT source_bounds{x - source_x, y - source_y, x - source_x + from->width(),
                             y - source_y + from->height()};
    area = intersect(intersect(area, source_bounds), clip_rect(*target, *to));
    if (empty(area))
        return TRUE;
    // Within one surface the areas may overlap, and a direct copy would read pixels it had already
    // overwritten. Two contexts can share a bitmap, so surfaces are compared, not handles.
    const Surface copy = (to == from) ? *from : Surface();
    const Surface& read = (to == from) ? copy : *from;
    for (int row = area.top; row < area.bottom; ++row) {
        for (int column = area.left; column < area.right; ++column) {
            to->set_pixel(column, row, read.pixel(column - x + source_x, row - y + source_y));
        }
    }
    mark_dirty(*target, area);
    return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
    DeviceContext* context = find_dc(dc);
    if (!context || !text)
        return FALSE;
    if (count < 0)
        count = 0;
    // The text needs no terminating zero, but count characters must be readable.
    const std::string_view shown(text, static_cast<std::size_t>(count));
    CoreState& s = state();
    Surface* surface = target_surface(*context);
    if (!surface)
        return FALSE;
    const SIZE extent = s.backend.text_extent(context->font, shown);
    const RECT box{x, y, x + extent.cx, y + extent.cy};
    // In transparent mode the pixels behind the letters stay as they are.
    if (context->background_mode == OPAQUE)
        fill_clipped(*context, box, context->background_color);
    const RECT clip = clip_rect(*context, *surface);
    s.backend.draw_text(context->window, *surface, x, y, shown, context->font, context->text_color,
                        clip);
    // Needed even after the background fill, because in transparent mode nothing else has marked
    // the box.
    mark_dirty(*context, intersect(box, clip));
    return TRUE;
}

// Unlike TextOut, a negative count is a failure. Width goes in the low word and height in the high
// word: 40 by 16 gives 0x00100028.
DWORD GetTextExtent(HDC dc, LPCSTR text, int count) {
    DeviceContext* context = find_dc(dc);
    if (!context || !text || count < 0)
        return 0;
    const SIZE extent = state().backend.text_extent(
        context->font, std::string_view(text, static_cast<std::size_t>(count)));
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(extent.cx), static_cast<WORD>(extent.cy)));
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
    DeviceContext* context = find_dc(dc);
    if (!context)
        return CLR_INVALID;
    // Returns the old colour. The mask keeps a colour set here from ever equalling CLR_INVALID,
    // the failure result.
    return std::exchange(context->text_color, color & 0x00FFFFFF);
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
    DeviceContext* context = find_dc(dc);
    if (!context)
        return CLR_INVALID;
    return std::exchange(context->background_color, color & 0x00FFFFFF);
}

int SetBkMode(HDC dc, int mode) {
    DeviceContext* context = find_dc(dc);
    if (!context)
        return 0;
    // Any mode other than TRANSPARENT is stored as OPAQUE, so TextOut meets no third value.
    return std::exchange(context->background_mode, mode == TRANSPARENT ? TRANSPARENT : OPAQUE);
}
