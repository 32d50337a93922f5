// The tool tray: picking, following, returning and handing the turn on.
#include "game/core/tool_tray.h"

#include "game/core/progress.h"

namespace game {

// Keeps tools in slots numbered from 0 and stores the turn in the icons' opacity, not in the tray.
// A touch goes through pickAt, pick, follow and returnToRest, then handOver passes the turn. Slot
// numbers are not range-checked, so pickAt's -1 must be filtered out before the other calls.
int ToolTray::add(engine::Sprite* icon, engine::Sprite* inUse, engine::Vec2 rest) {
    slots_.push_back({icon, inUse, rest});
    return size() - 1;
}

bool ToolTray::mayPick(int slot, engine::Vec2 point) const {
    const engine::Sprite* candidate = icon(slot);
    return isDue(candidate) && boxContains(candidate, point);
}

int ToolTray::pickAt(engine::Vec2 point) const {
    int picked = -1;
    for (int slot = 0; slot < size(); ++slot) {
        // No early exit, so a later slot overwrites an earlier match.
        if (mayPick(slot, point)) picked = slot;
    }
    return picked;
}

void ToolTray::pick(int slot) {
    icon(slot)->stopAllActions();
    if (inUse(slot)) inUse(slot)->stopAllActions();
}

void ToolTray::follow(int slot, engine::Vec2 at) {
    engine::Sprite* held = inUse(slot) ? inUse(slot) : icon(slot);
    held->setVisible(true);
    held->setPosition(at);
}

void ToolTray::returnToRest(int slot, engine::Vec2 inUseOffset) {
    icon(slot)->setPosition(rest(slot));
    if (inUse(slot)) inUse(slot)->setPosition(rest(slot) + inUseOffset);
}

void ToolTray::handOver(int finished, std::span<const int> next) {
    // Marked before the loop, so a finished slot that is also in `next` ends up due again.
    markWaiting(icon(finished));
    for (int slot : next) {
        markDue(icon(slot));
        startPulse(icon(slot));
    }
}

void ToolTray::placePage(std::span<const int> slots, engine::Vec2 shift) {
    for (int slot : slots) icon(slot)->setPosition(rest(slot) + shift);
}

}  // namespace game
