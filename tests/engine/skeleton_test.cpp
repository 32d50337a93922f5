// Skeleton animation: loading Spine files, tracks in simulated time, poses and drawing.
#include "engine/skeleton.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/file_utils.h"
#include "engine/render/renderer.h"
#include "engine/texture.h"
#include "tests/engine/engine_fixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Bones root -> arm -> hand; the hand bone is turned a quarter (counter-clockwise) in its setup
// pose so that drawing shows which way rotations go. Animation names are out of alphabetical
// order so that the listing shows whether the file order is kept.
constexpr const char* kSkeletonHead = R"({
  "skeleton": {"spine": "3.8.99"},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "length": 20},
    {"name": "hand", "parent": "arm", "x": 20, "rotation": 90}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "hand", "bone": "hand", "attachment": "hand", "color": "ff000080"},
    {"name": "empty", "bone": "root"}
  ],)";

// The pieces are joined as text into one JSON object, so this one must follow the comma that ends
// kSkeletonHead and must end with a comma itself.
constexpr const char* kSkinsArray = R"(
  "skins": [{"name": "default", "attachments": {
    "body": {"body": {"width": 4, "height": 2}},
    "hand": {"hand": {"x": 1, "width": 2, "height": 2}}
  }}],)";

// The same attachments keyed by skin name. Keep the numbers equal to those in kSkinsArray, because
// one set of expected vertices serves both layouts.
constexpr const char* kSkinsObject = R"(
  "skins": {"default": {
    "body": {"body": {"width": 4, "height": 2}},
    "hand": {"hand": {"x": 1, "width": 2, "height": 2}}
  }},)";

// A key without a time stands at 0. The scale of "bounce" has its first key at 0.5, which leaves a
// stretch with no value before it, and the slot colour of "blink" ends later than its bone keys.
// The last brace closes the object opened in kSkeletonHead.
constexpr const char* kAnimations = R"(
  "animations": {
    "wave": {"bones": {"arm": {"rotate": [
      {"angle": 0}, {"time": 1, "angle": 90}, {"time": 2, "angle": 30}]}}},
    "bounce": {"bones": {"root": {
      "translate": [{"x": 0, "y": 0}, {"time": 0.5, "y": 10}],
      "scale": [{"time": 0.5, "x": 2, "y": 2}]}}},
    "blink": {
      "bones": {"arm": {"rotate": [{"angle": 10, "curve": "stepped"}, {"time": 0.4, "angle": 50}]}},
      "slots": {"hand": {"color": [{"time": 0.75, "color": "ffffff00"}]}}}
  }
})";

// Two regions on an 8 x 4 page: body in columns 0 to 4, hand in columns 4 to 6. The damaged-atlas
// test cuts this text at strings it searches for, such as "format" and "  size: 2, 2", so a change
// of wording or indentation moves those cuts.
constexpr const char* kAtlas = R"(
walk.png
size: 8, 4
format: RGBA8888
filter: Linear, Linear
repeat: none
body
  rotate: false
  xy: 0, 0
  size: 4, 2
  orig: 4, 2
  offset: 0, 0
  index: -1
hand
  rotate: false
  xy: 4, 0
  size: 2, 2
  orig: 2, 2
  offset: 0, 0
  index: -1
)";

// Every triangle batch a node draws, with its vertices.
class RecordingRenderer : public Renderer {
  public:
    // The vertices are copied because the caller's array is only a pointer for the length of the
    // call. The texture is just pointed to, so read it while the node that drew it is still there.
    struct Batch {
        const Texture* texture;
        std::vector<Vertex> vertices;
    };
    // Indices and blend mode are dropped, so a test can check corners and colours but not how they
    // are joined into triangles.
    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int*,
                       int, BlendMode) override {
        batches.push_back({texture, std::vector<Vertex>(vertices, vertices + vertexCount)});
    }
    // Clipping and offscreen drawing do nothing here, so recorded vertices are unclipped.
    void pushClipRect(const Rect&) override {}
    void popClipRect() override {}
    void beginOffscreen(Vec2, Size) override {}
    TexturePtr endOffscreen() override { return nullptr; }

    std::vector<Batch> batches;
};

