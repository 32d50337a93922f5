// Entrances as data: the nodes a step brings in, each sliding to its place (measured from the
// design area or from the right edge of a wide window) and, for a tool, pulsing to be taken.
#pragma once

#include <span>

#include "engine/action.h"
#include "engine/math.h"
#include "engine/node.h"
#include "game/core/progress.h"
#include "game/core/tool_tray.h"

namespace game {

// When a node that comes in starts to pulse: never, as it starts to slide, or once it is there.
enum class ArrivalPulse { None, WhileSliding, OnceThere };

template <typename Screen>
struct Arrival {
    using NodeOf = engine::Node* (*)(Screen&);

    NodeOf node = nullptr;
    engine::Vec2 to = {};
    double seconds = 0;
    Pin pin = Pin::Design;    // what `to` is measured from
    bool keepsOwnY = false;   // only x is given: the node keeps its height
    bool showsFirst = false;  // it waits at scale 0 and shows (scale 1) as it starts
    ArrivalPulse pulse = ArrivalPulse::None;
};

// Slides every node of `arrivals` in, in order.
template <typename Screen>
void bringIn(Screen& screen, std::span<const Arrival<Screen>> arrivals) {
    for (const Arrival<Screen>& arrival : arrivals) {
        engine::Node* node = arrival.node(screen);
        engine::Vec2 to = arrival.to;
        if (arrival.keepsOwnY) to.y = node->getPositionY();
        to = pinned(to, arrival.pin);
        if (arrival.showsFirst) node->setScale(1);
        engine::ActionPtr slide = engine::moveTo(arrival.seconds, to);
        if (arrival.pulse == ArrivalPulse::OnceThere) {
            node->runAction(engine::seq(std::move(slide), pulseNow()));
        } else {
            node->runAction(std::move(slide));
        }
        if (arrival.pulse == ArrivalPulse::WhileSliding) node->runAction(pulseNow());
    }
}

}  // namespace game
