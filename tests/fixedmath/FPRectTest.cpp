/*
 * Checks the fixed-point rectangle: overlap, distance to a point, conversion from a host rectangle
 * and moving. The y axis runs downward, so the bottom is y + height. Corners are stored beside x,
 * y, width and height, which makes the order of calls matter: after x or y is written directly
 * they must be refreshed before an overlap query, while MoveTo brings them along.
 */
#include "fixedmath/FPRect.h"

#include "GeometryExpect.h"

#include <gtest/gtest.h>

using namespace FPLibrary;
using GeometryExpect::Fx;
using GeometryExpect::V;

TEST(FPRect, IntersectsOnlyWhenTheInteriorsOverlap) {
    const FPRect base(0, 0, 4, 4);
    struct Case {
        const char* what;
        FPRect other;
        bool expected;
    };
    // The base covers 0 to 4 on both axes. Shared edges and corners do not count as overlap, but a
    // left edge at 4 - 2^-32, the smallest possible step inside, does.
    const Case cases[] = {
        {"overlapping", FPRect(2, 2, 4, 4), true},
        {"inside", FPRect(1, 1, 1, 1), true},
        {"containing", FPRect(-1, -1, 10, 10), true},
        {"sharing the right edge", FPRect(4, 0, 4, 4), false},
        {"sharing the bottom edge", FPRect(0, 4, 4, 4), false},
        {"touching a corner", FPRect(-4, -4, 4, 4), false},
        {"apart", FPRect(10, 10, 1, 1), false},
        {"overlapping by one raw step", FPRect(Fix64::FromRaw(4 * Fix64::ONE - 1), 0, 4, 4), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base.Intersects(c.other), c.expected) << c.what;
        EXPECT_EQ(c.other.Intersects(base), c.expected) << c.what << " (swapped)";
    }
}

// The constructor sets the corners for 10..12. Writing x and y leaves them there, so the query
// still answers for the old place until RefreshPoints moves them to 1..3.
TEST(FPRect, IntersectsReadsTheCornersSoAMovedRectangleNeedsRefreshing) {
    FPRect moving(10, 10, 2, 2);
    const FPRect target(0, 0, 4, 4);
    moving.x = Fix64(1);
    moving.y = Fix64(1);
    EXPECT_FALSE(moving.Intersects(target));
    moving.RefreshPoints();
    EXPECT_TRUE(moving.Intersects(target));
}

TEST(FPRect, DistanceToPointIsToTheNearestEdgeOrCorner) {
    // left 1, right 5, top 2, bottom 6.
    const FPRect rect(1, 2, 4, 4);
    struct Case {
        FPVector point;
        Fix64 expected;
    };
    // The offsets are 3-4-5 triangles, so the distances are exact: from (-2, -2) to (1, 2) is 5,
    // and with z = 12 it is sqrt(25 + 144) = 13. The height z enters at that corner but not for
    // the point straight left of the rectangle, where (-1, 4, 7) is 2 away.
    const Case cases[] = {
        {FPVector(3, 4, 0), Fix64::Zero},  // inside
        {FPVector(3, 4, 9), Fix64::Zero},  // inside, z ignored
        {FPVector(1, 6, 0), Fix64::Zero},  // on a corner
        {FPVector(-2, -2, 0), Fix64(5)},   // above left: to (left, top)
        {FPVector(-2, -2, 12), Fix64(13)}, // the same with z
        {FPVector(-1, 4, 7), Fix64(2)},    // left of it
        {FPVector(-2, 10, 0), Fix64(5)},   // below left: to (left, bottom)
        {FPVector(3, -1, 0), Fix64(3)},    // above it
        {FPVector(3, 8, 0), Fix64(2)},     // below it
        {FPVector(8, -2, 0), Fix64(5)},    // above right: to (right, top)
        {FPVector(9, 5, 0), Fix64(4)},     // right of it
        {FPVector(9, 9, 0), Fix64(5)},     // below right: to (right, bottom)
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rect.DistanceToPoint(c.point), c.expected) << c.point.ToString();
    }
}

TEST(FPRect, FromAHostRectangleAndMoveTo) {
    FPRect rect(Korvo3D::Rect{0.5f, -1.0f, 2.0f, 3.0f});
    EXPECT_EQ(rect.x, Fx(0.5));
    EXPECT_EQ(rect.height, Fix64(3));
    EXPECT_EQ(rect.xMax, Fx(2.5));
    EXPECT_EQ(rect.yMax, Fix64(2));
    EXPECT_EQ(rect.topLeft, V(0.5, -1, 0));
    EXPECT_EQ(rect.bottomRight, V(2.5, 2, 0));

    // MoveTo sets the top left corner, ignores z and keeps the size: the right edge is 10 + 2 = 12
    // and the bottom 20 + 3 = 23.
    rect.MoveTo(FPVector(10, 20, 30));
    EXPECT_EQ(rect.topRight, FPVector(12, 20, 0));
    EXPECT_EQ(rect.bottomLeft, FPVector(10, 23, 0));
    EXPECT_EQ(rect.width, Fix64(2));
}