// Each test gets a fresh directory with a whole skeleton, atlas and page image, and may overwrite
// or add files without disturbing another test.
class SkeletonTest : public testing::EngineTest {
  protected:
    SkeletonTest() {
        // mkdtemp replaces the X's in place, so afterwards the string holds the real directory
        // name. The failure is a non-fatal one because the fatal ASSERT macros cannot be used in a
        // constructor.
        std::string pattern = ::testing::TempDir() + "skeleton_test.XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        dir_ = pattern + "/";
        write("walk.json", std::string(kSkeletonHead) + kSkinsArray + kAnimations);
        write("walk.atlas", kAtlas);
        // 8 x 4 pixels of four bytes, 128 in all, filled with one value. The tests look at sizes
        // and texture coordinates, not at the picture.
        const std::vector<uint8_t> page(8 * 4 * 4, 200);
        EXPECT_TRUE(writePng(dir_ + "walk.png", 8, 4, page.data()));
    }
    ~SkeletonTest() override {
        // With an error code remove_all reports a failed removal there instead of throwing, which
        // a destructor must not do.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void write(const std::string& name, const std::string& bytes) {
        // The stream is a temporary: it is flushed and closed at the end of the statement, so the
        // file is complete before anything loads it. An existing file is replaced.
        std::ofstream(dir_ + name, std::ios::binary) << bytes;
    }

    // Whatever JSON is named, the atlas is walk.atlas as it is on disk at that moment. Being in
    // the scene is what makes the harness's time reach the skeleton. The result is used without a
    // null check, since even a malformed file gives an object, just an empty one.
    SkeletonAnimation* load(const std::string& json = "walk.json", float scale = 1.0f) {
        auto* s = SkeletonAnimation::createWithJsonFile(dir_ + json, dir_ + "walk.atlas", scale);
        scene_->addChild(s);
        return s;
    }

    // This is the bone's own rotation relative to its parent: with the arm turned to 90, the hand
    // still reads its setup 90 and not 180. An unknown bone fails the test but does not stop it.
    float rotation(SkeletonAnimation* s, const std::string& bone) {
        SkeletonAnimation::BonePose pose;
        EXPECT_TRUE(s->getBonePose(bone, pose)) << bone;
        return pose.rotation;
    }

