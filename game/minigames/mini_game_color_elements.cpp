// The colour game's colours, table, drop and bottles as data, and the build step that lays
// them out in order.
#include <string>

#include "engine/action.h"
#include "engine/log.h"
#include "game/core/element_table.h"
#include "game/minigames/mini_game_color.h"

namespace game {

namespace colours {

// clang-format off
constexpr ColourEntry kColours[kColourCount] = {
    {"Green", {37, 231, 65}, {437, 386}, {430, 379}},
    {"Yellow", {222, 181, 57}, {567, 370}, {560, 363}},
    {"Red", {226, 9, 34}, {699, 384}, {692, 377}},
    {"Blue", {1, 58, 244}, {435, 156}, {428, 149}},
    {"Pink", {230, 26, 172}, {569, 138}, {562, 131}},
    {"Grey", {128, 128, 128}, {700, 154}, {693, 147}},
};
// clang-format on

}  // namespace colours

namespace {

using engine::Vec2;
using Row = Element<MiniGameColor>;

constexpr auto kBottlePositions = [] {
    std::array<Vec2, colours::kColourCount> at{};
    for (size_t i = 0; i < at.size(); ++i) at[i] = colours::kColours[i].bottle;
    return at;
}();

constexpr const char* kNameFont = "ARLRDBD.TTF";
constexpr float kNameFontSize = 50;
constexpr Vec2 kNameAt{984, 189};
constexpr const char* kFillImage = "FullDrops.png";
// The bars' source pictures wait off screen; the bars draw them where the bottles stand.
constexpr Vec2 kFillSpriteAt{-524, -540};

// Built in two runs: the name label and the fill bars, which are no table rows, come between
// them, so the bottles are drawn over their bars.
// clang-format off
const Row kColourElements[] = {
    {.name = "table", .file = "tableColor.png", .position = {576, 196},
     .keep = keep<&MiniGameColor::table>},
    {.name = "colorBox", .file = "ColorBox.png", .position = {990, 240},
     .keep = keep<&MiniGameColor::colorBox>},
    {.name = "drop", .file = "DropColorminigame.png", .position = colours::kDropHome, .z = 2,
     .keep = keep<&MiniGameColor::drop>},
    // ---- the name label and the fill bars go here ----
    {.name = "bottles", .file = "bottleColorMINIgame.png", .positions = kBottlePositions,
     .firstIndex = 1, .keep = keep<&MiniGameColor::bottles>},
};
// clang-format on
constexpr size_t kRowsBeforeLabel = 3;

[[maybe_unused]] const bool kRegistered = registerElementTable<kColourElements>("MiniGameColor");

}  // namespace

void MiniGameColor::buildElements() {
    for (const colours::ColourEntry& c : colours::kColours) {
        colourTable.push_back(c.rgb);
        nameTable.emplace_back(c.name);
    }
    dealColours();
    const std::span<const Row> rows(kColourElements);
    backdrop = addWavingBackdrop(this, "MiniGameColorBG.png");
    addBubbles(this);
    game::buildElements(*this, rows.first(kRowsBeforeLabel));
    addNameLabel();
    addFillBars();
    game::buildElements(*this, rows.subspan(kRowsBeforeLabel));
    for (int n = 1; n <= colours::kColourCount; ++n) {
        bottles[n - 1]->setTag(n + colours::kBottleTagOffset);
        engine::log("tag first %d___%d", bottles[n - 1]->getTag() - colours::kBottleTagOffset,
                    order[n] - 1);
    }
    showTurnColour();
    popup.build(this, overlay_.get(), &MiniGameColor::createScene);
}

void MiniGameColor::dealColours() {
    shuffleMiniGameOrder(std::span<int32_t>(order).subspan(1));
    // Developer lines go to the log, not to the standard output the headless driver's event
    // stream uses.
    for (int r = 1; r <= colours::kColourCount; ++r) engine::log("print %d__", order[r]);
}

void MiniGameColor::addNameLabel() {
    nameLabel =
        engine::Label::createWithTTF("", kNameFont, kNameFontSize, {}, engine::TextHAlignment::Left,
                                     engine::TextVAlignment::Top);
    nameLabel->setName("nameLabel");
    nameLabel->setPosition(kNameAt);
    addChild(nameLabel);
}

void MiniGameColor::addFillBars() {
    for (int n = 1; n <= colours::kColourCount; ++n) {
        engine::Sprite* fill = engine::Sprite::create(kFillImage);
        fill->setPosition(kFillSpriteAt);
        fill->setColor(colourTable[static_cast<size_t>(n - 1)]);
        fillSprites[n - 1] = fill;
        engine::ProgressTimer* bar = engine::ProgressTimer::create(fill);
        fillBars[n - 1] = bar;
        bar->setName("fillBars[" + std::to_string(n) + "]");
        bar->setMidpoint({0, 0});
        bar->setBarChangeRate({0, 1});
        bar->setPercentage(0);
        bar->setPosition(colours::kColours[n - 1].fillBar);
        addChild(bar);
        bar->runAction(engine::progressTo(colours::kStartFillSeconds, colours::kStartFill));
    }
}

}  // namespace game
