// The spa's tools and elements as data, and the build step that lays them out in order.
#include <string>
#include <type_traits>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/random.h"
#include "game/activities/mommy/mommy_spa.h"
#include "game/core/shared.h"
#include "game/core/sprite_helpers.h"

namespace game {
namespace spa {

using engine::Vec2;

// clang-format off
constexpr std::array<ToolEntry, kToolCount> kTools = {{
    // icon, in use, panel, pick-up, arrow at,
    //   in use from finger, hit box from finger, hit box scale, icon hidden while held,
    //   in use at rest from panel, in use shown at rest, icon shown at rest,
    //   hide hand at end, drops at end, next panel phase, after seconds
    {"Panel_Tool1.png", "SpaView_UseTool1.png", {286, 74}, PickUp::GlidingHand, {},
        {-100, 30}, {-200, 60}, 1.0f, false,
        {}, true, true,
        true, Drops::Unchanged, 0, 0},
    {"Panel_Tool2.png", "SpaView_UseTool2.png", {588, 78}, PickUp::ShowerOn, {},
        {0, 100}, {-50, 100}, 1.0f, true,
        {}, false, true,
        true, Drops::Wet, 0, 0},
    {"Panel_Tool3.png", "SpaView_UseTool3.png", {905, 67}, PickUp::GlidingHand, {},
        {}, {}, 1.0f, true,
        {}, false, true,
        true, Drops::Dry, 1, 0.2},
    {"Panel_Tool4.png", "SpaView_UseTool4.png", {284, 110}, PickUp::GlidingHand, {},
        {}, {0, 50}, 1.0f, true,
        {}, false, true,
        true, Drops::Wet, 0, 0},
    {"Panel_Tool5.png", "SpaView_UseTool3.png", {583, 65}, PickUp::GlidingHand, {},
        {}, {}, 1.0f, true,
        {}, false, true,
        true, Drops::Dry, 0, 0},
    {"Panel_Tool6.png", "SpaView_UseTool6.png", {908, 76}, PickUp::NoseRing, {},
        {}, {}, 1.0f, false,
        {}, false, true,
        false, Drops::Unchanged, 2, 0.5},
    {"Panel_Tool7.png", "SpaView_UseTool7.png", {292, 61}, PickUp::PimpleRings, {},
        {}, {-60, 130}, 0.5f, true,
        {}, false, true,
        false, Drops::Unchanged, 0, 0},
    {"Panel_Tool8.png", "SpaView_UseTool8.png", {587, 62}, PickUp::EyebrowArrows, {},
        {}, {-60, 45}, 0.3f, true,
        {}, false, true,
        false, Drops::Unchanged, 0, 0},
    {"Panel_Tool6_1.png", "SpaView_UseTool9.png", {908, 76}, PickUp::EyeArrow, {532, 332},
        {}, {}, 1.0f, false,
        {-20, 20}, true, true,
        false, Drops::Unchanged, 0, 0},
    {"SpaView_UseTool9_1.png", "SpaView_UseTool9_1.png", {908, 76}, PickUp::EyeArrow, {623, 338},
        {}, {}, 1.0f, false,
        {20, 0}, true, false,
        false, Drops::Unchanged, 0, 0},
}};

constexpr std::array<Vec2, kDropCount> kDropPositions = {{
    {539, 416}, {571, 405}, {588, 421}, {519, 324}, {543, 318}, {532, 297},
    {601, 321}, {624, 323}, {621, 293}, {594, 272}, {556, 270},
}};

constexpr std::array<Vec2, kSteamPointCount> kSteamPointPositions = {{
    {535, 416}, {561, 427}, {580, 405}, {598, 425}, {519, 336}, {530, 314},
    {550, 329}, {541, 292}, {560, 274}, {587, 268}, {594, 332}, {618, 330},
    {638, 337}, {605, 311}, {629, 314}, {617, 296}, {605, 287}, {575, 332},
    {576, 366}, {577, 384}, {622, 411}, {518, 402}, {557, 404},
}};

constexpr std::array<Vec2, kPimpleCount> kPimplePositions = {{
    {551, 417}, {582, 408}, {608, 419}, {518, 328}, {542, 323},
    {532, 307}, {537, 287}, {587, 266}, {618, 294},
}};

constexpr std::array<Vec2, kEyebrowPieceCount> kEyebrowLeftPositions = {{
    {548, 397}, {537, 398}, {520, 402}, {501, 392},
}};
constexpr std::array<Vec2, kEyebrowPieceCount> kEyebrowRightPositions = {{
    {602, 395}, {617, 399}, {630, 401}, {647, 393},
}};
// clang-format on

}  // namespace spa

namespace {

using engine::Vec2;

enum class Kind { Sprite, Particles, Container };

// Where a built node is kept: a field, or one copy of an array field.
using Keep = void (*)(MommySpa&, int copy, engine::Node* node);
template <auto Field>
void keep(MommySpa& spa, int copy, engine::Node* node) {
    auto& field = spa.*Field;
    using F = std::remove_reference_t<decltype(field)>;
    if constexpr (std::is_array_v<F>) {
        field[copy] = static_cast<std::remove_extent_t<F>>(node);
    } else {
        (void)copy;
        field = static_cast<F>(node);
    }
}

// The node an element is added to (the activity layer when none is given).
using ParentOf = engine::Node* (*)(MommySpa&);
template <auto Field>
engine::Node* in(MommySpa& spa) {
    return spa.*Field;
}
template <auto Field, int Copy>
engine::Node* inCopy(MommySpa& spa) {
    return (spa.*Field)[Copy];
}

// One row of the element table; a row with several positions (or one per tool) builds that
// many copies, named "name[k]".
struct Element {
    const char* name;
    Kind kind;
    const char* file = nullptr;                       // "%d" is the copy's number, k + 1
    const char* spa::ToolEntry::*toolFile = nullptr;  // one file per tool instead
    Vec2 position = {};
    std::span<const Vec2> positions = {};
    bool atToolPanel = false;  // one copy per tool, at its panel position
    Vec2 shift = {};
    bool atWindowCentre = false;
    ParentOf parent = nullptr;
    int z = 0;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    bool visible = true;
    int opacity = 255;
    bool flippedX = false;
    Keep keep = nullptr;
};

constexpr Vec2 kBackdropAt{kCentreX, kCentreY};

// clang-format off
const Element kSpaElements[] = {
    {.name = "background", .kind = Kind::Sprite, .file = "Spa_BG.png", .position = kBackdropAt},
    {.name = "gridContainer", .kind = Kind::Container, .keep = keep<&MommySpa::gridContainer>},
    {.name = "soundGate", .kind = Kind::Sprite, .file = "Spa_BG.png", .position = kBackdropAt,
     .parent = in<&MommySpa::gridContainer>, .keep = keep<&MommySpa::soundGate>},
    {.name = "bubbles", .kind = Kind::Particles, .file = kBubblesParticle, .atWindowCentre = true},
    {.name = "mommy", .kind = Kind::Sprite, .file = "Spa_mommy.png", .position = {581, 26},
     .keep = keep<&MommySpa::mommy>},
    {.name = "eyesClosed", .kind = Kind::Sprite, .file = "Mommy_Eyeblink.png",
     .position = {575, 362}, .visible = false, .keep = keep<&MommySpa::eyesClosed>},
    {.name = "eyebrowDirtLeft", .kind = Kind::Sprite, .file = "SpaView_EyebrowDirt%d.png",
     .positions = spa::kEyebrowLeftPositions, .flippedX = true,
     .keep = keep<&MommySpa::eyebrowDirtLeft>},
    {.name = "eyebrowDirtRight", .kind = Kind::Sprite, .file = "SpaView_EyebrowDirt%d.png",
     .positions = spa::kEyebrowRightPositions, .keep = keep<&MommySpa::eyebrowDirtRight>},
    {.name = "noseDirt", .kind = Kind::Sprite, .file = "SpaView_NoseDirt.png",
     .position = {574, 325}, .keep = keep<&MommySpa::noseDirt>},
    {.name = "faceDirt", .kind = Kind::Sprite, .file = "SpaView_FaceDirt.png",
     .position = {574, 347}, .keep = keep<&MommySpa::faceDirt>},
    {.name = "eyeDirtLeft", .kind = Kind::Sprite, .file = "SpaView_EyeDirtL.png",
     .position = {534, 340}, .keep = keep<&MommySpa::eyeDirtLeft>},
    {.name = "eyeDirtRight", .kind = Kind::Sprite, .file = "SpaView_EyeDirtR.png",
     .position = {612, 342}, .keep = keep<&MommySpa::eyeDirtRight>},
    {.name = "eyeMaskLeft", .kind = Kind::Sprite, .file = "SpaView_EyeMaskL.png",
     .position = spa::kEyeMaskLeftAt, .visible = false, .keep = keep<&MommySpa::eyeMaskLeft>},
    {.name = "eyeMaskRight", .kind = Kind::Sprite, .file = "SpaView_EyeMaskR.png",
     .position = spa::kEyeMaskRightAt, .visible = false, .keep = keep<&MommySpa::eyeMaskRight>},
    {.name = "faceMask", .kind = Kind::Sprite, .file = "SpaUse_Mask1.png", .position = {572, 341},
     .opacity = 0, .keep = keep<&MommySpa::faceMask>},
    {.name = "pimples", .kind = Kind::Sprite, .file = "SpaView_Pimple1.png",
     .positions = spa::kPimplePositions, .keep = keep<&MommySpa::pimples>},
    {.name = "pimpleRings", .kind = Kind::Particles, .file = kRingHintParticle,
     .positions = spa::kPimplePositions, .scaleX = 0.5f, .scaleY = 0.5f, .visible = false,
     .keep = keep<&MommySpa::pimpleRings>},
    {.name = "toolPanel", .kind = Kind::Sprite, .file = "SpaView_Penal.png", .position = {568, -5},
     .scaleX = 1.5f, .scaleY = 1.0f, .keep = keep<&MommySpa::toolPanel>},
    {.name = "toolIcons", .kind = Kind::Sprite, .toolFile = &spa::ToolEntry::iconFile,
     .atToolPanel = true, .shift = {spa::kParkedOffset, 0}, .z = 5, .opacity = kOpacityWaiting,
     .keep = keep<&MommySpa::toolIcons>},
    {.name = "toolInUse", .kind = Kind::Sprite, .toolFile = &spa::ToolEntry::inUseFile,
     .atToolPanel = true, .shift = {spa::kParkedOffset, 0}, .z = 10,
     .keep = keep<&MommySpa::toolInUse>},
    {.name = "showerParticles", .kind = Kind::Particles, .file = "shower_view1_particle 2.plist",
     .position = {45, 171}, .parent = inCopy<&MommySpa::toolInUse, 1>, .z = -1, .rotation = 20,
     .keep = keep<&MommySpa::showerParticles>},
    {.name = "steamParticles", .kind = Kind::Particles, .file = "Steam.plist",
     .position = {50, 119}, .parent = inCopy<&MommySpa::toolInUse, 3>,
     .keep = keep<&MommySpa::steamParticles>},
    {.name = "steamPoints", .kind = Kind::Sprite, .file = kHitBoxImage,
     .positions = spa::kSteamPointPositions, .z = -10, .scaleX = 0.7f, .scaleY = 0.7f,
     .visible = false, .keep = keep<&MommySpa::steamPoints>},
    {.name = "waterDrops", .kind = Kind::Sprite, .file = "water_drop.png",
     .positions = spa::kDropPositions, .opacity = 0, .keep = keep<&MommySpa::waterDrops>},
    {.name = "toolHitBox", .kind = Kind::Sprite, .file = kHitBoxImage, .z = -10,
     .visible = false, .keep = keep<&MommySpa::toolHitBox>},
    {.name = "noseStrip", .kind = Kind::Sprite, .file = "SpaView_UseTool6.png",
     .position = spa::kNoseStripAt, .scaleX = 1.1f, .scaleY = 1.1f, .visible = false,
     .keep = keep<&MommySpa::noseStrip>},
    {.name = "noseRing", .kind = Kind::Particles, .file = kRingHintParticle,
     .position = {577, 323}, .visible = false, .keep = keep<&MommySpa::noseRing>},
};
// clang-format on

int copiesOf(const Element& e) {
    if (e.atToolPanel) return spa::kToolCount;
    return e.positions.empty() ? 1 : static_cast<int>(e.positions.size());
}

std::string fileOf(const Element& e, int copy) {
    if (e.toolFile) return spa::kTools[copy].*e.toolFile;
    std::string file = e.file ? e.file : "";
    const auto mark = file.find("%d");
    if (mark != std::string::npos) file.replace(mark, 2, std::to_string(copy + 1));
    return file;
}

Vec2 positionOf(const Element& e, int copy) {
    if (e.atWindowCentre) {
        const engine::Size win = engine::Director::get().getWinSize();
        return {win.width * 0.5f, win.height * 0.5f};
    }
    Vec2 at = e.position;
    if (e.atToolPanel) at = spa::kTools[copy].panelPosition;
    if (!e.positions.empty()) at = e.positions[copy];
    return at + e.shift;
}

std::string nameOf(const Element& e, int copy) {
    if (copiesOf(e) == 1) return e.name;
    return std::string(e.name) + "[" + std::to_string(copy) + "]";
}

engine::Node* build(const Element& e, int copy, engine::Node* parent) {
    const Vec2 at = positionOf(e, copy);
    engine::Node* node = nullptr;
    switch (e.kind) {
        case Kind::Sprite: {
            engine::Sprite* sprite =
                createSprite(parent, fileOf(e, copy), at, e.scaleX, e.scaleY, e.z);
            sprite->setFlippedX(e.flippedX);
            node = sprite;
            break;
        }
        case Kind::Particles: {
            engine::ParticleSystem* particles = engine::ParticleSystem::create(fileOf(e, copy));
            // The game stops and restarts these and keeps them in fields: they must outlive
            // a finished emission.
            particles->setAutoRemoveOnFinish(false);
            particles->setPosition(at);
            particles->setScale(e.scaleX, e.scaleY);
            parent->addChild(particles, e.z);
            node = particles;
            break;
        }
        case Kind::Container:
            node = engine::Node::create<engine::Node>();
            node->setPosition(at);
            parent->addChild(node, e.z);
            break;
    }
    node->setName(nameOf(e, copy));
    node->setRotation(e.rotation);
    node->setVisible(e.visible);
    node->setOpacity(e.opacity);
    return node;
}

}  // namespace

void MommySpa::buildElements() {
    for (const Element& e : kSpaElements) {
        engine::Node* parent = e.parent ? e.parent(*this) : this;
        for (int copy = 0; copy < copiesOf(e); ++copy) {
            engine::Node* node = build(e, copy, parent);
            if (e.keep) e.keep(*this, copy, node);
        }
    }
    EyeBlinking();
    bringInFirstPanel();
    startDropCycles();
}

void MommySpa::bringInFirstPanel() {
    for (spa::Tool tool : {spa::Tool::FaceMask, spa::Tool::Shower, spa::Tool::Towel}) {
        icon(tool)->setPosition(spa::toolEntry(tool).panelPosition);
    }
    icon(spa::Tool::FaceMask)->setOpacity(kOpacityDue);
    startPulse(icon(spa::Tool::FaceMask));
    inUse(spa::Tool::FaceMask)->setPosition(spa::toolEntry(spa::Tool::FaceMask).panelPosition);
    startPulse(inUse(spa::Tool::FaceMask));
}

// Each drop swells at its own pace, so the face never glistens in step.
void MommySpa::startDropCycles() {
    for (engine::Sprite* drop : waterDrops) {
        const double grow = spa::kDropGrowMin + spa::kDropGrowSpread *
                                                    engine::sharedRandom().next() /
                                                    static_cast<double>(kForever);
        drop->runAction(engine::repeat(
            engine::seq(engine::scaleTo(grow, spa::kDropFullScale),
                        engine::delay(spa::kDropRestSeconds), engine::scaleTo(0, 0.0f)),
            kForever));
    }
}

}  // namespace game
