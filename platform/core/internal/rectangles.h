#pragma once
// Rectangle arithmetic of the core. A rectangle holds the points with left <= x < right and
// top <= y < bottom, so one whose right is not past its left (or bottom past its top) is empty.

#include <algorithm>

#include "platform/win_types.h"

namespace platform {

inline RECT offset(RECT rect, int dx, int dy) {
    return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

inline bool empty(const RECT& rect) {
    return rect.left >= rect.right || rect.top >= rect.bottom;
}

// Empty when they do not overlap.
inline RECT intersect(const RECT& a, const RECT& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// The smallest rectangle that holds both (of two non-empty rectangles).
inline RECT bounding(const RECT& a, const RECT& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

inline bool contains(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

}  // namespace platform
