// Particle systems from property lists: loading, bad files, life cycle, determinism, movement.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/file_utils.h"
#include "engine/particle_system.h"
#include "engine/random.h"
#include "engine_fixture.h"
#include "recording_renderer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Base64 of a 2x2 white PNG, and of a gzip'd 3x1 red PNG (as particle designer embeds them).
constexpr const char* kRawPng2x2 =
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAADklEQVR4nGP4DwUMMAYAj4IP8TylVlEAAAAASUVORK5C"
    "YII=";
constexpr const char* kGzipPng3x1 =
    "H4sIAAAAAAACA+sM8HPn5ZLiYmBg4PX0cAkC0sxAzMjBBiSlH4hsAVJ8ni6OIRVzkn+cP/BBvo1R7Rnr70SdeA6gDIOn"
    "q5/LOqeEJgDqC1eKRwAAAA==";

using Entries = std::map<std::string, std::string>;

// std::to_string writes fixed notation with six decimals, so 0.2 becomes 0.200000. Values that
// need exponent form, such as 1e30, are written out by hand where a test wants them.
std::string real(double v) {
    return "<real>" + std::to_string(v) + "</real>";
}
std::string integer(int v) {
    return "<integer>" + std::to_string(v) + "</integer>";
}
// The text goes in without XML escaping, so it must not contain characters such as & or <.
std::string text(const std::string& s) {
    return "<string>" + s + "</string>";
}

// Twenty particles a second that live one second, rising at 50 points a second.
Entries baseEntries() {
    // No entry gives the emission rate: it follows from maxParticles divided by particleLifespan,
    // here 20 / 1 = 20 a second. A test that changes either one changes the rate as well.
    return {
        {"maxParticles", real(20)},
        {"duration", real(-1)},
        {"emitterType", integer(0)},
        {"particleLifespan", real(1)},
        {"particleLifespanVariance", real(0)},
        {"speed", real(50)},
        {"angle", real(90)},
        {"angleVariance", real(10)},
        {"sourcePositionx", real(400)},
        {"sourcePositiony", real(300)},
        {"sourcePositionVariancex", real(4)},
        {"startParticleSize", real(8)},
        {"finishParticleSize", real(-1)},
        {"startColorRed", real(1)},
        {"startColorGreen", real(1)},
        {"startColorBlue", real(1)},
        {"startColorAlpha", real(1)},
        {"finishColorAlpha", real(0)},
        {"blendFuncSource", integer(770)},
        {"blendFuncDestination", integer(771)},
        {"textureFileName", text("dot.png")},
        {"yCoordFlipped", "<true/>"},
    };
}

// Lays overrides over a copy of the entries: a value replaces or adds its key, and an empty value
// removes the key. The argument is taken by value, so the caller's map stays as it was.
Entries with(Entries entries, const Entries& overrides) {
    for (const auto& [key, value] : overrides) {
        if (value.empty()) {
            entries.erase(key);
        } else {
            entries[key] = value;
        }
    }
    return entries;
}

// The values must already carry their own tags, as real(), integer() and text() produce them. The
// map keeps keys sorted, so the same entries give the same file.
std::string plist(const Entries& entries) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : entries) out += "  <key>" + key + "</key>" + value + "\n";
    return out + "</dict>\n</plist>\n";
}

