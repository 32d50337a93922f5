// Kept draw calls: told apart by everything that changes a pixel, replayed in their order, with
// off-screen images drawn inside them swapped for the real ones.
#include "engine/render/draw_recording.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/recording_renderer.h"

namespace engine {
namespace {

// Checks a recording by drawing into it as into any other renderer, then comparing it with a
// second recording or replaying it into a renderer that notes its batches. The comparison test
// draws one small scene over and over with a single change each time. The replay test records an
// off-screen image and two uses of it, and follows these to the texture that the target renderer
// made. Textures are recorded by pointer, so the tests keep them alive for as long as the
// recordings are used.
TexturePtr picture() {
    return std::make_shared<Texture>("picture", 2, 2, std::vector<uint8_t>(16, 200));
}

// The transform only moves the quad, so at is its lower left corner and its size stays 10 x 10.
void drawQuad(Renderer& r, const Texture* t, Vec2 at, Color4B color = {},
              BlendMode blend = BlendMode::Alpha) {
    drawTexturedQuad(r, t, Affine{1, 0, 0, 1, at.x, at.y}, {10, 10}, {0, 0, 2, 2}, color, false,
                     false, blend);
}

// Two pictures, the second faded and clipped; each field changes one thing a pixel depends on.
struct Scene {
    // Draws b in the place of a. Both have the same name, size and pixels, so only the texture
    // object differs.
    bool swapFirst = false;
    Vec2 firstAt{5, 5};
    BlendMode firstBlend = BlendMode::Alpha;
    uint8_t secondAlpha = 128;
    float clipHeight = 50;
    bool clipped = true;
};

void draw(Renderer& r, const Scene& s, const Texture* a, const Texture* b) {
    drawQuad(r, s.swapFirst ? b : a, s.firstAt, {}, s.firstBlend);
    // The clip covers the second picture alone and is popped again under the same condition, so
    // pushes and pops stay paired.
    if (s.clipped) r.pushClipRect({0, 0, 50, s.clipHeight});
    drawQuad(r, b, {20, 5}, {255, 255, 255, s.secondAlpha});
    if (s.clipped) r.popClipRect();
}

TEST(DrawRecording, TwoRecordingsAreTheSameOnlyWhenTheyWouldDrawTheSame) {
    const TexturePtr a = picture(), b = picture();
    DrawRecording before;
    draw(before, {}, a.get(), b.get());
    struct Change {
        const char* what;
        Scene scene;
        bool same;
    };
    // Each row changes one field, mostly by the smallest step, such as alpha 128 to 127 or clip
    // height 50 to 51, so a field left out of the comparison fails under its own name.
    const Change changes[] = {
        {"the same again", {}, true},
        {"moved", {.firstAt = {6, 5}}, false},
        {"another picture", {.swapFirst = true}, false},
        {"faded", {.secondAlpha = 127}, false},
        {"added", {.firstBlend = BlendMode::Additive}, false},
        {"clipped elsewhere", {.clipHeight = 51}, false},
        {"unclipped", {.clipped = false}, false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        DrawRecording now;
        draw(now, c.scene, a.get(), b.get());
        EXPECT_EQ(now.sameAs(before), c.same);
        // Asked both ways round, because the answer must not depend on which recording is the
        // older one.
        EXPECT_EQ(before.sameAs(now), c.same);
    }
    // New pixels in the same texture are another drawing.
    a->replacePixels(2, 2, std::vector<uint8_t>(16, 10));
    // The texture pointer is the same as in the first recording, so only the changed contents can
    // tell the two apart.
    DrawRecording repainted;
    draw(repainted, {}, a.get(), b.get());
    EXPECT_FALSE(repainted.sameAs(before));
}

TEST(DrawRecording, ReplayDrawsEveryCallInOrderWithTheRealOffscreenImages) {
    const TexturePtr a = picture();
    DrawRecording recording;
    drawQuad(recording, a.get(), {5, 5});
    recording.beginOffscreen({0, 0}, {100, 100});
    drawQuad(recording, a.get(), {30, 30});
    // Ending the off-screen part gives a texture at once, although nothing has been rendered, so
    // that later calls can refer to it.
    const TexturePtr standIn = recording.endOffscreen();
    ASSERT_TRUE(standIn);
    drawQuad(recording, standIn.get(), {0, 0});
    // One cell has 2 * 2 = 4 corners. Their offsets are all zero, so the warp leaves the image
    // flat.
    std::vector<Vec2> flat(4);
    recording.drawWarpedImage(standIn.get(), Affine::identity(), {100, 100}, 1, 1, flat, {},
                              BlendMode::Alpha);
    DrawRecording again;
    drawQuad(again, a.get(), {5, 5});
    again.beginOffscreen({0, 0}, {100, 100});
    drawQuad(again, a.get(), {30, 30});
    EXPECT_TRUE(again.endOffscreen());
    EXPECT_FALSE(recording.sameAs(again)) << "what an off-screen image holds is not compared";

    testing::RecordingRenderer into;
    recording.replay(into);
    ASSERT_EQ(into.offscreens.size(), 1u);
    // The image made by the target during the replay. Both later uses must show this one and not
    // the texture the recording gave out.
    const Texture* real = into.offscreens[0].result.get();
    ASSERT_TRUE(real);
    // The picture, the picture off screen, the image as a quad, the image as a flat warp.
    ASSERT_EQ(into.batches.size(), 4u);
    EXPECT_EQ(into.batches[0].texture, a.get());
    EXPECT_EQ(into.batches[0].offscreenDepth, 0);
    EXPECT_EQ(into.batches[1].texture, a.get());
    EXPECT_EQ(into.batches[1].offscreenDepth, 1);
    EXPECT_EQ(into.batches[2].texture, real);
    EXPECT_EQ(into.batches[3].texture, real);
    // The corner at 5 plus half the width of 10 puts the centre at 10, so the transform came
    // through the replay unchanged.
    EXPECT_NEAR(into.batches[0].centre().x, 10, 1e-4);
}

}  // namespace
}  // namespace engine
