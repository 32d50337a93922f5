// Boxes, transforms and node-space conversions.
#include <gtest/gtest.h>

#include "engine/math.h"
#include "engine/sprite.h"
#include "tests/engine/engine_fixture.h"

namespace engine {
namespace {

// Fixes the number conventions that boxes and node transforms follow. Rect and Affine are tested
// as plain values, while the node tests run in the engine fixture, where a design size and a scene
// are already set. Node tests set position, anchor, scale or rotation and read the result through
// the bounding box or a conversion to world space. Expected values are worked out by hand; results
// that pass through scaling or rotation get a small tolerance, and stored values are compared
// exactly.
TEST(RectTest, EdgesAreInclusiveSoAPointBoxMeetsTheBoxThatHoldsIt) {
    const Rect box{10, 10, 20, 20};
    const struct {
        Vec2 p;
        bool inside;
    } cases[] = {{{10, 10}, true},     {{30, 30}, true},      {{20, 20}, true},
                 {{9.99f, 20}, false}, {{30.01f, 20}, false}, {{20, 30.01f}, false},
                 {{20, 9.99f}, false}};
    // The box runs from 10 to 30 on both axes, so both of those values count as inside and a
    // hundredth beyond either does not.
    for (const auto& c : cases)
        EXPECT_EQ(box.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;

    EXPECT_TRUE(Rect(20, 20, 0, 0).intersectsRect(box));
    EXPECT_TRUE(Rect(30, 30, 0, 0).intersectsRect(box));
    EXPECT_TRUE(Rect(30, 10, 5, 5).intersectsRect(box));  // touching edges meet
    EXPECT_FALSE(Rect(30.5f, 10, 5, 5).intersectsRect(box));
}

TEST(AffineTest, InverseUndoesTheTransform) {
    // The matrix is a rotation with a shift: its determinant is 0.8 * 0.8 + 0.6 * 0.6 = 1, so it
    // can be inverted.
    Affine m{0.8f, -0.6f, 0.6f, 0.8f, 12, -7};
    const Vec2 p{123, 45};
    const Vec2 back = m.inverse().apply(m.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
}

class BoundingBoxTest : public testing::EngineTest {};

TEST_F(BoundingBoxTest, FollowsAnchorScaleRotationAndParentScale) {
    struct Case {
        const char* what;
        Vec2 anchor;
        float sx, sy, rotation;
        Rect expected;
    };
    // A 100 x 50 node at (200, 100).
    const Case cases[] = {
        {"centre anchor", {0.5f, 0.5f}, 1, 1, 0, {150, 75, 100, 50}},
        {"lower-left anchor", {0, 0}, 1, 1, 0, {200, 100, 100, 50}},
        {"top-right anchor", {1, 1}, 1, 1, 0, {100, 50, 100, 50}},
        {"scaled about the anchor", {0.5f, 0.5f}, 2, 0.5f, 0, {100, 87.5f, 200, 25}},
        {"scale 0 is the point at the position", {0.5f, 0.5f}, 0, 0, 0, {200, 100, 0, 0}},
        {"a quarter turn swaps the extents", {0.5f, 0.5f}, 1, 1, 90, {175, 50, 50, 100}},
    };
    for (const Case& c : cases) {
        Node* n = Node::create<Node>();
        n->setContentSize({100, 50});
        n->setPosition({200, 100});
        n->setAnchorPoint(c.anchor);
        // Scaling works about the anchor, which stays at (200, 100). With scales 2 and 0.5 the
        // node is 200 x 25, so a centre anchor puts its lower-left corner at 200 - 100 = 100 and
        // 100 - 12.5 = 87.5.
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        // The node has no parent, and its box is still given in the space a parent would have.
        const Rect b = n->getBoundingBox();
        EXPECT_NEAR(b.minX(), c.expected.minX(), 1e-3) << c.what;
        EXPECT_NEAR(b.minY(), c.expected.minY(), 1e-3) << c.what;
        EXPECT_NEAR(b.size.width, c.expected.size.width, 1e-3) << c.what;
        EXPECT_NEAR(b.size.height, c.expected.size.height, 1e-3) << c.what;
    }
}

TEST_F(BoundingBoxTest, RotationIsClockwise) {
    Node* n = Node::create<Node>();
    // With the anchor at the corner and no position set, the rotation turns about the origin, and
    // the tip's coordinates show its direction directly.
    n->setContentSize({10, 0});
    n->setAnchorPoint({0, 0});
    n->setRotation(90);
    // The local +x axis turns to point down.
    const Vec2 tip = n->getNodeToParentTransform().apply({10, 0});
    EXPECT_NEAR(tip.x, 0, 1e-4);
    EXPECT_NEAR(tip.y, -10, 1e-4);
}

TEST_F(BoundingBoxTest, ANodeWithoutContentSizeIsAPoint) {
    Node* n = Node::create<Node>();
    n->setPosition({300, 40});
    EXPECT_EQ(n->getBoundingBox(), Rect(300, 40, 0, 0));
}

TEST_F(BoundingBoxTest, LayersScaleAboutTheirCentreWhileStayingAtTheOrigin) {
    Layer* layer = Node::create<Layer>();
    scene_->addChild(layer);
    layer->setScale(0.8192f, 1);
    Node* child = Node::create<Node>();
    child->setPosition({1136, 320});
    layer->addChild(child);
    const Vec2 world = child->convertToWorldSpace({});
    // Only x is scaled, about the window's centre at 568: the right edge moves from 1136 to 568 +
    // 568 * 0.8192, about 1033.3. The centre line y 320 stays where it is.
    EXPECT_NEAR(world.x, 568 + (1136 - 568) * 0.8192f, 1e-2);
    EXPECT_NEAR(world.y, 320, 1e-3);
    const Vec2 back = layer->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 1136, 1e-2);
}

TEST_F(BoundingBoxTest, LocalSpaceStartsAtTheLowerLeftCornerWhateverTheAnchor) {
    Node* parent = Node::create<Node>();
    parent->setContentSize({72, 82});
    parent->setAnchorPoint({0.5f, 0.5f});
    parent->setPosition({500, 300});
    scene_->addChild(parent);
    Node* child = Node::create<Node>();
    // This is the middle of the 72 x 82 parent and so falls on the parent's anchor at (500, 300).
    // If local space began at the anchor, the child would land at (536, 341).
    child->setPosition({36, 41});
    parent->addChild(child);
    const Vec2 world = child->convertToWorldSpace({});
    EXPECT_NEAR(world.x, 500, 1e-4);
    EXPECT_NEAR(world.y, 300, 1e-4);
}

TEST_F(BoundingBoxTest, HugePositionsReadBackExactly) {
    Node* n = Node::create<Node>();
    // 100000000 is 390625 * 256, which a float holds exactly, so the comparison needs no
    // tolerance.
    n->setPosition({100000000, 100000000});
    EXPECT_EQ(n->getPosition(), Vec2(100000000, 100000000));
    n->setPosition({-15215, 240});
    EXPECT_EQ(n->getPositionX(), -15215);
}

TEST_F(BoundingBoxTest, OpacityIsClampedAtBothEnds) {
    Node* n = Node::create<Node>();
    // A bare conversion to a byte would turn -1 into 255 and 300 into 44. Clamping gives 0 and
    // 255, and 254 shows that values in range pass unchanged.
    n->setOpacity(-1);
    EXPECT_EQ(n->getOpacity(), 0);
    n->setOpacity(300);
    EXPECT_EQ(n->getOpacity(), 255);
    n->setOpacity(254);
    EXPECT_EQ(n->getOpacity(), 254);
}

}  // namespace
}  // namespace engine
