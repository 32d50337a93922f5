// The grid node and its waves effect: an effect of the grid alone, visual only, flat at its end.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/grid_node.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine_fixture.h"
#include "recording_renderer.h"

namespace engine {
namespace {

// The backdrops' effect: 15 s periods, a 30 x 30 grid, 5 waves of amplitude 5, both ways.
constexpr double kPeriod = 15;
// 900 frames for 15 s means 60 frames a second. The tests step time in whole frames, so this count
// and kPeriod must change together.
constexpr int kFramesPerPeriod = 900;
constexpr int kCells = 30;

ActionPtr backdropWaves() {
    return waves(kPeriod, kCells, kCells, 5, 5, true, true);
}

// Takes the largest absolute x or y over all vertices, so exactly 0 means that no vertex is
// displaced at all. The tests use it as their check for a flat grid.
float largestOffset(const GridNode* grid) {
    float most = 0;
    for (const Vec2& v : grid->vertexOffsets())
        most = std::max({most, std::fabs(v.x), std::fabs(v.y)});
    return most;
}

// The base fixture has already started scene_ when this constructor runs, so the grid and its one
// sprite join a running scene and every frame reaches them.
class GridTest : public testing::EngineTest {
  protected:
    GridTest() {
        grid_ = GridNode::create();
        scene_->addChild(grid_, 1);
        // Four bytes per pixel, 8192 in all, each 200: a plain picture is enough, since the tests
        // look at geometry and draw calls and not at its pixels.
        std::vector<uint8_t> rgba(64 * 32 * 4, 200);
        backdrop_ = Sprite::createWithTexture(
            textureCache().addImageData("grid_test_backdrop", 64, 32, std::move(rgba)));
        // The centre of the 1136 x 640 design area.
        backdrop_->setPosition(568, 320);
        grid_->addChild(backdrop_);
    }