    // Searches every line since the log was last cleared, so loops clear it before each load;
    // otherwise a line from an earlier round could satisfy the check.
    bool loggedContaining(const std::string& part) const {
        for (const std::string& line : harness_.logLines()) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    std::string dir_;
};

TEST_F(SkeletonTest, ListsAnimationsWithDurationsInFileOrder) {
    SkeletonAnimation* s = load();
    ASSERT_TRUE(s->isLoaded());
    const auto animations = s->getAnimations();
    ASSERT_EQ(animations.size(), 3u);
    // In alphabetical order "blink" would come first, so this order can only come from the file.
    EXPECT_EQ(animations[0].first, "wave");
    EXPECT_FLOAT_EQ(animations[0].second, 2.0f);
    EXPECT_EQ(animations[1].first, "bounce");
    EXPECT_FLOAT_EQ(animations[1].second, 0.5f);
    // The last key of any timeline counts, also one that is not played (the slot colour).
    EXPECT_EQ(animations[2].first, "blink");
    EXPECT_FLOAT_EQ(animations[2].second, 0.75f);
}

TEST_F(SkeletonTest, UnknownAnimationIsLoggedAndPlaysNothing) {
    SkeletonAnimation* s = load();
    // A refused name must leave three traces: a false result, a log line with the name in quotes,
    // and a track that still reports an empty animation. Both setting and queueing are covered.
    EXPECT_FALSE(s->setAnimation(1, "Idel", false));
    EXPECT_TRUE(loggedContaining("no animation \"Idel\""));
    EXPECT_FALSE(s->addAnimation(0, "run", true));
    EXPECT_TRUE(loggedContaining("no animation \"run\""));
    EXPECT_EQ(s->getCurrentAnimation(1), "");
    EXPECT_EQ(s->getCurrentAnimation(0), "");
}

TEST_F(SkeletonTest, BoneTimelinesInterpolateAndHoldOrWrapAtTheEnd) {
    struct Case {
        const char* animation;
        bool loop;
        double seconds;
        const char* bone;
        float rotation;
    };
    // "wave" goes from 0 to 90 in the first second and back to 30 in the second, so 1.5 s gives
    // 60. Looped, 2.5 s is 0.5 s into round two and gives 45 again. "blink" holds 10 until its key
    // at 0.4 s and then jumps to 50, with no values between.
    const Case cases[] = {
        {"wave", false, 0.5, "arm", 45},   // between keys
        {"wave", false, 1.5, "arm", 60},   // falling towards the last key
        {"wave", false, 3.0, "arm", 30},   // ended: the last pose stays
        {"wave", false, 10.0, "arm", 30},  //
        {"wave", true, 2.5, "arm", 45},    // looping: half a second into the second round
        {"blink", false, 0.2, "arm", 10},  // a stepped key holds its value
        {"blink", false, 0.5, "arm", 50},  //
        {"wave", false, 1.0, "hand", 90},  // the child keeps its own setup rotation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.animation << (c.loop ? " looping" : "") << " at "
                                          << c.seconds << " s, bone " << c.bone);
        // A new skeleton for each row starts its track at time zero; it is removed at the end so
        // that skeletons do not pile up in the scene.
        SkeletonAnimation* s = load();
        ASSERT_TRUE(s->setAnimation(0, c.animation, c.loop));
        harness_.advance(c.seconds);
        EXPECT_NEAR(rotation(s, c.bone), c.rotation, 1e-3);
        // An animation that has run out stays the current one of its track, also 8 s after its
        // end.
        EXPECT_EQ(s->getCurrentAnimation(0), c.animation);
        s->removeFromParent();
    }
}

// The shipped skeletons (made for 3.8) write a full turn of the star as 0, 120, 240, 0.
TEST_F(SkeletonTest, RotateKeysTurnTheShortWayOnlyInFilesForRuntimesBefore4) {
    struct Case {
        const char* skeleton;
        float halfway;
    };
    // At 1.5 s the bone is half-way from 240 to 0. The short way goes up through 360 and gives
    // 300; the literal way goes down and gives 120. A file without a version is read literally,
    // like a 4.x one.
    const Case cases[] = {
        {R"("skeleton": {"spine": "3.8"},)", 300},
        {R"("skeleton": {"spine": "2.1.27"},)", 300},
        {R"("skeleton": {"spine": "4.1.17"},)", 120},
        {"", 120},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skeleton);
        const std::string name = "spin" + std::to_string(n++) + ".json";
        // The version fragment carries its own trailing comma, so the row without one still yields
        // valid JSON.
        write(name, std::string("{") + c.skeleton + R"(
          "bones": [{"name": "star"}],
          "animations": {"spin": {"bones": {"star": {"rotate": [
            {"time": 0, "angle": 0}, {"time": 1, "angle": 240}, {"time": 2, "angle": 0}]}}}}})");
        SkeletonAnimation* s = load(name);
        ASSERT_TRUE(s->setAnimation(0, "spin", false));
        harness_.advance(1.5);
        EXPECT_NEAR(rotation(s, "star"), c.halfway, 1e-3);
        harness_.advance(1);
        EXPECT_NEAR(rotation(s, "star"), 0, 1e-3) << "the last key itself is kept literally";
        s->removeFromParent();
    }
}

