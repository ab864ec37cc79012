/*
 * Checks how a Transform turns its parts into a matrix, when it rebuilds that matrix, and how
 * Compose joins two of them. The tests send a point through the sixteen floats with Map and
 * compare where it lands, so they pin the order of the steps and not only single elements. The
 * flags decide both which parts count and whether the matrix is rebuilt, so each test sets them
 * before it asks for the matrix.
 */
#include <cmath>

#include "testing/gtest.h"

#include "gfx/draw/RenderContext.h"
#include "gfx/draw/Transform.h"

namespace {

const float kPi = 3.14159265f;

// Multiplies the point as a row vector: elements 12 to 14 hold the translation, and the fourth
// column is not used.
_vector3 Map(const float* m, _vector3 p)
{
    return {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
            p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
}

void ExpectNear(_vector3 actual, _vector3 expected, const char* what)
{
    // The tolerance is needed because kPi / 2 is rounded, so the cosine of a quarter turn is not
    // exactly 0.
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

TEST(Transform, MatrixFromParts)
{
    // A quaternion holds the sine and cosine of half the angle; for a quarter turn both are the
    // root of 0.5, about 0.7071.
    const float half = std::sqrt(0.5f);
    // Beside 0x01, which is in each case, the bits switch on the angles (0x02), pivot (0x04),
    // offset (0x08) and anchor (0x10). With the pivot (1, 0, 0), the point (2, 0, 0) becomes (1,
    // 0, 0), turns to (0, 1, 0) and is moved back to (1, 1, 0). With the anchor at 1 and scale 2,
    // a coordinate 2 gives (2 - 1) * 2 + 1 = 3.
    const struct {
        const char* what;
        uint8_t flags;
        _vector3 angles;
        Transform::Quaternion rotation;
        _vector3 scale, pivot, offset, anchor, position;
        _vector3 point, expected;
    } cases[] = {
        // clang-format off
        {"euler quarter turn about z, then moved", 0x03, {0, 0, kPi / 2}, {0, 0, 0, 1}, {1, 1, 1}, {}, {}, {},
         {1, 0, 0}, {1, 0, 0}, {1, 1, 0}},
        {"euler quarter turn about x", 0x03, {kPi / 2, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}, {}, {}, {}, {}, {0, 1, 0},
         {0, 0, 1}},
        {"euler quarter turn about y", 0x03, {0, kPi / 2, 0}, {0, 0, 0, 1}, {1, 1, 1}, {}, {}, {}, {}, {1, 0, 0},
         {0, 0, -1}},
        {"quaternion quarter turn about z", 0x01, {}, {0, 0, half, half}, {1, 1, 1}, {}, {}, {}, {}, {1, 0, 0},
         {0, 1, 0}},
        {"angles are ignored without the euler flag", 0x01, {0, 0, kPi / 2}, {0, 0, 0, 1}, {1, 1, 1}, {}, {}, {},
         {}, {1, 0, 0}, {1, 0, 0}},
        {"scale", 0x01, {}, {0, 0, 0, 1}, {2, 3, 4}, {}, {}, {}, {}, {1, 1, 1}, {2, 3, 4}},
        {"scale about the anchor", 0x11, {}, {0, 0, 0, 1}, {2, 2, 2}, {}, {}, {1, 1, 1}, {}, {2, 2, 2},
         {3, 3, 3}},
        {"anchor ignored without its flag", 0x01, {}, {0, 0, 0, 1}, {2, 2, 2}, {}, {}, {1, 1, 1}, {}, {2, 2, 2},
         {4, 4, 4}},
        {"turn about the pivot", 0x07, {0, 0, kPi / 2}, {0, 0, 0, 1}, {1, 1, 1}, {1, 0, 0}, {}, {}, {}, {2, 0, 0},
         {1, 1, 0}},
        {"offset added", 0x09, {}, {0, 0, 0, 1}, {1, 1, 1}, {}, {0, 0, 5}, {}, {1, 0, 0}, {0, 0, 0}, {1, 0, 5}},
        {"offset ignored without its flag", 0x01, {}, {0, 0, 0, 1}, {1, 1, 1}, {}, {0, 0, 5}, {}, {1, 0, 0},
         {0, 0, 0}, {1, 0, 0}},
        {"scaled then turned then moved", 0x03, {0, 0, kPi / 2}, {0, 0, 0, 1}, {2, 1, 1}, {}, {}, {}, {0, 0, 1},
         {1, 0, 0}, {0, 2, 1}},
        // clang-format on
    };
    for (const auto& c : cases) {
        Transform t;
        t.flags = c.flags;
        t.angles = c.angles;
        t.rotation = c.rotation;
        t.scale = c.scale;
        t.pivot = c.pivot;
        t.offset = c.offset;
        t.anchor = c.anchor;
        t.position = c.position;
        ExpectNear(Map(t.GetMatrix(), c.point), c.expected, c.what);
        // Building the matrix must also clear the mark, or it would be rebuilt at each request.
        EXPECT_EQ(t.flags & Transform::kOutOfDate, 0) << c.what;
    }
}

TEST(Transform, StoredMatrixKeptUnlessOutOfDateAndNotFixed)
{
    Transform t;
    t.position = {5, 0, 0};
    // Not marked out of date: the stored identity stays.
    ExpectNear(Map(t.GetMatrix(), {0, 0, 0}), {0, 0, 0}, "up to date");
    // The fixed flag wins over the out-of-date mark, so the position 5 still does not show.
    t.flags = Transform::kOutOfDate | Transform::kFixed;
    ExpectNear(Map(t.GetMatrix(), {0, 0, 0}), {0, 0, 0}, "fixed");
    t.flags = Transform::kOutOfDate;
    ExpectNear(Map(t.GetMatrix(), {0, 0, 0}), {5, 0, 0}, "rebuilt");
    // Once rebuilt, changed parts do not show until it is marked again.
    t.position = {9, 0, 0};
    ExpectNear(Map(t.GetMatrix(), {0, 0, 0}), {5, 0, 0}, "cached");
}

TEST(Transform, ResetGivesIdentityAndUnitParts)
{
    // The parts are first set to values that differ from the expected ones, so a Reset that
    // skipped one of those checked below would be noticed.
    Transform t;
    t.position = {1, 2, 3};
    t.scale = {0, 0, 0};
    t.rotation = {1, 0, 0, 0};
    t.flags = 0xFF;
    t.matrix[3] = 7;
    t.Reset();
    EXPECT_EQ(t.flags, 0);
    EXPECT_EQ(t.rotation.w, 1.0f);
    EXPECT_EQ(t.rotation.x, 0.0f);
    EXPECT_EQ(t.scale.x, 1.0f);
    EXPECT_EQ(t.scale.z, 1.0f);
    EXPECT_EQ(t.position.x, 0.0f);
    // In a 4 by 4 matrix the indices 0, 5, 10 and 15 are the diagonal, the multiples of 5.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(t.matrix[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
}

TEST(Transform, ComposeAppliesParentThenChild)
{
    // Parent turns a quarter about z; child moves by (1, 0, 0). The parent acts first, so the
    // point (1, 0, 0) goes to (0, 1, 0) and then to (1, 1, 0); the other order would give (0, 2, 0).
    RenderContext context;
    // Both transforms are marked out of date and still hold their stored matrices, so a Compose
    // that used those unrebuilt would leave the point at (1, 0, 0).
    context.transform.flags = Transform::kOutOfDate | Transform::kEuler;
    context.transform.angles = {0, 0, kPi / 2};
    Transform child;
    child.flags = Transform::kOutOfDate;
    child.position = {1, 0, 0};
    Compose(context, child);
    EXPECT_EQ(context.transform.flags & Transform::kOutOfDate, 0);
    ExpectNear(Map(context.transform.matrix, {1, 0, 0}), {1, 1, 0}, "parent then child");
    // Marked current: the parts no longer rebuild it.
    ExpectNear(Map(context.transform.GetMatrix(), {1, 0, 0}), {1, 1, 0}, "kept");
}

}  // namespace
