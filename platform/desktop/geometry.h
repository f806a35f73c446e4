/*
 * Rectangles are half-open: right() and bottom() are exclusive, so neighbours that share an edge
 * have no pixel in common. The queries, contains() and the combining methods all build on those
 * two, and a width or height of zero or less counts as empty.
 */
#pragma once

// Integer geometry in pixels, shared by every layer above the system.

#include <algorithm>

namespace desktop {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
    Point operator+(Point o) const { return { x + o.x, y + o.y }; }
    Point operator-(Point o) const { return { x - o.x, y - o.y }; }
};

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Rect&) const = default;
    int left() const { return x; }
    int top() const { return y; }
    int right() const { return x + width; }   // one past the last column
    int bottom() const { return y + height; } // one past the last row
    Point origin() const { return { x, y }; }
    Size size() const { return { width, height }; }
    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < right() && p.y < bottom(); }
    Rect translated(Point d) const { return { x + d.x, y + d.y, width, height }; }
    Rect intersected(const Rect& o) const
    {
        int l = std::max(x, o.x), t = std::max(y, o.y);
        int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        // Rectangles that merely touch count as apart and give the all-zero Rect. Columns 0 to 9
        // with 4 to 15: l = 4, r = 10, width 6.
        return r > l && b > t ? Rect { l, t, r - l, b - t } : Rect {};
    }
    Rect united(const Rect& o) const
    {
        // Without this an empty Rect at 0, 0 would stretch the union back to the origin.
        if (empty())
            return o;
        if (o.empty())
            return *this;
        int l = std::min(x, o.x), t = std::min(y, o.y);
        return { l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t };
    }
};

} // namespace desktop
