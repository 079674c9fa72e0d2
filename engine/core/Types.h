/*
 * Plain value types for positions, sizes, rectangles, colours and 2D transforms, copied freely and
 * sharing no state. Rect is built from Vec2 and Size2, and Affine maps both points and rectangles.
 * The longer Rect and Affine methods are defined at the end as inline, which lets several source
 * files include this header without duplicate definitions. The equality operators compare exactly,
 * so results of float arithmetic are better compared with a tolerance.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace loom {

// Points are in design-resolution units with y up, origin at the bottom left.
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor should not be 0: with IEEE floats that gives infinities or NaN instead of an
    // error.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Each axis is checked apart, so the accepted area is a square: with tolerance 1, (0,0) and
    // (1,1) match although they are about 1.41 apart. A NaN coordinate matches nothing.
    bool fuzzyEquals(const Vec2& o, float tolerance = 1e-4f) const {
        return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
    }
};

struct Size2 {
    float width = 0;
    float height = 0;

    constexpr Size2() = default;
    constexpr Size2(float w, float h) : width(w), height(h) {}
    constexpr Size2 operator*(float s) const { return {width * s, height * s}; }
    constexpr Size2 operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size2& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size2& o) const { return !(*this == o); }
};

// The origin is the lowest corner as long as the size is not negative, and the methods count on
// that: with a negative width getMaxX falls below getMinX and containsPoint accepts no point.
struct Rect {
    Vec2 origin;
    Size2 size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size2 s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }

    // Edges count as inside, so a touch on a button's border hits it.
    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool intersectsRect(const Rect& r) const {
        // Looks for a gap on either axis and negates it. Touching edges leave no gap, so spans
        // 0..10 and 10..20 count as intersecting.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    Rect unionWithRect(const Rect& r) const;
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
};

struct Rgb8 {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Rgb8() = default;
    constexpr Rgb8(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}
    constexpr bool operator==(const Rgb8& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Rgb8& o) const { return !(*this == o); }

    static constexpr Rgb8 white() { return {255, 255, 255}; }
    static constexpr Rgb8 black() { return {0, 0, 0}; }
};

// Converting from Rgb8 needs an explicit alpha, and rgb() drops it again, so a round trip keeps
// only the three colour channels.
struct Rgba8 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Rgba8() = default;
    constexpr Rgba8(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) : r(red), g(green), b(blue), a(alpha) {}
    constexpr Rgba8(Rgb8 c, uint8_t alpha) : r(c.r), g(c.g), b(c.b), a(alpha) {}
    constexpr Rgb8 rgb() const { return {r, g, b}; }
    constexpr bool operator==(const Rgba8& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Rgba8& o) const { return !(*this == o); }
};

// Channels are stored as given, without clamping or a range check.
struct RgbaF {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr RgbaF() = default;
    constexpr RgbaF(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
    constexpr bool operator==(const RgbaF& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const RgbaF& o) const { return !(*this == o); }
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    // These defaults are the identity, which is why identity() can return an empty initializer and
    // translation() sets only the offsets.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Affine identity() { return {}; }
    static Affine translation(float x, float y) {
        Affine t;
        t.tx = x;
        t.ty = y;
        return t;
    }

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Rect apply(const Rect& r) const;
    // this applied after `inner`: (this * inner)(p) = this(inner(p)).
    Affine operator*(const Affine& inner) const;
    Affine inverted() const;
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
};

inline Rect Rect::unionWithRect(const Rect& r) const {
    // An empty rectangle still counts as a point: joining (0,0,0,0) with (5,5,1,1) gives
    // (0,0,6,6), not the second rectangle.
    float minX = std::fmin(getMinX(), r.getMinX()), minY = std::fmin(getMinY(), r.getMinY());
    float maxX = std::fmax(getMaxX(), r.getMaxX()), maxY = std::fmax(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

// Maps all four corners and returns the upright box around them, because after a rotation any
// corner may be the outermost. The box can be larger than the shape: a 10 by 10 square turned by
// 45 degrees gives one about 14.1 wide.
inline Rect Affine::apply(const Rect& r) const {
    Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                 apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::fmin(minX, q.x);
        maxX = std::fmax(maxX, q.x);
        minY = std::fmin(minY, q.y);
        maxY = std::fmax(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Order matters: translation(10,0) * scale 2 takes (1,0) to (12,0), while scale 2 *
// translation(10,0) takes it to (22,0).
inline Affine Affine::operator*(const Affine& n) const {
    Affine r;
    r.a = a * n.a + c * n.b;
    r.b = b * n.a + d * n.b;
    r.c = a * n.c + c * n.d;
    r.d = b * n.c + d * n.d;
    // The inner offset passes through this transform's linear part before this transform's own
    // offset is added.
    r.tx = a * n.tx + c * n.ty + tx;
    r.ty = b * n.tx + d * n.ty + ty;
    return r;
}

inline Affine Affine::inverted() const {
    float det = a * d - b * c;
    // A transform that flattens the plane, such as a scale of 0 on one axis, has no inverse. The
    // caller then gets the identity and cannot tell it from a real result.
    if (det == 0) return identity();
    float inv = 1.0f / det;
    Affine r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // The new offset is the old one negated and taken through the inverted linear part. With a=2,
    // d=4, tx=6 and the rest 0, det is 8, a becomes 0.5 and tx becomes -24/8 = -3, which undoes x'
    // = 2x + 6.
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

}  // namespace loom