// Each test has a temporary folder as its only search path, with a small white dot.png for the
// particles. add() writes a property list there, loads it and puts the system in the scene under
// its file name, so inScene() can ask about a system by name after it may have been freed.
class ParticleTest : public testing::EngineTest {
  protected:
    ParticleTest() {
        std::string pattern = ::testing::TempDir() + "particle_test.XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        dir_ = pattern;
        previousPaths_ = fileUtils().searchPaths();
        fileUtils().setSearchPaths({dir_});
        // Sixteen pixels of four bytes, all 255: an opaque white square.
        std::vector<uint8_t> white(4 * 4 * 4, 255);
        EXPECT_TRUE(writePng(dir_ + "/dot.png", 4, 4, white.data()));
        // The texture cache outlives a test and finds images by name, so without this a dot.png
        // from an earlier test's folder could be used again.
        textureCache().removeAllTextures();
    }
    ~ParticleTest() override {
        // The cached images come from the folder about to be deleted, so they must not be left for
        // later tests.
        textureCache().removeAllTextures();
        fileUtils().setSearchPaths(previousPaths_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void write(const std::string& name, const std::string& content) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything loads it.
        std::ofstream(dir_ + "/" + name) << content;
    }
    ParticleSystem* add(const std::string& name, const Entries& entries, Vec2 at = {300, 200}) {
        write(name, plist(entries));
        ParticleSystem* system = ParticleSystem::create(name);
        system->setName(name);
        // This sets the system's place: with the default argument it stands at (300, 200), not at
        // the 400 and 300 that the file gives as source position.
        system->setPosition(at);
        scene_->addChild(system);
        return system;
    }
    bool inScene(const std::string& name) const { return scene_->getChildByName(name) != nullptr; }
    int loggedContaining(const std::string& part) const {
        int n = 0;
        for (const std::string& line : harness_.logLines())
            n += line.find(part) != std::string::npos;
        return n;
    }
    // The centres of the particle quads as drawn.
    std::vector<Vec2> drawnCentres(BlendMode* blend = nullptr) {
        testing::RecordingRenderer renderer;
        Director::get().drawScene(renderer);
        std::vector<Vec2> centres;
        for (const auto& batch : renderer.batches) {
            if (blend) *blend = batch.blend;
            // Adding 3 to q, rather than subtracting from size(), keeps an empty batch from
            // wrapping the unsigned number round.
            for (size_t q = 0; q + 3 < batch.vertices.size(); q += 4) {
                Vec2 sum;
                for (size_t k = 0; k < 4; ++k) sum += batch.vertices[q + k].position;
                centres.push_back(sum / 4);
            }
        }
        return centres;
    }

    std::string dir_;
    std::vector<std::string> previousPaths_;
};

TEST_F(ParticleTest, LoadsEachKindOfDefinition) {
    struct Case {
        const char* name;
        Entries overrides;
        float duration;
        ParticlePositionType type;
        // The size tells which image was used: dot.png is 4 by 4, the gzip'd one 3 by 1 and the
        // plain embedded one 2 by 2.
        Size texture;
        BlendMode blend;
        float maxDistance;  // from the emitter, after half a second
    };
    // Half a second at 50 points a second is 25, and the source spread adds 4, so 40 is a loose
    // bound for the moving kinds. The radial kind is held to its maxRadius of 30 plus rounding. In
    // embedded_png.plist the named file does not exist, so the embedded image has to take its
    // place without a log line.
    const Case cases[] = {
        {"gravity_endless.plist", {}, -1, ParticlePositionType::Free, {4, 4}, BlendMode::Alpha, 40},
        {"gravity_finite.plist",
         {{"duration", real(2)}},
         2,
         ParticlePositionType::Free,
         {4, 4},
         BlendMode::Alpha,
         40},
        {"radial.plist",
         {{"emitterType", integer(1)},
          {"maxRadius", real(30)},
          {"minRadius", real(0)},
          {"rotatePerSecond", real(180)},
          {"sourcePositionVariancex", real(0)}},
         -1,
         ParticlePositionType::Free,
         {4, 4},
         BlendMode::Alpha,
         30.5f},
        {"grouped.plist",
         {{"positionType", integer(2)}},
         -1,
         ParticlePositionType::Grouped,
         {4, 4},
         BlendMode::Alpha,
         40},
        {"relative.plist",
         {{"positionType", integer(1)}},
         -1,
         ParticlePositionType::Relative,
         {4, 4},
         BlendMode::Alpha,
         40},
        {"embedded_gzip.plist",
         {{"textureFileName", ""}, {"textureImageData", text(kGzipPng3x1)}},
         -1,
         ParticlePositionType::Free,
         {3, 1},
         BlendMode::Alpha,
         40},
        {"embedded_png.plist",
         {{"textureFileName", text("not_shipped.png")}, {"textureImageData", text(kRawPng2x2)}},
         -1,
         ParticlePositionType::Free,
         {2, 2},
         BlendMode::Alpha,
         40},
        {"additive.plist",
         {{"blendFuncDestination", integer(1)}},
         -1,
         ParticlePositionType::Free,
         {4, 4},
         BlendMode::Additive,
         40},
        {"premultiplied.plist",
         {{"blendFuncSource", integer(1)}},
         -1,
         ParticlePositionType::Free,
         {4, 4},
         BlendMode::Alpha,
         40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* system = add(c.name, with(baseEntries(), c.overrides));
        EXPECT_EQ(system->getFile(), c.name);
        EXPECT_EQ(system->getDuration(), c.duration);
        EXPECT_EQ(system->getPositionType(), c.type);
        ASSERT_NE(system->getTexture(), nullptr);
        EXPECT_EQ(system->getTexture()->width(), c.texture.width);
        EXPECT_EQ(system->getTexture()->height(), c.texture.height);
        EXPECT_TRUE(system->isActive());

        // Thirty frames are half a second, so about 20 * 0.5 = 10 particles are alive; the bounds
        // allow one either way.
        frames(30);
        // Twenty a second from the first frame on.
        EXPECT_GE(system->getParticleCount(), 9);
        EXPECT_LE(system->getParticleCount(), 11);
        // Particles do not count towards the node's size, so its bounding box is just the point
        // where it stands.
        EXPECT_EQ(system->getContentSize(), Size());
        EXPECT_EQ(system->getBoundingBox(), Rect(300, 200, 0, 0));
        BlendMode blend = BlendMode::Alpha;
        const std::vector<Vec2> centres = drawnCentres(&blend);
        // Each live particle is drawn as exactly one quad.
        EXPECT_EQ(static_cast<int>(centres.size()), system->getParticleCount());
        EXPECT_EQ(blend, c.blend);
        for (const Vec2& p : centres) EXPECT_LE(p.distance({300, 200}), c.maxDistance);
        // Taken out so that the next case's drawing shows only its own particles.
        system->removeFromParent();
    }
    // Checked after the loop, so it covers all the cases: none of these definitions may cause a
    // complaint.
    EXPECT_EQ(loggedContaining("particles:"), 0);
}

TEST_F(ParticleTest, ABadFileGivesAnEmptySystemAndOneLogLine) {
    struct Case {
        const char* name;
        const char* content;  // null: the file is not there
    };
    const Case cases[] = {
        {"not_xml.plist", "this is <<< not a property list"},
        {"no_dict.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>"},
        {"missing.plist", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts below are for this file alone, so lines from the case before must go.
        harness_.clearLog();
        if (c.content) write(c.name, c.content);
        ParticleSystem* system = ParticleSystem::create(c.name);
        scene_->addChild(system);
        // A full second, long enough to show that nothing is born late and that the empty system
        // is not removed by itself.
        frames(60);
        EXPECT_EQ(system->getParticleCount(), 0);
        EXPECT_FALSE(system->isActive());
        EXPECT_EQ(system->getTexture(), nullptr);
        EXPECT_EQ(system->getParent(), scene_);
        EXPECT_TRUE(drawnCentres().empty());
        // Exactly one line is logged and it names the file: a failure reported at two levels, by
        // the reader and by the particle code, would break one of these two counts.
        EXPECT_EQ(loggedContaining("particles:"), 1);
        EXPECT_EQ(loggedContaining(c.name), 1);
    }
}

// A damaged file that asks for a hundred million particles, or gives numbers no whole number
// can hold, plays with a capped system and says so once per number.
TEST_F(ParticleTest, AbsurdNumbersAreCappedOrIgnoredAndLogged) {
    write("greedy.plist", plist(with(baseEntries(), {{"maxParticles", real(1e8)},
                                                     {"particleLifespan", real(100)},
                                                     {"emitterType", "<real>1e30</real>"},
                                                     {"positionType", "<real>nan</real>"}})));
    // Clears the log before loading, so that the counts below belong to this file.
    harness_.clearLog();
    ParticleSystem* system = ParticleSystem::create("greedy.plist");
    scene_->addChild(system);
    // The three lines are for maxParticles, emitterType and positionType. The lifespan of 100 is
    // an ordinary number and passes without one.
    EXPECT_EQ(loggedContaining("greedy.plist"), 3);
    EXPECT_EQ(loggedContaining("asks for 100000000 particles"), 1);
    // Ten seconds against a lifespan of 100: no particle dies of age, so the count can only climb
    // towards the cap.
    frames(600);
    EXPECT_GT(system->getParticleCount(), 0);
    EXPECT_LE(system->getParticleCount(), ParticleSystem::kMostParticles);
    // A positionType that is not a number leaves the type at Free.
    EXPECT_EQ(system->getPositionType(), engine::ParticlePositionType::Free);
}

TEST_F(ParticleTest, OnlyAFiniteStoppedEmptySystemWithAutoRemovalLeavesItsParent) {
    struct Case {
        const char* name;
        float duration;
        bool autoRemove;
        bool stopAtOnce;
        bool removed;
    };
    // Removal needs both a finite duration and the auto-remove flag. Stopping an endless system
    // does not make it finite, so endless_stopped.plist stays. A finite one stopped before its
    // first frame leaves too, though it never had a particle.
    const Case cases[] = {
        {"finite.plist", 0.2f, true, false, true},
        {"endless.plist", -1, true, false, false},
        {"finite_kept.plist", 0.2f, false, false, false},
        {"stopped_at_once.plist", 0.2f, true, true, true},
        {"stopped_at_once_kept.plist", 0.2f, false, true, false},
        {"endless_stopped.plist", -1, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* system = add(
            c.name,
            with(baseEntries(), {{"duration", real(c.duration)}, {"particleLifespan", real(0.5)}}));
        system->setAutoRemoveOnFinish(c.autoRemove);
        // Stopped before any frame has run, so nothing has been born yet.
        if (c.stopAtOnce) system->stopSystem();
    }
    // Ten seconds, far beyond the 0.2 of emission plus 0.5 of life that the finite systems need.
    // All six run side by side.
    frames(600);
    // Looked up by name, because the pointers of systems that have left may no longer be valid.
    for (const Case& c : cases) EXPECT_EQ(inScene(c.name), !c.removed) << c.name;
}

TEST_F(ParticleTest, AFiniteSystemLeavesRightAfterItsLastParticleDies) {
    ParticleSystem* system =
        add("burst.plist",
            with(baseEntries(), {{"duration", real(0.2)}, {"particleLifespan", real(0.5)}}));
    frames(18);  // 0.3 s: emission is over, particles live on
    EXPECT_FALSE(system->isActive());
    EXPECT_GT(system->getParticleCount(), 0);
    frames(18);  // 0.6 s: the last ones, born near 0.2 s, still live
    EXPECT_TRUE(inScene("burst.plist"));
    EXPECT_GT(system->getParticleCount(), 0);
    frames(9);  // 0.75 s
    EXPECT_FALSE(inScene("burst.plist"));
}

TEST_F(ParticleTest, StopLetsLiveParticlesFinishAndResetStartsAfresh) {
    ParticleSystem* system = add("stream.plist", baseEntries());
    frames(30);
    int alive = system->getParticleCount();
    ASSERT_GT(alive, 0);
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    // Checked frame by frame, since a single late birth could be hidden by deaths if only the end
    // were compared.
    for (int k = 0; k < 30; ++k) {
        frames(1);
        EXPECT_LE(system->getParticleCount(), alive);
        alive = system->getParticleCount();
    }
    // Half a second after the stop, particles born just before it have lived only half of their
    // one second.
    EXPECT_GT(alive, 0);
    // Seventy frames after the stop, about 1.17 s, even the youngest particle has passed its one
    // second.
    frames(40);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_TRUE(inScene("stream.plist"));

    // The system has been stopped and empty for a while, which must not keep resetSystem() from
    // starting it again.
    frames(10);
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    frames(15);
    const int restarted = system->getParticleCount();
    EXPECT_GT(restarted, 0);
    // Resetting a running system drops its live particles at once instead of letting them finish.
    system->resetSystem();
    EXPECT_EQ(system->getParticleCount(), 0);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
    // The wide variances make the random numbers visible in the positions; without them two seeds
    // could look alike.
    write("seeded.plist", plist(with(baseEntries(), {{"speedVariance", real(30)},
                                                     {"angleVariance", real(180)},
                                                     {"particleLifespanVariance", real(0.4)}})));
    // The generator is shared, so it is seeded just before the system is created, and only one
    // system is in the scene during a run. Anything else that drew numbers in between would shift
    // the sequence.
    const auto run = [&](uint32_t seed) {
        sharedRandom().seed(seed);
        ParticleSystem* system = ParticleSystem::create("seeded.plist");
        system->setPosition(500, 300);
        scene_->addChild(system);
        frames(45);
        const std::vector<Vec2> centres = drawnCentres();
        system->removeFromParent();
        // One more frame lets the removed system go before the next run begins.
        frames(1);
        return centres;
    };
    const std::vector<Vec2> first = run(7);
    const std::vector<Vec2> again = run(7);
    const std::vector<Vec2> other = run(8);
    // Two empty lists would also be equal, so the comparison means something only when particles
    // were drawn.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

TEST_F(ParticleTest, FreeParticlesStayWhereTheyWereBornGroupedOnesMoveWithTheEmitter) {
    struct Case {
        const char* name;
        ParticlePositionType type;
        Vec2 expected;
    };
    const Case cases[] = {
        {"free.plist", ParticlePositionType::Free, {200, 200}},
        {"grouped_move.plist", ParticlePositionType::Grouped, {500, 300}},
        {"relative_move.plist", ParticlePositionType::Relative, {500, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Still particles: no speed, no spread, a long life.
        ParticleSystem* system = add(c.name,
                                     with(baseEntries(), {{"speed", real(0)},
                                                          {"sourcePositionVariancex", real(0)},
                                                          {"particleLifespan", real(10)},
                                                          {"maxParticles", real(10)}}),
                                     {200, 200});
        // Set before the first frame, so every particle is born under this type.
        system->setPositionType(c.type);
        // The rate is 10 / 10 = 1 a second, so 2.5 seconds bring a few particles, none of them
        // near the end of its ten-second life.
        frames(150);
        ASSERT_GT(system->getParticleCount(), 0);
        // Moved only after the births, and drawn with no frame in between, so any shift comes from
        // the position type alone. Free particles stay at (200, 200); the others go along to (500,
        // 300).
        system->setPosition(500, 300);
        for (const Vec2& p : drawnCentres()) {
            EXPECT_NEAR(p.x, c.expected.x, 1e-3);
            EXPECT_NEAR(p.y, c.expected.y, 1e-3);
        }
        system->removeFromParent();
    }
}

// Every quad of a system as drawn: positions, colours and texture corners.
std::vector<float> drawnQuads(ParticleSystem& system) {
    // Draws this one system directly, so it need not be in a scene.
    testing::RecordingRenderer renderer;
    system.draw(renderer, Affine{}, DrawState{});
    std::vector<float> out;
    for (const auto& batch : renderer.batches) {
        for (const Vertex& v : batch.vertices) {
            // Six numbers a vertex, x and y first, then the texture corner, red and alpha. A quad
            // is thus 4 * 6 = 24 numbers, a layout that
            // ARadialParticleTurnsAtItsSpeedWhenDrawnLate relies on.
            out.insert(out.end(), {v.position.x, v.position.y, v.uv.x, v.uv.y,
                                   static_cast<float>(v.color.r), static_cast<float>(v.color.a)});
        }
    }
    return out;
}

// A system drawn only now and then shows, when it is drawn, exactly what one drawn after every
// step shows: its particles' motion is the same whether it is brought up to date each frame or
// all at once, with even steps or uneven ones, and particles that died in between are gone.
TEST_F(ParticleTest, DrawingNowAndThenShowsExactlyWhatDrawingEveryStepShows) {
    const struct {
        const char* name;
        Entries entries;
    } kinds[] = {
        {"gravity.plist", with(baseEntries(), {{"gravityx", real(-20)},
                                               {"radialAcceleration", real(15)},
                                               {"tangentialAcceleration", real(-9)},
                                               {"particleLifespanVariance", real(0.5)},
                                               {"rotationEnd", real(90)},
                                               {"finishParticleSize", real(2)}})},
        {"radial.plist", with(baseEntries(), {{"emitterType", integer(1)},
                                              {"maxRadius", real(30)},
                                              {"minRadius", real(5)},
                                              {"rotatePerSecond", real(180)},
                                              {"rotatePerSecondVariance", real(90)},
                                              {"particleLifespanVariance", real(0.5)}})},
    };
    const double evenSteps[] = {1.0 / 60};
    const double unevenSteps[] = {1.0 / 60, 1.0 / 30, 0.021, 1.0 / 60, 0.004};
    // Between looks 61 and 149 the rarely drawn run goes 88 steps undrawn, about 1.47 s with even
    // steps, while lives run from about 0.5 to 1.5 s. Nearly all particles are replaced in that
    // gap. The neighbours 60 and 61, and 149 and 150, check a catch-up of a single step.
    const std::set<int> looks = {1, 17, 60, 61, 149, 150};
    for (const auto& kind : kinds) {
        write(kind.name, plist(kind.entries));
        // Spans let the array of one step and the array of five go through the same loop.
        for (const auto& steps :
             {std::span<const double>(evenSteps), std::span<const double>(unevenSteps)}) {
            SCOPED_TRACE(std::string(kind.name) + (steps.size() == 1 ? " even" : " uneven"));
            auto run = [&](bool drawEveryStep) {
                // Both runs start from the same seed, so the same particles are born and drawing
                // is the only difference.
                sharedRandom().seed(5);
                // Not in the scene: only these steps move it (it is freed with the next frame).
                ParticleSystem* system = ParticleSystem::create(kind.name);
                std::vector<std::vector<float>> seen;
                for (int i = 1; i <= 150; ++i) {
                    // The steps repeat in a cycle. As i starts at 1, the uneven list begins with
                    // its second entry, 1/30, in both runs alike.
                    system->update(steps[static_cast<size_t>(i) % steps.size()]);
                    if (drawEveryStep || looks.count(i)) {
                        // In the run drawn every step, quads outside the looks are thrown away:
                        // the drawing itself is what might disturb the motion.
                        std::vector<float> quads = drawnQuads(*system);
                        if (looks.count(i)) seen.push_back(std::move(quads));
                    }
                }
                return seen;
            };
            const auto everyStep = run(true);
            const auto nowAndThen = run(false);
            // The loop below indexes both lists by look, so a missing look must end the test here.
            ASSERT_EQ(everyStep.size(), looks.size());
            // Keeps the comparison from passing on two systems that drew nothing.
            EXPECT_FALSE(everyStep.back().empty());
            for (size_t k = 0; k < looks.size(); ++k) {
                // Compared with no tolerance: the motion must come out number for number the same,
                // and catching up in one long step could already differ in the last digits.
                EXPECT_EQ(everyStep[k], nowAndThen[k]) << "look " << k;
            }
        }
    }
}

// One radial particle seen a second after its birth has turned a quarter of its circle, whether
// it was drawn in between or not.
TEST_F(ParticleTest, ARadialParticleTurnsAtItsSpeedWhenDrawnLate) {
    // Two a second at most, each living two seconds: the first is born on the 61st step.
    write("turning.plist", plist(with(baseEntries(), {{"emitterType", integer(1)},
                                                      {"maxParticles", real(2)},
                                                      {"particleLifespan", real(2)},
                                                      {"angleVariance", real(0)},
                                                      {"sourcePositionVariancex", real(0)},
                                                      {"maxRadius", real(30)},
                                                      {"minRadius", real(30)},
                                                      {"rotatePerSecond", real(90)}})));
    // Both ways must reach the same place, so the expected numbers below do not depend on
    // drawEveryStep.
    for (const bool drawEveryStep : {true, false}) {
        SCOPED_TRACE(drawEveryStep ? "drawn every step" : "drawn once");
        ParticleSystem* system = ParticleSystem::create("turning.plist");
        for (int i = 1; i <= 120; ++i) {
            system->update(1.0 / 60);
            if (drawEveryStep) drawnQuads(*system);
        }
        // At one birth a second, the second particle is not due until just after step 120, so
        // exactly one is alive.
        ASSERT_EQ(system->getParticleCount(), 1);
        const std::vector<float> quads = drawnQuads(*system);
        ASSERT_EQ(quads.size(), 4u * 6u);
        Vec2 centre;
        // Each corner is divided by four as it is added, which gives the average of the four.
        for (size_t k = 0; k < 4; ++k) centre += Vec2{quads[k * 6], quads[k * 6 + 1]} / 4;
        // Born at 90 degrees, a point 30 below the centre; 90 degrees on, 30 to its right.
        EXPECT_NEAR(centre.x, 30, 0.05);
        // Steps 61 to 120 are sixty, so the turn is 90 degrees a second for one second. Each step
        // turns 1.5 degrees, which moves the particle about 0.79 along a circle of radius 30, so a
        // tolerance of 0.05 notices a turn that is even one step short or long.
        EXPECT_NEAR(centre.y, 0, 0.05);
    }
}

}  // namespace
}  // namespace engine
