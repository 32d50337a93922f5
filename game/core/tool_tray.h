// The activities' tool model. A screen lists its tools as rows of data (the picture that follows
// the finger, its icon, where it rests, its ring, its working area); the kit picks a tool up,
// lets it follow the finger and puts it back, and the screen adds only what is its own. The
// tray below keeps the turn that passes from one icon to the next on the spa's panels.
#pragma once

#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/audio.h"
#include "engine/math.h"
#include "engine/sprite.h"
#include "game/core/fit.h"

namespace game {

// What a screen's tools have besides the kit's columns; `Extra` adds the screen's own.
struct NoExtra {};

// One tool of a screen.
template <typename Screen, typename Extra = NoExtra>
struct ToolRow {
    using NodeOf = engine::Node* (*)(Screen&);

    int tool = 0;                // the screen's own number for it
    NodeOf held = nullptr;       // the picture that follows the finger
    NodeOf icon = nullptr;       // its icon on a panel, when that is another node (it is touched)
    engine::Vec2 rest = {};      // where the picture goes back when let go
    Pin pin = Pin::Design;       // what `rest` is measured from
    bool keepsPlace = false;     // the picture stays where it was let go (its screen moves it)
    NodeOf ring = nullptr;       // the target ring shown while the tool is held
    bool carriesHitBox = false;  // the screen's working area follows the finger...
    engine::Vec2 hitBoxOffset = {};     // ...this far from it
    bool hidesIcon = false;             // the icon is hidden while its picture is held
    bool hidesAtRest = false;           // the picture shows only while it is held
    int heldZ = 0;                      // the picture's z once taken (0: unchanged)
    bool parksHitBox = false;           // letting go parks the working area out of reach
    const char* pickSound = nullptr;    // played as the tool is taken
    const char* heldPicture = nullptr;  // the picture's file while it is held...
    const char* restPicture = nullptr;  // ...and once it is back
    bool glides = false;  // the hint hand glides over the target instead of the ring showing
    Extra extra = {};     // the screen's own columns
};

// A screen's tools and the working area they share: picking up, following and letting go, the
// same for every screen. The rows are tried in order; the screen keeps which one is held.
template <typename Screen, typename Extra = NoExtra>
struct ToolKit {
    using Row = ToolRow<Screen, Extra>;
    using ScreenType = Screen;

    std::span<const Row> rows;
    typename Row::NodeOf hitBox = nullptr;  // the working area, when the screen has one
    engine::Vec2 hitBoxParkedAt = {};       // where it waits while no tool holds it

