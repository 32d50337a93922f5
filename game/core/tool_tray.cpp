// The tool tray: returning and handing the turn on.
#include "game/core/tool_tray.h"

#include "game/core/progress.h"

namespace game {

// Slots are only appended, so the first tool gets 0 and numbers already handed out stay valid.
int ToolTray::add(engine::Sprite* icon, engine::Sprite* inUse, engine::Vec2 rest) {
    slots_.push_back({icon, inUse, rest});
    return size() - 1;
}

void ToolTray::returnToRest(int slot, engine::Vec2 inUseOffset) {
    icon(slot)->setPosition(rest(slot));
    if (inUse(slot)) inUse(slot)->setPosition(rest(slot) + inUseOffset);
}

void ToolTray::handOver(int finished, std::span<const int> next) {
    markWaiting(icon(finished));
    for (int slot : next) {
        markDue(icon(slot));
        startPulse(icon(slot));
    }
}

// Each position is worked out from the stored rest, not from where the icon stands, so repeated
// shifts never add up; in-use pictures are not moved.
void ToolTray::placePage(std::span<const int> slots, engine::Vec2 shift) {
    for (int slot : slots) icon(slot)->setPosition(rest(slot) + shift);
}

}  // namespace game
