// A tray of tools: icons that rest in a panel, the picture that follows the finger while a tool
// is held, and the turn that passes from one tool to the next. Only an icon that is due (full
// opacity) can be picked up; handing over marks the finished one as waiting and the next one
// due, pulsing.
#pragma once

#include <span>
#include <vector>

#include "engine/math.h"
#include "engine/sprite.h"

namespace game {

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