TEST_F(SkeletonTest, TranslateAddsToAndScaleMultipliesTheSetupPose) {
    SkeletonAnimation* s = load();
    ASSERT_TRUE(s->setAnimation(0, "bounce", false));
    harness_.advance(0.25);
    SkeletonAnimation::BonePose pose;
    ASSERT_TRUE(s->getBonePose("root", pose));
    // Half-way to the key at 0.5 s the offset is half of 10. The root's setup position is 0, so
    // the sum is the offset itself.
    EXPECT_NEAR(pose.position.y, 5, 1e-3);
    EXPECT_FLOAT_EQ(pose.scaleX, 1) << "before its first key a timeline leaves the setup pose";
    harness_.advance(0.5);
    ASSERT_TRUE(s->getBonePose("root", pose));
    EXPECT_NEAR(pose.position.y, 10, 1e-3);
    EXPECT_FLOAT_EQ(pose.scaleX, 2);
    EXPECT_FLOAT_EQ(pose.scaleY, 2);

    // Along the chain the arm sits at 10 and the hand 20 further on. The root's scale doubles that
    // to 60, and its upward move of 10 is added unscaled.
    Affine hand;
    ASSERT_TRUE(s->getBoneTransform("hand", hand));
    EXPECT_NEAR(hand.tx, 60, 1e-3) << "children follow the moved, scaled parent";
    EXPECT_NEAR(hand.ty, 10, 1e-3);
    EXPECT_FALSE(s->getBonePose("tail", pose));
}

TEST_F(SkeletonTest, AddAnimationStartsAtOnceOnAnEmptyTrackAndQueuesOtherwise) {
    SkeletonAnimation* s = load();
    ASSERT_TRUE(s->addAnimation(0, "wave", true));
    EXPECT_EQ(s->getCurrentAnimation(0), "wave");
    harness_.advance(0.5);
    EXPECT_NEAR(rotation(s, "arm"), 45, 1e-3);

    // The queued animation has to wait for the 0.5 s of "bounce": one frame before that the old
    // name is still reported.
    ASSERT_TRUE(s->setAnimation(2, "bounce", false));
    ASSERT_TRUE(s->addAnimation(2, "blink", false));
    harness_.advance(0.5 - Harness::kFrame);
    EXPECT_EQ(s->getCurrentAnimation(2), "bounce");
    harness_.advance(0.5 + Harness::kFrame);
    EXPECT_EQ(s->getCurrentAnimation(2), "blink");
    // Track time counts from the start of the current animation: a full second has passed since
    // "bounce" was set, but "blink" has played for 0.5 s.
    EXPECT_NEAR(s->getTrackTime(2), 0.5, 1e-6);
    // Track 0 is 1.5 s into "wave" and would give 60 for the same bone; track 2 gives 50.
    EXPECT_NEAR(rotation(s, "arm"), 50, 1e-3) << "the higher track wins on the same bone";
}

TEST_F(SkeletonTest, AddingAfterAnEndedAnimationStartsFromItsBeginning) {
    SkeletonAnimation* s = load();
    ASSERT_TRUE(s->setAnimation(0, "bounce", false));
    // "bounce" ends after 0.5 s, so 2.5 s of idle time pass. If they were charged to the next
    // animation, "wave" would be at 3 s after the advance below and hold 30 instead of reaching
    // 45.
    harness_.advance(3);
    ASSERT_TRUE(s->addAnimation(0, "wave", false));
    harness_.advance(0.5);
    EXPECT_EQ(s->getCurrentAnimation(0), "wave");
    EXPECT_NEAR(rotation(s, "arm"), 45, 1e-2);
}

