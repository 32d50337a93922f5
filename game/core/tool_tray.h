// The activities' tool model. A screen lists its tools as rows of data (the picture that follows
// the finger, its icon, where it rests, its ring, its working area); the kit picks a tool up,
// lets it follow the finger and puts it back, and the screen adds only what is its own. The
// tray below keeps the turn that passes from one icon to the next on the spa's panels.
#pragma once

#include <span>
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
    // What taking the tool stops pulsing, when not the node touched; it may name none.
    NodeOf pulsing = nullptr;
    engine::Vec2 Screen::*restSpot = nullptr;  // the screen keeps here where the tool was taken,
                                               // and it goes back there rather than to `rest`
    bool shrinksAtRest = false;    // the picture has no size at rest and its own while held
    bool lowersAtRest = false;     // let go, the picture goes back to z 0
    engine::Vec2 heldOffset = {};  // the picture sits this far from the finger
    bool showsOnMove = false;      // the picture shows, and its icon hides, at the first move
    bool heldPulses = false;       // the picture pulses with its icon; taking the tool stops both
    bool returnsIcon = false;      // letting go puts the icon back at `iconRest` too
    engine::Vec2 iconRest = {};
    const char* iconHeldPicture = nullptr;  // the icon's file while the tool is held...
    const char* iconRestPicture = nullptr;  // ...and once it is let go
    bool leftWhereLetGo = false;  // let go, the picture hides where it is rather than going back
    Extra extra = {};             // the screen's own columns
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
    // Every row under the finger at `point` that `mayPick(row)` lets go is picked up in turn,
    // and `picked(row)` follows each pick; the screen holds the last one.
    template <typename MayPick, typename Picked>
    void pickEveryAt(Screen& screen, engine::Vec2 point, MayPick mayPick, Picked picked) const {
        for (const Row& r : rows) {
            if (!r.held) continue;
            if (!touched(screen, r)->getBoundingBox().containsPoint(point) || !mayPick(r)) continue;
            pick(screen, r);
            picked(r);
        }
    }
    // The first such row at `point`, in the space of every row's node, or null.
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
        if (engine::Node* pulse = r.pulsing ? r.pulsing(screen) : touched(screen, r)) {
            pulse->stopAllActions();
        }
        if (r.restSpot) screen.*r.restSpot = touched(screen, r)->getPosition();
        engine::Node* held = r.held(screen);
        if (r.heldPulses) held->stopAllActions();
        if (r.heldZ != 0) held->setLocalZOrder(r.heldZ);
        if (!r.showsOnMove) showHeld(screen, r);
        if (r.shrinksAtRest) held->setScale(1);
        if (r.heldPicture) static_cast<engine::Sprite*>(held)->setTexture(r.heldPicture);
        if (r.iconHeldPicture) iconSprite(screen, r)->setTexture(r.iconHeldPicture);
    }
    // The picture, and the working area it carries, at the finger.
    void follow(Screen& screen, const Row& r, engine::Vec2 at) const {
        if (r.showsOnMove) showHeld(screen, r);
        r.held(screen)->setPosition(at + r.heldOffset);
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
        if (r.iconRestPicture) iconSprite(screen, r)->setTexture(r.iconRestPicture);
        if (!r.leftWhereLetGo) {
            if (r.returnsIcon) r.icon(screen)->setPosition(r.iconRest);
            held->setPosition(r.restSpot ? screen.*r.restSpot : pinned(r.rest, r.pin));
        }
        if (r.lowersAtRest) held->setLocalZOrder(0);
        if (r.shrinksAtRest) held->setScale(0);
        if (r.hidesAtRest) held->setVisible(false);
        if (r.hidesIcon && r.icon) r.icon(screen)->setVisible(true);
    }
    // Where the walk over the rows expects the picture once let go at `letGoAt`.
    engine::Vec2 restAfter(Screen& screen, const Row& r, engine::Vec2 letGoAt) const {
        if (r.leftWhereLetGo) return letGoAt + r.heldOffset;
        return r.restSpot ? screen.*r.restSpot : pinned(r.rest, r.pin);
    }

  private:
    // The picture shows while held and its icon, where it hides, goes.
    void showHeld(Screen& screen, const Row& r) const {
        if (r.hidesAtRest || r.showsOnMove) r.held(screen)->setVisible(true);
        if (r.hidesIcon && r.icon) r.icon(screen)->setVisible(false);
    }
    engine::Sprite* iconSprite(Screen& screen, const Row& r) const {
        return static_cast<engine::Sprite*>(touched(screen, r));
    }
};

// What a held tool does on every move, by the screen's number for it.
template <typename Screen, typename Tool>
struct ToolWork {
    Tool tool;
    void (Screen::*work)();
};
// Runs the work of `held`, if it has any.
template <typename Screen, typename Tool>
void workWith(Screen& screen, std::span<const ToolWork<Screen, Tool>> table, Tool held) {
    for (const ToolWork<Screen, Tool>& w : table) {
        if (w.tool == held) {
            (screen.*w.work)();
            return;
        }
    }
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