    GridNode* grid_ = nullptr;
    Sprite* backdrop_ = nullptr;
};

TEST_F(GridTest, CoversTheWindowFromItsLowerLeftCorner) {
    EXPECT_EQ(grid_->getContentSize(), Size(1136, 640));
    EXPECT_EQ(grid_->getBoundingBox(), Rect(0, 0, 1136, 640));
    grid_->setGridSize(4, 3);
    // Offsets belong to the corners of the cells, so 4 x 3 cells have 5 * 4 = 20 of them.
    EXPECT_EQ(grid_->vertexOffsets().size(), 20u);
}

TEST_F(GridTest, TheWavesAreTheGridsOwnActionAndNeverMoveBoxes) {
    grid_->runAction(repeatForever(backdropWaves()));
    startActions();
    const Rect box = backdrop_->getBoundingBox();
    const Rect worldBox = backdrop_->getWorldBoundingBox();
    for (int k = 0; k < 4; ++k) {
        // 225 + 7 = 232 frames a step. The samples fall at frames 232, 464, 696 and 928, so the
        // last one lies in the second period and covers the restart as well.
        frames(kFramesPerPeriod / 4 + 7);
        EXPECT_EQ(grid_->getNumberOfRunningActions(), 1);
        EXPECT_EQ(backdrop_->getNumberOfRunningActions(), 0);
        EXPECT_EQ(backdrop_->getBoundingBox(), box);
        EXPECT_EQ(backdrop_->getWorldBoundingBox(), worldBox);
        EXPECT_EQ(grid_->getBoundingBox(), Rect(0, 0, 1136, 640));
    }
}

TEST_F(GridTest, OffsetsFollowTheWaveFormulaMidWayAndAreFlatAtTheEnd) {
    grid_->runAction(backdropWaves());
    startActions();
    // Nothing in the test sets a grid size: starting the action does, and 30 x 30 cells give 31 *
    // 31 = 961 offsets.
    ASSERT_EQ(grid_->gridX(), kCells);
    ASSERT_EQ(grid_->gridY(), kCells);
    ASSERT_EQ(grid_->vertexOffsets().size(), static_cast<size_t>((kCells + 1) * (kCells + 1)));

    frames(kFramesPerPeriod / 2 + 30);  // 8 s
    const float t = 8.0f / static_cast<float>(kPeriod);
    // Five waves turn the phase through 5 * 2 * pi over the whole period. At 8 s of 15 it stands
    // at about 16.755.
    const float phase = t * kPi * 5 * 2;
    const int i = 7, j = 11;
    const Vec2 p{1136.0f * i / kCells, 640.0f * j / kCells};
    // Offsets are stored row by row with 31 to a row, so vertex (7, 11) is at 11 * 31 + 7 = 348.
    const Vec2 offset = grid_->vertexOffsets()[j * (kCells + 1) + i];
    // The axes cross: a vertex moves up and down by its x and sideways by its y. Here p is about
    // (265.07, 234.67), which gives offsets of about 2.64 in y and 1.25 in x.
    EXPECT_NEAR(offset.y, std::sin(phase + p.x * 0.01f) * 5, 1e-3);
    EXPECT_NEAR(offset.x, std::sin(phase + p.y * 0.01f) * 5, 1e-3);
    // Across 1136 points the sine's argument grows by 11.36, more than a full turn, so some vertex
    // is always near the amplitude of 5.
    EXPECT_GT(largestOffset(grid_), 4.0f);

    // 480 + 419 = 899 frames. The grid must still be waving here, which shows that the last frame
    // flattens it and not a gradual fade.
    frames(kFramesPerPeriod / 2 - 31);  // one frame before the end
    EXPECT_GT(largestOffset(grid_), 1.0f);
    frames(1);
    EXPECT_EQ(largestOffset(grid_), 0.0f);
    EXPECT_EQ(grid_->getNumberOfRunningActions(), 0);
}

TEST_F(GridTest, RepeatedWavesRestartEachPeriodWithoutAJump) {
    grid_->runAction(repeat(backdropWaves(), 2));
    startActions();
    frames(100);
    // A copy, because the grid's own offsets change with the frames that follow.
    const std::vector<Vec2> firstPeriod = grid_->vertexOffsets();
    // 100 + 799 = 899 frames, the last one of the first period.
    frames(kFramesPerPeriod - 101);
    const std::vector<Vec2> beforeTheEnd = grid_->vertexOffsets();
    frames(1);
    // The next period starts where the wave stands at its beginning, which is where it ended.
    for (size_t k = 0; k < beforeTheEnd.size(); ++k) {
        // One frame turns the phase by 10 * pi / 900, about 0.035, which moves a vertex by at most
        // 0.175 at amplitude 5. The bound of 0.2 lets that ordinary step through but not a drop to
        // flat between periods.
        ASSERT_NEAR(grid_->vertexOffsets()[k].x, beforeTheEnd[k].x, 0.2f) << k;
        ASSERT_NEAR(grid_->vertexOffsets()[k].y, beforeTheEnd[k].y, 0.2f) << k;
    }
    // Frame 1000 is 100 frames into the second period, the same place as the first copy.
    frames(100);
    for (size_t k = 0; k < firstPeriod.size(); ++k) {
        ASSERT_NEAR(grid_->vertexOffsets()[k].x, firstPeriod[k].x, 1e-3f) << k;
        ASSERT_NEAR(grid_->vertexOffsets()[k].y, firstPeriod[k].y, 1e-3f) << k;
    }
    // 1000 + 800 = 1800 frames, the end of both periods, where the grid does go flat.
    frames(kFramesPerPeriod - 100);
    EXPECT_EQ(largestOffset(grid_), 0.0f);
}

TEST_F(GridTest, StoppingTheWavesFlattensTheGrid) {
    Action* running = grid_->runAction(repeatForever(backdropWaves()));
    startActions();
    frames(60);
    EXPECT_GT(largestOffset(grid_), 0.0f);
    grid_->stopAction(running);
    // No frame runs in between, so stopping must itself clear the offsets.
    EXPECT_EQ(largestOffset(grid_), 0.0f);
}

TEST_F(GridTest, AFlatGridDrawsItsChildrenDirectly) {
    // No action has run yet, so the grid is flat and needs no off-screen image.
    testing::RecordingRenderer renderer;
    Director::get().drawScene(renderer);
    EXPECT_TRUE(renderer.offscreens.empty());
    ASSERT_EQ(renderer.drawCount(), 1);
    EXPECT_EQ(renderer.batches[0].texture, backdrop_->getTexture().get());
}

TEST_F(GridTest, AWavingGridDrawsItsChildrenOffScreenAndThenTheDisplacedMesh) {
    grid_->runAction(repeatForever(backdropWaves()));
    startActions();
    frames(120);

    testing::RecordingRenderer renderer;
    Director::get().drawScene(renderer);
    ASSERT_EQ(renderer.offscreens.size(), 1u);
    EXPECT_EQ(renderer.offscreens[0].origin, Vec2(0, 0));
    EXPECT_EQ(renderer.offscreens[0].size, Size(1136, 640));
    EXPECT_EQ(renderer.openOffscreens(), 0);
    // The child is drawn first, inside the off-screen image at depth 1. The mesh that shows this
    // image follows at depth 0.
    ASSERT_EQ(renderer.drawCount(), 2);
    const auto& child = renderer.batches[0];
    EXPECT_EQ(child.texture, backdrop_->getTexture().get());
    EXPECT_EQ(child.offscreenDepth, 1);

    const auto& mesh = renderer.batches[1];
    EXPECT_EQ(mesh.texture, renderer.offscreens[0].result.get());
    EXPECT_EQ(mesh.offscreenDepth, 0);
    ASSERT_EQ(mesh.vertices.size(), static_cast<size_t>((kCells + 1) * (kCells + 1)));
    // Neighbouring cells share their corner vertices. Each of the 900 cells adds two triangles, or
    // 6 indices, 5400 in all.
    EXPECT_EQ(mesh.indices.size(), static_cast<size_t>(kCells * kCells * 6));
    const int i = 12, j = 20;
    const size_t k = static_cast<size_t>(j * (kCells + 1) + i);
    const Vec2 rest{1136.0f * i / kCells, 640.0f * j / kCells};
    const Vertex& v = mesh.vertices[k];
    EXPECT_NEAR(v.position.x, rest.x + grid_->vertexOffsets()[k].x, 1e-3);
    EXPECT_NEAR(v.position.y, rest.y + grid_->vertexOffsets()[k].y, 1e-3);
    EXPECT_NEAR(v.uv.x, static_cast<float>(i) / kCells, 1e-5);
    // The image's v runs against y: row 20 of 30 lies two thirds up the window but has v = 1/3.
    EXPECT_NEAR(v.uv.y, 1.0f - static_cast<float>(j) / kCells, 1e-5);
}

// A screen layer undoes the window's stretch by scaling itself: on a window wider than the
// design, the layer's own points reach beyond 0..1136, and a grid in it must ripple there too,
// or whatever its children draw past the design area (the play room's grass) is cut off.
TEST_F(GridTest, UnderAScaledLayerTheMeshStillSpansTheWholeWindow) {
    Node* layer = Node::create<Node>();
    scene_->addChild(layer, 2);
    // The layer maps x to 284 + 0.5 * x, so the window's 0..1136 is -568..1704 in the layer's own
    // points. A mesh over 0..1136 of the layer would cover only 284..852 of the window.
    layer->setScale(0.5f, 1.0f);
    layer->setPosition(284, 0);  // the design area centred, as a wide window's layer has it
    // The fixture's grid leaves the scene, backdrop included, so that the draws counted below come
    // from the new grid alone.
    grid_->removeFromParent();
    grid_ = GridNode::create();
    layer->addChild(grid_);
    Sprite* grass = Sprite::createWithTexture(backdrop_->getTexture());
    grass->setPosition(568, 320);
    grid_->addChild(grass);
    grid_->runAction(repeatForever(backdropWaves()));
    startActions();
    frames(120);

    testing::RecordingRenderer renderer;
    Director::get().drawScene(renderer);
    ASSERT_EQ(renderer.offscreens.size(), 1u);
    EXPECT_EQ(renderer.offscreens[0].origin, Vec2(0, 0));
    EXPECT_EQ(renderer.offscreens[0].size, Size(1136, 640));
    ASSERT_EQ(renderer.drawCount(), 2);
    const auto& mesh = renderer.batches[1];
    float left = 1e9f, right = -1e9f;
    for (size_t j = 0; j <= kCells; ++j) {
        const size_t row = j * (kCells + 1);
        // Offsets are in the grid's own points and the layer halves them in x. Taking half of each
        // away leaves the resting place of the row's first vertex, in window points.
        left = std::min(left, mesh.vertices[row].position.x - grid_->vertexOffsets()[row].x * 0.5f);
        const size_t end = row + kCells;
        right =
            std::max(right, mesh.vertices[end].position.x - grid_->vertexOffsets()[end].x * 0.5f);
    }
    EXPECT_NEAR(left, 0.0f, 1e-2) << "the mesh starts at the window's left edge";
    EXPECT_NEAR(right, 1136.0f, 1e-2) << "and ends at its right edge";
}

TEST_F(GridTest, AWarpWithTheWrongNumberOfOffsetsIsDrawnFlatWithALogLine) {
    testing::RecordingRenderer renderer;
    // 4 x 4 cells need 5 * 5 = 25 offsets. The five given are not zero, so applying any of them
    // would show in the bounds below.
    const std::vector<Vec2> tooFew(5, Vec2{3, 3});
    renderer.drawWarpedImage(backdrop_->getTexture().get(), Affine::identity(), {1136, 640}, 4, 4,
                             tooFew, Color4B{255, 255, 255, 255}, BlendMode::Alpha);
    ASSERT_EQ(renderer.drawCount(), 1);
    EXPECT_EQ(renderer.batches[0].bounds(), Rect(0, 0, 1136, 640));
    EXPECT_TRUE(harness_.logged("renderer: a warp of 4x4 cells has 5 vertex offsets; drawn flat"));
}

}  // namespace
}  // namespace engine
