// Geometry and colour types of the design space: points, sizes, boxes, affine transforms.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// Provides plain value types for points, sizes, boxes and colours, and the affine transform that
// maps points and boxes between spaces. Transforms combine from the right: outer * inner acts as
// if inner ran first, so a chain of parents is built by multiplying each parent on the left. Box
// sizes are taken as given, and a negative width or height is not normalised.
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares exactly, so values that differ only by rounding are unequal.
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
    // Both sides must be 0; a size of 0 by 5 does not count.
    constexpr bool isZero() const { return width == 0 && height == 0; }
};

// An axis-aligned box. Containment and intersection are closed (edges included), so a
// zero-size box at a point still meets any box that contains that point.
struct Rect {
    // The corner with the smallest x and y, as long as the size is not negative.
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float minX() const { return origin.x; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width * 0.5f; }
    constexpr float midY() const { return origin.y + size.height * 0.5f; }
    constexpr Vec2 center() const { return {midX(), midY()}; }

    constexpr bool containsPoint(Vec2 p) const {
        // With a negative width or height the maximum lies below the minimum, and no point is
        // inside.
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    constexpr bool intersectsRect(const Rect& o) const {
        // Boxes miss each other only if one ends before the other begins on some axis. Spans 0 to
        // 10 and 10 to 20 meet, since 10 < 10 is false.
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
    // White by default, which changes nothing when used as a multiplying tint.
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
    static constexpr Color3B gray() { return {166, 166, 166}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

// 2-D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    // The defaults are the identity. (a, b) is where the x unit vector goes, (c, d) where the y
    // unit vector goes.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Affine identity() { return {}; }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // The transform that applies `inner` first, then this one.
    constexpr Affine operator*(const Affine& inner) const {
        // Only the offset column also gets tx and ty. Scaling by 2 first and then moving by 5
        // takes x = 3 to 11; the other order gives 16.
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }

    Affine inverse() const {
        const float det = a * d - b * c;
        // A transform that flattens the plane, such as a scale of 0, cannot be undone; the result
        // then sends points to (0, 0) instead of dividing by zero.
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        const float inv = 1.0f / det;
        // For a scale of 2 and tx = 10, det is 4, the new scale 0.5 and the new tx -5, so 16 goes
        // back to 3.
        return {
            d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }

    // The axis-aligned box around the transformed rectangle.
    Rect applyToRect(const Rect& r) const {
        // After a rotation any corner can be the outermost, so all four are mapped. A 10 by 10 box
        // turned by 45 degrees gives one about 14.1 wide.
        const Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                           apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
        float lx = p[0].x, hx = p[0].x, ly = p[0].y, hy = p[0].y;
        for (const Vec2& q : p) {
            lx = std::min(lx, q.x);
            hx = std::max(hx, q.x);
            ly = std::min(ly, q.y);
            hy = std::max(hy, q.y);
        }
        return {lx, ly, hx - lx, hy - ly};
    }
};

constexpr float kPi = 3.14159265358979323846f;
inline float degreesToRadians(float deg) {
    return deg * kPi / 180.0f;
}

}  // namespace engine