TEST_F(SkeletonTest, ClearTracksStopsEveryTrackAndReturnsToTheSetupPose) {
    SkeletonAnimation* s = load();
    ASSERT_TRUE(s->setAnimation(0, "wave", true));
    ASSERT_TRUE(s->setAnimation(1, "bounce", true));
    harness_.advance(0.5);
    s->clearTracks();
    // Time goes on after the clearing, so a track that had merely been rewound would show up as a
    // turned arm.
    harness_.advance(0.5);
    EXPECT_EQ(s->getCurrentAnimation(0), "");
    EXPECT_EQ(s->getCurrentAnimation(1), "");
    EXPECT_FLOAT_EQ(rotation(s, "arm"), 0);
    ASSERT_TRUE(s->setAnimation(1, "wave", true));
    harness_.advance(0.5);
    // 45 is the angle at 0.5 s. Had the time from before the clearing been kept, the arm would
    // stand at 90.
    EXPECT_NEAR(rotation(s, "arm"), 45, 1e-3) << "a cleared track plays again from the start";
}

TEST_F(SkeletonTest, TracksAreNotRunningActions) {
    SkeletonAnimation* s = load();
    ASSERT_TRUE(s->setAnimation(1, "wave", true));
    harness_.advance(1);
    EXPECT_EQ(s->getNumberOfRunningActions(), 0);
    // The delay is longer than the half second that follows, so exactly this one action is still
    // running. The track beside it keeps its own time and reaches 1.5 s.
    s->runAction(delay(1.81));
    harness_.advance(0.5);
    EXPECT_EQ(s->getNumberOfRunningActions(), 1);
    EXPECT_GT(s->getTrackTime(1), 1.4);
}

TEST_F(SkeletonTest, ScaleAppliesToBonePositions) {
    SkeletonAnimation* s = load("walk.json", 2.0f);
    // Read straight after loading, with no frame run in between: the setup pose is available at
    // once. The arm's 10 and the hand's 20 are each doubled.
    Affine hand;
    ASSERT_TRUE(s->getBoneTransform("hand", hand));
    EXPECT_NEAR(hand.tx, 60, 1e-3);
}

TEST_F(SkeletonTest, MalformedFilesGiveAnEmptySkeletonAndALogLine) {
    struct Case {
        const char* what;
        std::string json;
    };
    // Apart from the missing file and the two that are not a JSON object, every row has a valid
    // first bone. A loader that kept the part it had read so far would show up as loaded.
    const Case cases[] = {
        {"missing", ""},
        {"not JSON", "{\"bones\": [ {\"name\": \"root\""},
        {"not an object", "[1, 2, 3]"},
        {"parent after child", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})"},
        {"slot on no bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "x"}]})"},
        {"text for a number", R"({"bones": [{"name": "a", "x": "ten"}]})"},
        {"bad colour", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a",
                          "color": "red"}]})"},
        {"keys not a list", R"({"bones": [{"name": "a"}],
                               "animations": {"x": {"bones": {"a": {"rotate": 5}}}}})"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "bad" + std::to_string(n++) + ".json";
        // An empty text means that no file is written, which makes the first row a missing file
        // rather than an empty one.
        if (!c.json.empty()) write(name, c.json);
        harness_.clearLog();
        SkeletonAnimation* s = load(name);
        EXPECT_FALSE(s->isLoaded());
        EXPECT_TRUE(s->getAnimations().empty());
        EXPECT_TRUE(loggedContaining(name)) << "the line names the file";
        // The last row does define an animation called "x", so this also shows that nothing is
        // kept from a rejected file.
        EXPECT_FALSE(s->setAnimation(0, "x", true));
        RecordingRenderer renderer;
        // Drawing and advancing have no check of their own; they show that an empty skeleton can
        // stay in the scene without a crash.
        scene_->visit(renderer, Affine::identity(), {});
        harness_.advance(0.1);
        s->removeFromParent();
    }
}

TEST_F(SkeletonTest, MissingAtlasStillAnimatesButDrawsNothing) {
    // load() always names walk.atlas, so the skeleton is created directly here.
    auto* s = SkeletonAnimation::createWithJsonFile(dir_ + "walk.json", dir_ + "none.atlas");
    scene_->addChild(s);
    EXPECT_TRUE(s->isLoaded());
    EXPECT_TRUE(loggedContaining("none.atlas"));
    ASSERT_TRUE(s->setAnimation(0, "wave", false));
    harness_.advance(0.5);
    EXPECT_NEAR(rotation(s, "arm"), 45, 1e-3);
    RecordingRenderer renderer;
    scene_->visit(renderer, Affine::identity(), {});
    EXPECT_TRUE(renderer.batches.empty());
}

