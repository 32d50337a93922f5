// The walk over every screen's tool rows: each screen registers its kit once, like its element
// tables, and a test picks every tool up on the running screen, carries it far beyond the window
// and lets it go.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/math.h"
#include "engine/node.h"
#include "game/core/tool_tray.h"

namespace game {

// What the walk over every screen's tools reads of one tool that was picked up, carried far
// beyond the window and let go: where it came back to and what it left behind.
struct ToolWalkStep {
    std::string held;    // the held picture's name
    engine::Vec2 rest;   // where it should be back
    engine::Vec2 at;     // where it is
    bool ringShown;      // the ring, if the row has one, after the release
    bool hitBoxParked;   // the working area is parked, where the row parks it
    bool shownAsBefore;  // the picture and its icon show as they did before the pick-up
    bool workKept;       // tags and opacities (the screen's progress) as before
};

// A screen's tool rows, registered once by the file that holds them, for the walk.
struct ToolTableRecord {
    const char* screen;
    std::vector<ToolWalkStep> (*walk)(engine::Node* screen);
};
const std::vector<ToolTableRecord>& toolTables();

namespace tool_detail {

void registerTools(const char* screen, std::vector<ToolWalkStep> (*walk)(engine::Node*));

struct Marks {
    int tag;
    int opacity;
    bool visible;
};
inline Marks marksOf(const engine::Node* node) {
    return node ? Marks{node->getTag(), node->getOpacity(), node->isVisible()} : Marks{0, 0, true};
}

template <typename Kit, typename Screen>
ToolWalkStep walkOne(const Kit& kit, Screen& screen, const typename Kit::Row& r) {
    constexpr engine::Vec2 kFarAway{100000, 100000};
    engine::Node* held = r.held(screen);
    engine::Node* icon = r.icon ? r.icon(screen) : nullptr;
    // A finger takes a tool on its turn, when the node it takes it by shows.
    kit.touched(screen, r)->setVisible(true);
    // A picture that shows only while held is at rest hidden, whatever it showed as the screen
    // came in (the spa's later pictures wait in view beyond the edge).
    if (r.hidesAtRest) held->setVisible(false);
    const Marks heldBefore = marksOf(held), iconBefore = marksOf(icon);
    kit.pick(screen, r);
    kit.follow(screen, r, kFarAway);
    kit.release(screen, r);
    const Marks heldAfter = marksOf(held), iconAfter = marksOf(icon);
    ToolWalkStep step{
        held->getName(),
        kit.restAfter(screen, r, kFarAway),
        held->getPosition(),
        r.ring && r.ring(screen)->isVisible(),
        true,
        heldAfter.visible == heldBefore.visible && iconAfter.visible == iconBefore.visible,
        heldAfter.tag == heldBefore.tag && heldAfter.opacity == heldBefore.opacity &&
            iconAfter.tag == iconBefore.tag && iconAfter.opacity == iconBefore.opacity};
    if (r.parksHitBox) step.hitBoxParked = kit.hitBox(screen)->getPosition() == kit.hitBoxParkedAt;
    return step;
}

}  // namespace tool_detail

// Registers a screen's tool kit at start-up:
//     const bool kToolsRegistered = registerToolTable<kToolKit>("BabyCheckupView");
template <const auto& Kit>
bool registerToolTable(const char* screen) {
    using KitType = std::remove_cvref_t<decltype(Kit)>;
    using Row = typename KitType::Row;
    tool_detail::registerTools(screen, [](engine::Node* node) {
        std::vector<ToolWalkStep> steps;
        auto* typed = dynamic_cast<typename KitType::ScreenType*>(node);
        if (!typed) return steps;
        for (const Row& r : Kit.rows) {
            if (r.held) steps.push_back(tool_detail::walkOne(Kit, *typed, r));
        }
        return steps;
    });
    return true;
}

}  // namespace game
