// The shape game's board and pieces as data, and the build step that lays them out in order.
#include "engine/action.h"
#include "game/core/element_table.h"
#include "game/core/hand_indication.h"
#include "game/core/shared.h"
#include "game/minigames/mini_game2_view.h"

namespace game {

namespace {

using engine::Vec2;
using Row = Element<MiniGame2View>;

// Shape n sits in column (n - 1) mod 3 and row (n - 1) div 3; shapes 1 to 3 form the top row.
constexpr Vec2 kBoardPositions[shapes::kShapeCount] = {
    {400, 405}, {550, 405}, {700, 405}, {400, 255}, {550, 255},
    {700, 255}, {400, 105}, {550, 105}, {700, 105},
};
// The three places on the side panel, shared by the slots of every group.
constexpr Vec2 kPanelPlaces[shapes::kGroupSize] = {{936, 387}, {936, 257}, {936, 127}};
constexpr Vec2 kSlotPositions[shapes::kShapeCount] = {
    kPanelPlaces[0], kPanelPlaces[1], kPanelPlaces[2], kPanelPlaces[0], kPanelPlaces[1],
    kPanelPlaces[2], kPanelPlaces[0], kPanelPlaces[1], kPanelPlaces[2],
};

// Pieces are laid out as shapes 1 to 9 and then dealt in the shuffled order.
// clang-format off
const Row kShapeElements[] = {
    {.name = "frame", .file = "Mini2_fream.png", .position = {kCentreX - 20, 270},
     .keep = keep<&MiniGame2View::frame>},
    {.name = "outlines", .file = "Mini2_ShadowOfShape%d.png", .positions = kBoardPositions,
     .firstIndex = 1, .keep = keep<&MiniGame2View::outlines>},
    {.name = "objects", .file = "Mini2_Shadowobj%d.png", .positions = kBoardPositions,
     .scaleX = 0, .scaleY = 0, .firstIndex = 1, .keep = keep<&MiniGame2View::objects>},
    {.name = "sidePanel", .file = "Main_Penal.png", .position = {934, 245},
     .keep = keep<&MiniGame2View::sidePanel>},
    {.name = "pieces", .file = "Mini2_ShadowThumb%d.png", .positions = kSlotPositions,
     .scaleX = 0, .scaleY = 0, .keep = keep<&MiniGame2View::pieces>},
};
// clang-format on

[[maybe_unused]] const bool kRegistered = registerElementTable<kShapeElements>("MiniGame2View");

}  // namespace

void MiniGame2View::buildElements() {
    backdrop = addWavingBackdrop(this, "Mini2_BG.png");
    addBubbles(this);
    game::buildElements(*this, kShapeElements);
    // An outline's tag is its shape, the identity a piece is matched by.
    for (int n = 1; n <= shapes::kShapeCount; ++n) outlines[n - 1]->setTag(n);
    dealPieces();
    popup.build(this, overlay_.get(), &MiniGame2View::createScene);
}

void MiniGame2View::dealPieces() {
    shuffleMiniGameOrder(order);
    for (int slot = 0; slot < shapes::kShapeCount; ++slot) {
        const int shape = order[slot];
        pieces[slot]->setTexture("Mini2_ShadowThumb" + std::to_string(shape) + ".png");
        pieces[slot]->setTag(shape);
    }
}

}  // namespace game