// An atlas that is empty, cut short or zeroed draws nothing it cannot, and says so by name.
TEST_F(SkeletonTest, DamagedAtlasIsLoggedByName) {
    const std::string atlas(kAtlas);
    const struct {
        const char* what;
        std::string bytes;
        bool drawsSomething;
    } cases[] = {
        {"empty", "", false},
        {"cut in its page settings", atlas.substr(0, atlas.find("format")), false},
        {"cut before its second region", atlas.substr(0, atlas.find("hand")), true},
        {"cut inside a number list", atlas.substr(0, atlas.find("xy: 4, 0") + 5), false},
        // The region names survive, their sizes do not.
        {"cut inside its first region", atlas.substr(0, atlas.find("  size: 4, 2")), false},
        {"cut inside its second region", atlas.substr(0, atlas.find("  size: 2, 2")), true},
        {"zeroed", std::string(atlas.size(), '\0'), false},
        {"page image missing", "\nnone.png\nbody\n  xy: 0, 0\n  size: 4, 2\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same name is written over in each round, so the expectations hold only if the atlas
        // is read from disk again on every load.
        write("walk.atlas", c.bytes);
        harness_.clearLog();
        SkeletonAnimation* s = load();
        EXPECT_TRUE(s->isLoaded()) << "the skeleton still animates";
        EXPECT_TRUE(loggedContaining("walk.atlas")) << "the line names the atlas";
        RecordingRenderer renderer;
        scene_->visit(renderer, Affine::identity(), {});
        EXPECT_EQ(!renderer.batches.empty(), c.drawsSomething);
        s->removeFromParent();
    }
    // The counter-check: without it, a loader that named the atlas in the log on every load would
    // pass all the rows above.
    write("walk.atlas", kAtlas);
    harness_.clearLog();
    load();
    EXPECT_FALSE(loggedContaining("walk.atlas")) << "a whole atlas is not logged";
}

// Both skin layouts draw the same quads; the hand shows the rotation direction, the slot colour
// and the node's opacity.
TEST_F(SkeletonTest, DrawsEachRegionAttachmentAtItsBoneInBothSkinLayouts) {
    write("object_skins.json", std::string(kSkeletonHead) + kSkinsObject + kAnimations);
    for (const char* file : {"walk.json", "object_skins.json"}) {
        SCOPED_TRACE(file);
        SkeletonAnimation* s = load(file);
        s->setPosition(100, 50);
        // An opacity below full lets the colour check at the end tell whether the node's opacity
        // is multiplied into the vertices.
        s->setOpacity(128);
        RecordingRenderer renderer;
        scene_->visit(renderer, Affine::identity(), {});
        ASSERT_EQ(renderer.batches.size(), 2u) << "the slot without an attachment draws nothing";

        const auto& body = renderer.batches[0];
        ASSERT_NE(body.texture, nullptr);
        EXPECT_EQ(body.texture->width(), 8);
        ASSERT_EQ(body.vertices.size(), 4u);
        // Vertex 0 is the lower left corner and vertex 2 the upper right: a 4 x 2 quad centred on
        // the node at (100, 50).
        EXPECT_NEAR(body.vertices[0].position.x, 98, 1e-3);
        EXPECT_NEAR(body.vertices[0].position.y, 49, 1e-3);
        EXPECT_NEAR(body.vertices[2].position.x, 102, 1e-3);
        EXPECT_NEAR(body.vertices[2].position.y, 51, 1e-3);

        // The hand's quad centre sits one unit along the hand bone, which points up.
        const auto& hand = renderer.batches[1];
        ASSERT_EQ(hand.vertices.size(), 4u);
        // The hand bone is at (100 + 10 + 20, 50), so the quad's centre is (130, 51). Its lower
        // left corner, (-1, -1) from there, becomes (1, -1) after a quarter turn
        // counter-clockwise, which is (131, 50).
        EXPECT_NEAR(hand.vertices[0].position.x, 131, 1e-3) << "counter-clockwise";
        EXPECT_NEAR(hand.vertices[0].position.y, 50, 1e-3);
        EXPECT_NEAR(hand.vertices[2].position.x, 129, 1e-3);
        EXPECT_NEAR(hand.vertices[2].position.y, 52, 1e-3);
        // The region covers columns 4 to 6 of 8 and rows 0 to 2 of 4. The lower corner has v = 0.5
        // and the upper one 0, so v runs downwards from the top of the image.
        EXPECT_NEAR(hand.vertices[0].uv.x, 0.5f, 1e-6);
        EXPECT_NEAR(hand.vertices[2].uv.x, 0.75f, 1e-6);
        EXPECT_NEAR(hand.vertices[2].uv.y, 0.0f, 1e-6);
        EXPECT_NEAR(hand.vertices[0].uv.y, 0.5f, 1e-6);
        const Color4B colour = hand.vertices[0].color;
        EXPECT_EQ(colour.r, 255);
        EXPECT_EQ(colour.g, 0);
        // 128 * 128 / 255 is 64.25, kept as 64.
        EXPECT_EQ(colour.a, 64) << "slot alpha 128 times node opacity 128";
        s->removeFromParent();
    }
}

// The shipped assets on the search paths, for as long as a test needs them.
class AssetPaths {
  public:
    // The settings belong to the shared file utilities, so one of these must be alive before a
    // file is loaded by its short name. The paths are joined as adjacent literals, which requires
    // the macro to be a string literal.
    AssetPaths() {
        fileUtils().setAssetRoot(TOVANI_SOURCE_DIR "/assets");
        fileUtils().setSearchPaths({"images", "fonts", "sounds", "particles", "skeletons", ""});
    }
    ~AssetPaths() {
        // Fixed values are put back, not the ones found on entry.
        fileUtils().setAssetRoot(".");
        fileUtils().setSearchPaths({""});
    }
};

TEST(ShippedSkeletons, HaveTheAnimationsTheGamePlays) {
    struct Case {
        const char* json;
        const char* atlas;
        std::vector<std::string> animations;
    };
    const Case cases[] = {
        {"Title.json", "Title.atlas", {"Entry", "Idle"}},
        {"Baby.json", "Baby.atlas", {"idol"}},
    };
    const std::string folder = TOVANI_SOURCE_DIR "/assets/skeletons/";
    for (const Case& c : cases) {
        // Checked by full path before any setup. One absent JSON file skips the whole test, not
        // only its own row.
        if (!fs::exists(folder + c.json)) GTEST_SKIP() << c.json << " is not generated yet";
    }
    Harness harness;
    AssetPaths paths;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto* s = SkeletonAnimation::createWithJsonFile(c.json, c.atlas, 1.0f);
        ASSERT_TRUE(s->isLoaded());
        const auto listed = s->getAnimations();
        for (const std::string& name : c.animations) {
            const auto it = std::find_if(listed.begin(), listed.end(),
                                         [&](const auto& a) { return a.first == name; });
            // Fatal, because the next line reads through the iterator.
            ASSERT_NE(it, listed.end()) << name;
            EXPECT_GT(it->second, 0) << name;
        }
        RecordingRenderer renderer;
        // The skeleton is drawn directly, without a scene and before any animation is set, so its
        // setup pose alone must produce at least one batch.
        s->visit(renderer, Affine::identity(), {});
        EXPECT_FALSE(renderer.batches.empty()) << "the atlas and its pages load";
    }
}

}  // namespace
}  // namespace engine
