// The parental gate: four digits spelled as words that an adult types on a keypad.
#pragma once

#include <functional>

#include "engine/node.h"

namespace game {

// Where the gate's shade sits: the title screen's host is larger than the screen, the
// overlay's host is the design area itself.
enum class GatePlacement { TitleScreen, Overlay };

// One gate serves the title screen and the overlay. The owner keeps an empty sprite as the
// gate's host, sets the host's tag to say which gated action follows, and keeps its own
// LCREATE_CHECK / LCHECK_REMOVE / Check_Call:
//
//   void LCREATE_CHECK(Node*) {
//       ParentalGate::open(gateHost, GatePlacement::Overlay,
//                          [this] { LCHECK_REMOVE(gateHost); }, [this] { Check_Call(); });
//   }
//   void LCHECK_REMOVE(Node*) { ParentalGate::remove(gateHost); /* outcome by tag */ }
//   void Check_Call() { ParentalGate::remove(gateHost); Enable_Touch(); }
//
// `onPassed` runs 0.3 s after the fourth digit completed the right code, `onClosed` 1.0 s
// after a wrong code or the close key; each runs at most once, and neither runs once the gate
// has been removed. Removing the gate (every child of the host) is the owner's job, in those
// call-backs. Opening the gate does not switch input off.
//
// Once the fourth digit is in, or close was pressed, the keypad, erase and close ignore every
// press until the gate is removed. Each opening draws a new code from the engine's shared
// generator. The gate's nodes, all under the host: "gateShade" (swallows every touch below
// the gate), "gateFrame" (its tag counts the digits entered), inside the frame "codeWords",
// "instruction", "closeKey", "eraseKey", "digitBoxes[1]".."digitBoxes[4]" (tag = the digit
// typed, 100 when empty; the typed label is the box's child "digit") and "keys[0]".."keys[9]"
// (key i has tag i).
class ParentalGate {
  public:
    // Builds the gate on `host` and lets it swing in. Does nothing and returns false when the
    // host is null or already carries a gate.
    static bool open(engine::Node* host, GatePlacement placement, std::function<void()> onPassed,
                     std::function<void()> onClosed);
    static bool isOpen(const engine::Node* host);
    // Removes the whole gate at once.
    static void remove(engine::Node* host);
};

}  // namespace game
