/*
 * Defines the plain value types for points, sizes, rectangles, 2D transforms and colours. They
 * hold their numbers directly and own nothing, so they can be copied and passed around freely.
 * Rect combines a Vec2 corner with a Size, and AffineTransform maps points directly and rectangles
 * through their corners. The named constants are declared inside the types and defined in the
 * matching source file.
 */
#pragma once

#include <cmath>

namespace engine {

// A point or vector in design points (origin bottom-left, y up).
struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float xIn, float yIn) : x(xIn), y(yIn) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor must be non-zero for a finite result.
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
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares floats exactly, so values reached by different arithmetic may not match;
    // fuzzyEquals takes a tolerance for those cases.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Skips the square root, which is enough for comparing lengths: (3, 4) gives 25 here and 5
    // from length().
    constexpr float lengthSquared() const { return x * x + y * y; }
    float length() const { return std::sqrt(lengthSquared()); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    // Compare the result with a squared limit: for a radius of 10, test against 100.
    float distanceSquared(const Vec2& o) const { return (*this - o).lengthSquared(); }
    Vec2 getNormalized() const;
    // Tests each axis on its own, so the accepted area is a square: with tolerance 1 an offset of
    // (1, 1) passes although its length is about 1.41.
    bool fuzzyEquals(const Vec2& o, float tolerance) const {
        return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
    }

    // The type is still incomplete here, so its own constants can only be declared and need a
    // definition outside the class.
    static const Vec2 ZERO;
    // Anchors run from 0 to 1 on each axis with y up, so the top left is (0, 1).
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
};

// Lets the scalar stand on the left as well, with the same result as the member operator.
inline constexpr Vec2 operator*(float s, const Vec2& v) {
    return v * s;
}

// A position with depth, for callers that think in 3D; the scene graph itself is flat.
struct Vec3 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;

    constexpr Vec3() = default;
    constexpr Vec3(float xIn, float yIn, float zIn) : x(xIn), y(yIn), z(zIn) {}
    constexpr bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const Vec3& o) const { return !(*this == o); }
};

// Negative values are not excluded, and subtraction can produce them: {2, 2} - {3, 1} is {-1, 1}.
struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    // Being explicit, this keeps a point from turning into a size unnoticed.
    explicit constexpr Size(const Vec2& v) : width(v.x), height(v.y) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    constexpr bool operator==(const Size& o) const {
        return width == o.width && height == o.height;
    }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    constexpr bool equals(const Size& o) const { return *this == o; }

    static const Size ZERO;
};

// Stores the lower-left corner and the size; the far edges are computed on demand, so changing the
// origin moves the whole rectangle. A negative size is not normalised: width -2 at x = 5 gives a
// maximum of 3, below the minimum of 5.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2.f; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2.f; }

    // Edges included, as the engine's hit tests expect.
    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // True unless one rectangle lies wholly past the other on some axis. The comparisons are
    // strict, so a shared edge counts as meeting, in line with containsPoint: x ranges 0 to 2 and
    // 2 to 5 intersect.
    constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // The overlap of two rectangles; an empty rectangle at the origin when they do not meet.
    Rect intersection(const Rect& r) const;
    // The smallest rectangle around both, including any gap between them: x ranges 0 to 2 and 5 to
    // 6 give 0 to 6.
    Rect unionWithRect(const Rect& r) const;
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
    constexpr bool equals(const Rect& o) const { return *this == o; }

    static const Rect ZERO;
};

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults form the identity. With no constructor declared, brace lists fill the members
    // in the order a, b, c, d, tx, ty, so reordering these fields would silently change the
    // meaning of those lists.
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f;
    float tx = 0.f, ty = 0.f;

    // With a = d = 2, b = c = 0, tx = 5 and ty = 0, the point (3, 4) becomes (11, 8).
    constexpr Vec2 apply(const Vec2& p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // Applies only the linear part (for directions and sizes).
    constexpr Vec2 applyToVector(const Vec2& v) const {
        return {a * v.x + c * v.y, b * v.x + d * v.y};
    }
    // The axis-aligned box around the transformed rectangle.
    Rect apply(const Rect& r) const;
    // this applied after `first`: result(p) == this->apply(first.apply(p)).
    AffineTransform after(const AffineTransform& first) const;
    // Gives the identity when the determinant is exactly zero, so the result alone does not tell a
    // caller that no inverse exists.
    AffineTransform inverse() const;
    bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }

    static AffineTransform translation(float x, float y) { return {1.f, 0.f, 0.f, 1.f, x, y}; }
    static const AffineTransform IDENTITY;
};

// Eight bits per channel, 0 to 255, without alpha; a default-constructed colour is white.
struct Color3B {
    unsigned char r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(unsigned char rIn, unsigned char gIn, unsigned char bIn)
        : r(rIn), g(gIn), b(bIn) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    static const Color3B WHITE;
    static const Color3B BLACK;
    static const Color3B GRAY;
    static const Color3B RED;
    static const Color3B GREEN;
    static const Color3B BLUE;
};

struct Color4B {
    unsigned char r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(unsigned char rIn, unsigned char gIn, unsigned char bIn, unsigned char aIn)
        : r(rIn), g(gIn), b(bIn), a(aIn) {}
    // Extends a three-channel colour with the given alpha, leaving the channels unchanged.
    constexpr Color4B(const Color3B& c, unsigned char aIn) : r(c.r), g(c.g), b(c.b), a(aIn) {}
    constexpr bool operator==(const Color4B& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }

    static const Color4B WHITE;
    static const Color4B BLACK;
};

// Channels are floats with 1 as full intensity; nothing clamps them to that range.
struct Color4F {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    constexpr Color4F() = default;
    constexpr Color4F(float rIn, float gIn, float bIn, float aIn)
        : r(rIn), g(gIn), b(bIn), a(aIn) {}
    // Dividing by 255 maps the byte range onto 0 to 1, so 0 stays 0, 51 becomes 0.2 and 255
    // becomes 1.
    explicit constexpr Color4F(const Color4B& c)
        : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    constexpr bool operator==(const Color4F& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
};

}  // namespace engine
