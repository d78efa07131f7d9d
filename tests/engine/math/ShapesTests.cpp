/*
 * Checks the geometric shapes and colours with small numbers that can be verified by hand. The
 * bounds tests share one constant box and copy it before changing it. Much of the effort goes into
 * borders: whether a face or edge counts as inside, what a ray does when it is parallel or starts
 * within the box, and whether colour values outside 0 to 1 are kept or clamped.
 */
#include <gtest/gtest.h>

#include "tests/engine/math/MathTestPrinters.h"

namespace {

using Engine::Bounds;
using Engine::Color;
using Engine::Color32;
using Engine::Plane;
using Engine::Ray;
using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;
using MathTest::Near;

// A box from (-1, -2, -3) to (1, 2, 3).
const Bounds kBox{Vector3::zero, {2.0f, 4.0f, 6.0f}};

TEST(Bounds, ClosestPointClampsOntoTheSurface) {
    struct Case {
        Vector3 point, expected;
        float sqrDistance;
    };
    const Case cases[] = {
        {{0.5f, -1.0f, 2.0f}, {0.5f, -1.0f, 2.0f}, 0.0f},  // inside: itself
        {{1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.0f},    // on a face
        {{4.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, 9.0f},    // beside a face: exactly on its plane
        {{0.0f, -5.0f, 0.0f}, {0.0f, -2.0f, 0.0f}, 9.0f},
        {{3.0f, 4.0f, 0.0f}, {1.0f, 2.0f, 0.0f}, 8.0f},        // beside an edge
        {{-2.0f, -3.0f, -4.0f}, {-1.0f, -2.0f, -3.0f}, 3.0f},  // beside a corner
    };
    for (const Case& c : cases) {
        // The tolerance is 0 because clamping should return the coordinate of the face itself,
        // without rounding.
        EXPECT_TRUE(Near(c.expected, kBox.ClosestPoint(c.point), 0.0f))
            << testing::PrintToString(c.point);
        // Only axes outside the box add to the sum: (3, 4, 0) is 2 past both faces, giving 4 + 4 =
        // 8, and the corner row gives 1 + 1 + 1 = 3.
        EXPECT_FLOAT_EQ(kBox.SqrDistance(c.point), c.sqrDistance);
    }
}

TEST(Bounds, IntersectRayReportsTheEntryDistance) {
    struct Case {
        Vector3 origin, direction;
        bool hit;
        float distance;
    };
    // The distance is in world units whatever the length of the direction: from z = -13 to the
    // face at -3 is 10. The edge row covers 4 units in x and y, so 4 * sqrt(2) = 5.6568542. The
    // row that passes over leaves the y range after 2 units, before it enters the x range after 4.
    const Case cases[] = {
        {{-5.0f, 0.0f, 0.0f}, Vector3::right, true, 4.0f},
        {{0.0f, 0.0f, -13.0f}, {0.0f, 0.0f, 2.0f}, true, 10.0f},       // direction gets normalised
        {{-5.0f, 0.0f, 0.0f}, Vector3::left, false, 0.0f},             // pointing away
        {{-5.0f, 3.0f, 0.0f}, Vector3::right, false, 0.0f},            // parallel, above the box
        {{-5.0f, 2.0f, 0.0f}, Vector3::right, true, 4.0f},             // grazing the top face
        {{-5.0f, -6.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, true, 5.6568542f},  // through the edge
        {{-5.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, false, 0.0f},        // passes over the edge
        {{0.0f, 0.0f, 0.0f}, Vector3::right, true, -1.0f},             // inside: entry is behind
    };
    for (const Case& c : cases) {
        float distance = 123.0f;
        const bool hit = kBox.IntersectRay(Ray(c.origin, c.direction), &distance);
        EXPECT_EQ(hit, c.hit) << testing::PrintToString(c.origin);
        // The distance is checked on a hit only; after a miss the caller should not rely on it.
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-4f) << testing::PrintToString(c.origin);
        }
    }
    // The distance argument can be left out when only the hit matters.
    EXPECT_TRUE(kBox.IntersectRay(Ray({-5.0f, 0.0f, 0.0f}, Vector3::right)));
}

TEST(Bounds, ContainmentGrowthAndOverlap) {
    EXPECT_TRUE(kBox.Contains({1.0f, 2.0f, 3.0f}));  // faces are inside
    EXPECT_FALSE(kBox.Contains({1.0001f, 0.0f, 0.0f}));
    // This box spans x from 1 to 3 and shares the face at x = 1. The next one starts at 1.1 and
    // leaves a gap.
    EXPECT_TRUE(kBox.Intersects(Bounds({2.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f})));  // touching
    EXPECT_FALSE(kBox.Intersects(Bounds({2.1f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f})));

    Bounds b = kBox;
    b.Encapsulate(Vector3(4.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Near({-1.0f, -2.0f, -3.0f}, b.min()));
    EXPECT_TRUE(Near({4.0f, 2.0f, 3.0f}, b.max()));
    // Only the maximum x moved, from 1 to 4, so the centre shifts to (-1 + 4) / 2 = 1.5.
    EXPECT_TRUE(Near({1.5f, 0.0f, 0.0f}, b.center()));
    b.Encapsulate(Bounds({0.0f, 10.0f, 0.0f}, Vector3::one));
    // The added box has size 1 and so reaches half a unit above its centre at y = 10.
    EXPECT_FLOAT_EQ(b.max().y, 10.5f);

    Bounds e = kBox;
    e.Expand(2.0f);  // grows the size, i.e. one unit per side
    EXPECT_TRUE(Near({4.0f, 6.0f, 8.0f}, e.size()));
    Bounds m;
    m.SetMinMax({1.0f, 1.0f, 1.0f}, {3.0f, 5.0f, 7.0f});
    EXPECT_TRUE(Near({2.0f, 3.0f, 4.0f}, m.center()));
    // Extents are half the size: (3 - 1) / 2 = 1 for x.
    EXPECT_TRUE(Near({1.0f, 2.0f, 3.0f}, m.extents()));
}

TEST(Ray, NormalisesItsDirection) {
    const Ray ray({1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 5.0f});
    EXPECT_TRUE(Near(Vector3::forward, ray.direction(), 0.0f));
    // Two units along the ray, not two times the direction that was passed in, which would be 10.
    EXPECT_TRUE(Near({1.0f, 0.0f, 2.0f}, ray.GetPoint(2.0f)));
}

TEST(Plane, DistancesAndRaycast) {
    // The plane lies at y = 1, facing up, so a point at y = 3 is 2 above it.
    const Plane ground(Vector3::up, Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({5.0f, 3.0f, 0.0f}), 2.0f);
    EXPECT_TRUE(ground.GetSide({0.0f, 2.0f, 0.0f}));
    EXPECT_TRUE(Near({5.0f, 1.0f, 2.0f}, ground.ClosestPointOnPlane({5.0f, -4.0f, 2.0f})));
    float enter = 0.0f;
    EXPECT_TRUE(ground.Raycast(Ray({0.0f, 5.0f, 0.0f}, Vector3::down), enter));
    // From y = 5 down to y = 1. The two rays below never reach the plane: one runs parallel to it
    // and the other points away.
    EXPECT_FLOAT_EQ(enter, 4.0f);
    EXPECT_FALSE(ground.Raycast(Ray({0.0f, 5.0f, 0.0f}, Vector3::right), enter));
    EXPECT_FALSE(ground.Raycast(Ray({0.0f, 5.0f, 0.0f}, Vector3::up), enter));
}

TEST(Rect, EdgesContainmentAndOverlap) {
    // The arguments are x, y, width and height, so it covers x from 1 to 5 and y from 2 to 4.
    Rect r(1.0f, 2.0f, 4.0f, 2.0f);
    EXPECT_EQ(r.xMax(), 5.0f);
    EXPECT_EQ(r.yMax(), 4.0f);
    EXPECT_TRUE(r.center() == Vector2(3.0f, 3.0f));
    // With one side closed and the other open, a point on the border between two adjoining rects
    // belongs to just one of them.
    EXPECT_TRUE(r.Contains({1.0f, 2.0f}));   // minimum edges inside
    EXPECT_FALSE(r.Contains({5.0f, 3.0f}));  // maximum edges outside
    EXPECT_TRUE(r.Overlaps(Rect(4.0f, 3.0f, 2.0f, 2.0f)));
    EXPECT_FALSE(r.Overlaps(Rect(5.0f, 2.0f, 1.0f, 1.0f)));  // shared edge only
    r.SetXMin(0.0f);                                         // keeps xMax
    // Moving the left edge from 1 to 0 widens the rect from 4 to 5.
    EXPECT_EQ(r.width(), 5.0f);
    EXPECT_EQ(r.xMax(), 5.0f);
    EXPECT_EQ(Rect::MinMaxRect(1.0f, 1.0f, 3.0f, 4.0f), Rect(1.0f, 1.0f, 2.0f, 3.0f));
}

TEST(Color, FromHexAcceptsShortAndLongForms) {
    struct Case {
        const char* text;
        bool valid;
        Color expected;
    };
    // Three, four, six or eight digits are accepted after the '#'. In the short forms a digit is
    // doubled, so 8 becomes 0x88 = 136, and a fourth digit is the alpha. A missing '#', five
    // digits or a letter that is not hexadecimal gives no colour.
    const Case cases[] = {
        {"#FF0000", true, Color::red},
        {"#00ff0080", true, {0.0f, 1.0f, 0.0f, 128.0f / 255.0f}},
        {"#f80", true, {1.0f, 136.0f / 255.0f, 0.0f, 1.0f}},
        {"#0000", true, Color::clear},
        {"FF0000", false, {}},
        {"#FF00", true, {1.0f, 1.0f, 0.0f, 0.0f}},
        {"#FF000", false, {}},
        {"#GG0000", false, {}},
        {"", false, {}},
        {"#", false, {}},
    };
    for (const Case& c : cases) {
        const auto parsed = Color::FromHex(c.text);
        // ASSERT and not EXPECT: reading an empty optional below would be undefined behaviour, so
        // the test has to stop here.
        ASSERT_EQ(parsed.has_value(), c.valid) << '"' << c.text << '"';
        if (c.valid) {
            EXPECT_EQ(*parsed, c.expected) << c.text;
        }
    }
}

TEST(Color, InterpolationArithmeticAndBytes) {
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 2.0f), Color::white);
    EXPECT_EQ(Color::LerpUnclamped(Color::clear, Color::red, 2.0f), Color(2.0f, 0.0f, 0.0f, 2.0f));
    EXPECT_EQ(Color::white * Color::red, Color::red);
    // Addition covers alpha as well and does not clamp, so 1 + 1 gives 2.
    EXPECT_EQ(Color::red + Color::green, Color(1.0f, 1.0f, 0.0f, 2.0f));
    EXPECT_EQ(Color::gray, Color::grey);
    // The conversion to bytes is where clamping happens: -1 becomes 0 and 2 becomes 255. 0.5 * 255
    // = 127.5 is rounded up to 128.
    const Color32 bytes = Color(1.0f, 0.5f, -1.0f, 2.0f);
    EXPECT_EQ(bytes, Color32(255, 128, 0, 255));
    // Back again a byte is divided by 255, so 51 gives 0.2.
    EXPECT_EQ(static_cast<Color>(Color32(255, 0, 51, 255)), Color(1.0f, 0.0f, 0.2f, 1.0f));
}

}  // namespace
