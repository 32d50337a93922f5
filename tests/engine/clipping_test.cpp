// Clipping nodes: the children are drawn inside the stencil's box; the stencil is not drawn by it.
#include <gtest/gtest.h>

#include "engine/clipping_node.h"
#include "engine/sprite.h"
#include "engine/widget_test_support.h"

namespace {

using namespace widget_test;

constexpr const char* kFrame = "widget_test_monitor_frame_200x100.png";
constexpr const char* kTrace = "widget_test_monitor_trace_600x80.png";

// The heart monitor: the clipping node at (0, 0) of the monitor layer at z 1, the trace in it,
// and the frame top at (909, 468), z 2, both the stencil and an ordinary drawn child.
class Monitor {
  public:
    Monitor() {
        makeImage(kFrame, 200, 100);
        makeImage(kTrace, 600, 80);
        monitor = Node::create<Node>();
        stage.layer->addChild(monitor);
        frameTop = Sprite::create(kFrame);
        frameTop->setPosition(909, 468);
        monitor->addChild(frameTop, 2);
        clip = ClippingNode::create(frameTop);
        clip->setAlphaThreshold(0);
        monitor->addChild(clip, 1);
        trace = Sprite::create(kTrace);
        trace->setPosition(926, 468);
        clip->addChild(trace);
    }

    Stage stage;
    Node* monitor = nullptr;
    Sprite* frameTop = nullptr;
    ClippingNode* clip = nullptr;
    Sprite* trace = nullptr;
};

TEST(ClippingNode, ChildrenAreClippedToTheStencilsWorldBox) {
    Monitor m;
    m.monitor->setPosition(20, -10);  // the whole monitor moves; the clip follows the frame
    const RecordingRenderer r = m.stage.draw();
    ASSERT_EQ(r.pushed.size(), 1u);
    EXPECT_EQ(r.pushed[0], m.frameTop->getWorldBoundingBox());
    EXPECT_EQ(r.pushed[0], Rect(829, 408, 200, 100));
    const auto trace = r.drawsOf(m.trace->getTexture());
    ASSERT_EQ(trace.size(), 1u);
    ASSERT_TRUE(trace[0].clip.has_value());
    EXPECT_EQ(*trace[0].clip, r.pushed[0]);
    EXPECT_TRUE(r.balanced());
}

TEST(ClippingNode, StencilIsDrawnOnceByItsOwnParentAndUnclipped) {
    Monitor m;
    const auto frame = m.stage.draw().drawsOf(m.frameTop->getTexture());
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_FALSE(frame[0].clip.has_value());
}

TEST(ClippingNode, ClipFollowsTheStencilsCurrentPlaceAndScale) {
    Monitor m;
    m.frameTop->setScale(0.5f);
    m.frameTop->setPosition(909, 400);
    const RecordingRenderer r = m.stage.draw();
    ASSERT_EQ(r.pushed.size(), 1u);
    EXPECT_EQ(r.pushed[0], Rect(859, 375, 100, 50));
}

TEST(ClippingNode, ParentlessStencilIsPlacedInTheClippingNodesSpace) {
    Monitor m;
    Sprite* window = Sprite::createEmpty({20, 20});
    window->setPosition(10, 10);  // its box is (0, 0)-(20, 20) in the clipping node
    m.clip->setStencil(window);
    m.clip->setPosition(100, 50);
    m.clip->setScale(2);
    const RecordingRenderer r = m.stage.draw();
    ASSERT_EQ(r.pushed.size(), 1u);
    EXPECT_EQ(r.pushed[0], Rect(100, 50, 40, 40));
}

TEST(ClippingNode, WithoutAStencilOrWhenHiddenNothingIsPushed) {
    struct Case {
        const char* name;
        bool hidden;
        size_t traceDraws;
    };
    for (const Case c : {Case{"no stencil", false, 1}, Case{"hidden", true, 0}}) {
        SCOPED_TRACE(c.name);
        Monitor m;
        if (c.hidden) {
            m.clip->setVisible(false);
        } else {
            m.clip->setStencil(nullptr);
        }
        const RecordingRenderer r = m.stage.draw();
        EXPECT_TRUE(r.pushed.empty());
        EXPECT_EQ(r.drawsOf(m.trace->getTexture()).size(), c.traceDraws);
    }
}

}  // namespace
