// The play room's elements as data, and the build step that lays them out in order.
#include "engine/action.h"
#include "engine/log.h"
#include "engine/random.h"
#include "game/activities/dressup_play_sleep/baby_play_room.h"
#include "game/core/element_table.h"
#include "game/core/ripple.h"
#include "game/core/shared.h"

namespace game {

namespace {

using engine::Vec2;
using Kind = ElementKind;
using Row = Element<BabyPlayRoom>;

constexpr Vec2 kThumbShadowPositions[] = {{120, 114}, {999, 114}};
// The doors slide in from far off to either side.
constexpr Vec2 kThumbStartPositions[] = {{-5280, 214}, {6399, 214}};
constexpr Vec2 kThumbPositions[] = {{120, 214}, {999, 214}};
constexpr Vec2 kToyPositions[] = {{364, 172}, {765, 168}};
constexpr float kThumbShadowScale = 0.8f;

// Built in two runs: the baby skeleton, which is no table row, comes between them.
// clang-format off
const Row kPlayRoomElements[] = {
    {.name = "grass", .file = "Room_BgGrass.png", .position = {567, 334},
     .parent = in<&BabyPlayRoom::grassGrid>, .keep = keep<&BabyPlayRoom::grass>},
    {.name = "bubbles", .kind = Kind::Particles, .file = kBubblesParticle, .position = {kCentreX, 0}},
    {.name = "babyShadow", .file = "Baby_Shadow.png", .position = {580, 68},
     .keep = keep<&BabyPlayRoom::babyShadow>},
    // ---- the baby goes here ----
    {.name = "thumbShadows", .file = "Baby_Shadow.png", .positions = kThumbShadowPositions,
     .scaleX = kThumbShadowScale, .scaleY = kThumbShadowScale, .firstIndex = 1,
     .keep = keep<&BabyPlayRoom::thumbShadows>},
    {.name = "miniGameThumbs", .file = "Room_Mini_Game%d_Thumb.png",
     .positions = kThumbStartPositions, .firstIndex = 1, .offscreen = true,
     .keep = keep<&BabyPlayRoom::miniGameThumbs>},
    {.name = "toys", .file = "Room_Toy_%d_Thumb.png", .positions = kToyPositions,
     .firstIndex = 1, .keep = keep<&BabyPlayRoom::toys>},
};
// clang-format on
constexpr size_t kRowsBeforeBaby = 3;

[[maybe_unused]] const bool kRegistered = registerElementTable<kPlayRoomElements>("BabyPlayRoom");

// A hop in place of `seconds`, after the first wait, practically for ever.
engine::ActionPtr hopForEver(double seconds) {
    return engine::seq(engine::delay(play_room::kHopStartSeconds),
                       engine::repeat(engine::jumpBy(seconds, {0, 0}, play_room::kHopHeight,
                                                     play_room::kHopsPerRound),
                                      kForever));
}

// One plus a random fraction of a second.
double oneSecondAndAFraction() {
    return 1.0 + engine::sharedRandom().uniformReal(0.0f, 1.0f);
}

}  // namespace

void BabyPlayRoom::buildElements() {
    const std::span<const Row> rows(kPlayRoomElements);
    backdrop = addWavingBackdrop(this, "Room_Bg.png");
    addSwimmingFish(this, fish);
    grassGrid = addRipplingGrid(this, "grassGrid");
    game::buildElements(*this, rows.first(kRowsBeforeBaby));
    addBaby();
    game::buildElements(*this, rows.subspan(kRowsBeforeBaby));
    startDoorsAndToys();
}

void BabyPlayRoom::addBaby() {
    baby = engine::SkeletonAnimation::createWithJsonFile("Baby.json", "Baby.atlas", 1.0f);
    baby->setName("baby");
    baby->setPosition(play_room::kBabyAt);
    addChild(baby);
    printAllAnimation(baby);
    baby->setAnimation(0, play_room::kBabyIdle, true);
    baby->runAction(
        engine::repeat(engine::seq(engine::moveTo(play_room::kBabyBobSeconds, play_room::kBabyHigh),
                                   engine::moveTo(play_room::kBabyBobSeconds, play_room::kBabyLow)),
                       kForever));
}

void BabyPlayRoom::startDoorsAndToys() {
    // The doors and their shadows hop in step: their round is the whole part of one second
    // and a fraction, drawn once.
    const double doorHop = static_cast<double>(static_cast<int>(oneSecondAndAFraction()));
    for (int i = 0; i < play_room::kDoorCount; ++i) {
        miniGameThumbs[i]->runAction(
            engine::moveTo(play_room::kDoorSlideSeconds, kThumbPositions[i]));
        miniGameThumbs[i]->runAction(hopForEver(doorHop));
        thumbShadows[i]->runAction(hopForEver(doorHop));
    }
    // Each toy hops at a pace of its own.
    for (engine::Sprite* toy : toys) toy->runAction(hopForEver(oneSecondAndAFraction()));
}

void BabyPlayRoom::printAllAnimation(engine::SkeletonAnimation* skeleton) {
    for (const auto& [name, seconds] : skeleton->getAnimations()) {
        engine::log("%s -> duration %0.2f ", name.c_str(), seconds);
    }
}

}  // namespace game