    // The row of tool number `tool`, or null.
    const Row* row(int tool) const {
        for (const Row& r : rows) {
            if (r.tool == tool) return &r;
        }
        return nullptr;
    }
    // The node a finger takes the tool by: its icon, else its picture.
    engine::Node* touched(Screen& screen, const Row& r) const {
        return r.icon ? r.icon(screen) : r.held(screen);
    }
    // The first row whose icon or picture is under the finger and that `mayPick(row)` lets go,
    // or null. `pointFor(node)` is the finger in the node's parent's space (a panel's icons have
    // their own); rows without a picture are never picked here.
    template <typename PointFor, typename MayPick>
    const Row* pickWhere(Screen& screen, PointFor pointFor, MayPick mayPick) const {
        for (const Row& r : rows) {
            if (!r.held) continue;
            const engine::Node* node = touched(screen, r);
            if (node->getBoundingBox().containsPoint(pointFor(node)) && mayPick(r)) return &r;
        }
        return nullptr;
    }
    // The same with the finger at `point` in the space of every row's node.
    template <typename MayPick>
    const Row* pickAt(Screen& screen, engine::Vec2 point, MayPick mayPick) const {
        return pickWhere(
            screen, [point](const engine::Node*) { return point; }, mayPick);
    }
    // The tool is taken: its sound, its pulse stopped, its ring shown (unless the hint hand
    // glides there instead: the screen draws the glide), its held picture. A row
    // without a picture (one of several tablets, which the screen picks itself) has only its
    // sound and its ring.
    void pick(Screen& screen, const Row& r) const {
        if (r.pickSound) engine::audio().playEffect(r.pickSound);
        if (r.ring && !r.glides) r.ring(screen)->setVisible(true);
        if (!r.held) return;
        touched(screen, r)->stopAllActions();
        engine::Node* held = r.held(screen);
        if (r.heldZ != 0) held->setLocalZOrder(r.heldZ);
        if (r.hidesAtRest) held->setVisible(true);
        if (r.hidesIcon && r.icon) r.icon(screen)->setVisible(false);
        if (r.heldPicture) static_cast<engine::Sprite*>(held)->setTexture(r.heldPicture);
    }
    // The picture, and the working area it carries, at the finger.
    void follow(Screen& screen, const Row& r, engine::Vec2 at) const {
        r.held(screen)->setPosition(at);
        if (r.carriesHitBox) hitBox(screen)->setPosition(at + r.hitBoxOffset);
    }
    // Let go short of its work: ring off, working area parked, picture home, icon back. The work
    // done so far stays; the tool no longer pulses.
    void release(Screen& screen, const Row& r) const {
        if (r.ring) r.ring(screen)->setVisible(false);
        if (r.parksHitBox) hitBox(screen)->setPosition(hitBoxParkedAt);
        if (!r.held) return;
        engine::Node* held = r.held(screen);
        if (r.restPicture) static_cast<engine::Sprite*>(held)->setTexture(r.restPicture);
        if (!r.keepsPlace) held->setPosition(pinned(r.rest, r.pin));
        if (r.hidesAtRest) held->setVisible(false);
        if (r.hidesIcon && r.icon) r.icon(screen)->setVisible(true);
    }
};

// What the walk over every screen's tools reads of one tool that was picked up, carried far
// beyond the window and let go: where it came back to and what it left behind.
struct ToolWalkStep {
    std::string held;    // the held picture's name
    engine::Vec2 rest;   // where it should be back
    engine::Vec2 at;     // where it is
    bool keepsPlace;     // the row leaves the picture where it was let go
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
    const Marks heldBefore = marksOf(held), iconBefore = marksOf(icon);
    kit.pick(screen, r);
    kit.follow(screen, r, kFarAway);
    kit.release(screen, r);
    const Marks heldAfter = marksOf(held), iconAfter = marksOf(icon);
    ToolWalkStep step{
        held->getName(),
        pinned(r.rest, r.pin),
        held->getPosition(),
        r.keepsPlace,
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

class ToolTray {
  public:
    // Adds a tool; its slot number is the order of adding. `inUse` may be null (the icon
    // itself is dragged).
    int add(engine::Sprite* icon, engine::Sprite* inUse, engine::Vec2 rest);

    int size() const { return static_cast<int>(slots_.size()); }
    engine::Sprite* icon(int slot) const { return slots_[index(slot)].icon; }
    engine::Sprite* inUse(int slot) const { return slots_[index(slot)].inUse; }
    engine::Vec2 rest(int slot) const { return slots_[index(slot)].rest; }

    // Whether the slot's icon is due and under `point`.
    bool mayPick(int slot, engine::Vec2 point) const;
    // The last due icon under `point` (where two overlap the later one wins), or -1.
    int pickAt(engine::Vec2 point) const;
    // Ends the icon's and the picture's pulse as the tool is taken.
    void pick(int slot);
    // The held picture shows at `at`.
    void follow(int slot, engine::Vec2 at);
    // The icon and its picture jump back to rest, without animation or sound; `inUseOffset`
    // lays the picture beside the icon.
    void returnToRest(int slot, engine::Vec2 inUseOffset = {});
    // The finished tool waits; each of `next` becomes due and pulses.
    void handOver(int finished, std::span<const int> next);
    void handOver(int finished, int next) { handOver(finished, std::span<const int>(&next, 1)); }

    // Panel pages: the icons of `slots` move to rest shifted by `shift` (an off-screen shift
    // parks a page, none brings it in). Immediate moves.
    void placePage(std::span<const int> slots, engine::Vec2 shift = {});

  private:
    struct Slot {
        engine::Sprite* icon;
        engine::Sprite* inUse;
        engine::Vec2 rest;
    };
    static size_t index(int slot) { return static_cast<size_t>(slot); }
    std::vector<Slot> slots_;
};

}  // namespace game
