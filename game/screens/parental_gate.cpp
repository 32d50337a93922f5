// The parental gate: its element table, the swing in and out, the keypad and the check.
#include "game/screens/parental_gate.h"

#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/button.h"
#include "engine/ease.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "game/core/globals.h"
#include "game/core/shared.h"

namespace game {
namespace {

using engine::Vec2;

// Puts a modal keypad on a host node and asks for four digits that are spelled out as words.
// Opening shuffles the ten digits and takes the first four as the code. The entry lives in node
// tags: the frame's tag counts the digits typed, and a box's tag holds its digit. The fourth key
// triggers the check, which locks the gate and schedules one of the two call-backs; close leads to
// the same call-back as a wrong code. The gate does not remove itself, so the call-back is
// expected to call remove.
constexpr int kDigitCount = 10;
constexpr int kCodeLength = 4;
// Marks a box without a digit. It must lie outside 0 to 9, or an empty box could pass for a typed
// digit.
constexpr int kEmptyBoxTag = 100;

// Indexed by digit value, so the order must stay Zero to Nine for the words to match the keys.
constexpr const char* kNumberWords[kDigitCount] = {"Zero", "One", "Two",   "Three", "Four",
                                                   "Five", "Six", "Seven", "Eight", "Nine"};
constexpr Vec2 kSlotPositions[kCodeLength] = {{90, 233}, {165, 233}, {240, 233}, {315, 233}};
// Keys 0 to 4 fill the upper row and 5 to 9 the lower one, 80 apart. With kKeyOffset taken off,
// key 7 sits at (240 - 26, 71) = (214, 71).
constexpr Vec2 kKeyPositions[kDigitCount] = {{80, 151},  {160, 151}, {240, 151}, {320, 151},
                                             {400, 151}, {80, 71},   {160, 71},  {240, 71},
                                             {320, 71},  {400, 71}};
// Boxes and keys sit a little left of (and boxes a little below) their nominal spots.
constexpr Vec2 kBoxOffset{30, 5};
constexpr Vec2 kKeyOffset{26, 0};

constexpr const char* kFont = "ARLRDBD.TTF";

// Where the dark shade goes and how large it is. The table below needs one row per GatePlacement
// value, in the enum's order.
struct ShadePlacement {
    Vec2 position;
    float scale;
};
// Indexed by GatePlacement.
constexpr ShadePlacement kShadePlacements[] = {{{568, 280}, 1.5f}, {{568, 320}, 1.0f}};
constexpr const char* kShadeFile = "Black_BG.png";
constexpr double kShadeFadeSeconds = 0.5;

constexpr const char* kFrameFile = "PWD_Frame.png";
// The frame swings in from below the right edge of the device's screen and leaves the same way.
constexpr float kFrameStartY = -250;
constexpr float kFrameOutDegrees = 90;
constexpr Vec2 kFrameRest{600, 307};
constexpr double kSwingSeconds = 0.5;
// x is added to the screen width, while y is used as it stands: on a screen 1136 wide the frame
// leaves towards (1336, -200).
constexpr Vec2 kLeaveBeyondRight{200, -200};
// Gives the boxes time to shake before the frame moves; the shake takes 0.2 + 0.2 + 0.1 = 0.5 s.
constexpr double kLeaveWaitSeconds = 0.5;

// Elements inside the frame, in the frame's own space.
constexpr Vec2 kCodeWordsPosition{224, 288};
constexpr float kCodeWordsSize = 25;
constexpr engine::Color4B kCodeWordsColour{1, 77, 206, 255};
constexpr Vec2 kInstructionPosition{215, 349};
constexpr const char* kInstructionText = "To Access, \n Please Enter The Numbers.";
constexpr float kInstructionSize = 28;
constexpr const char* kCloseFile = "PWD_Close.png";
constexpr Vec2 kClosePosition{449, 405};
constexpr const char* kBoxFile = "PWD_Box.png";
constexpr const char* kEraseFile = "PWD_Back.png";
constexpr Vec2 kErasePosition{367, 225};
constexpr float kEraseScale = 1.2f;
constexpr const char* kKeyFile = "PWD_Btn.png";
constexpr float kKeyDigitSize = 45;
constexpr float kKeyDigitRaise = 5;
constexpr engine::Color4B kKeyDigitOutline{0, 0, 255, 255};
constexpr int kKeyDigitOutlineWidth = 2;
constexpr float kTypedDigitSize = 50;
constexpr engine::Color4B kTypedDigitColour{0, 75, 135, 255};
constexpr double kTypedDigitGrowSeconds = 0.2;

// A right code opens the outcome shortly after the last key; a wrong one or close removes the
// gate once the frame has left.
constexpr double kPassDelay = 0.3;
// Equals the frame's wait plus its swing, 0.5 + 0.5 s. If either grows, this must grow too, or the
// gate vanishes while the frame is still visible.
constexpr double kCloseDelay = 1.0;

struct ShakeStep {
    double seconds;
    float dx;
};
constexpr ShakeStep kShake[] = {{0.2, 5}, {0.2, -5}, {0.1, 5}};

std::string indexedName(const char* field, int index) {
    return std::string(field) + "[" + std::to_string(index) + "]";
}

// What the gate's call-backs share while it is open.
struct GateState {
    // These pointers do not own their nodes, which belong to the host's tree and go when the gate
    // is removed. The listeners and delayed actions share this state and keep it alive in the
    // meantime.
    engine::Node* host = nullptr;
    engine::Button* shade = nullptr;
    engine::Sprite* frame = nullptr;
    engine::Button* closeKey = nullptr;
    engine::Sprite* boxes[kCodeLength] = {};
    // A permutation of 0 to 9 whose first kCodeLength entries are the code, so a code never
    // repeats a digit.
    std::vector<int> digitOrder;
    // Taken once on opening, so the frame enters and leaves by the same width.
    float screenWidth = 0;
    // Set once the entry is checked or close is pressed: the gate only waits to be removed.
    bool locked = false;
    std::function<void()> onPassed;
    std::function<void()> onClosed;
};
using StatePtr = std::shared_ptr<GateState>;

engine::Label* makeLabel(const std::string& text, float size, engine::Color4B colour,
                         engine::TextHAlignment align = engine::TextHAlignment::Left) {
    engine::Label* label = engine::Label::createWithTTF(text, kFont, size, {}, align);
    label->setTextColor(colour);
    return label;
}

// Runs `callback` after `seconds` on the shade, so it dies with the gate.
void after(const StatePtr& state, double seconds, std::function<void()> GateState::*callback) {
    state->shade->runAction(engine::seq(engine::delay(seconds), engine::call([state, callback] {
                                            // The call-back usually removes the gate, which can
                                            // destroy this action and the state it holds. The
                                            // local copy keeps the function alive until it
                                            // returns.
                                            const std::function<void()> run = (*state).*callback;
                                            // An empty call-back is skipped; the gate then stays
                                            // on its host until someone removes it.
                                            if (run) run();
                                        })));
}

// Waits, then moves and turns the frame together. It removes nothing; the call-back scheduled by
// the caller does that.
void sendFrameAway(const StatePtr& state) {
    const Vec2 away{state->screenWidth + kLeaveBeyondRight.x, kLeaveBeyondRight.y};
    state->frame->runAction(
        engine::seq(engine::delay(kLeaveWaitSeconds),
                    engine::together(engine::easeBackIn(engine::moveTo(kSwingSeconds, away)),
                                     engine::rotateTo(kSwingSeconds, kFrameOutDegrees))));
}

void shakeBoxes(const StatePtr& state) {
    for (engine::Sprite* box : state->boxes) {
        std::vector<engine::ActionPtr> steps;
        // Steps are built afresh for each box, so no two boxes share an action.
        for (const ShakeStep& s : kShake) steps.push_back(engine::moveBy(s.seconds, {s.dx, 0}));
        box->runAction(engine::sequence(std::move(steps)));
    }
}

// Runs once the fourth digit is in. Locking first stops keys, erase and close from changing the
// entry or scheduling a second outcome during the delay.
void checkEntry(const StatePtr& state) {
    state->locked = true;
    bool right = true;
    for (int k = 0; k < kCodeLength; ++k) {
        // Compares position by position: for the code 7, 0, 3, 9 the entry 7, 3, 0, 9 fails
        // although the digits are the same.
        if (state->boxes[k]->getTag() != state->digitOrder[static_cast<size_t>(k)]) right = false;
    }
    if (right) {
        engine::log("Right");
        // The frame stays in place on success. The 0.3 s also leaves room for the last digit to
        // finish growing, which takes 0.2 s.
        after(state, kPassDelay, &GateState::onPassed);
        return;
    }
    engine::log("Wrong");
    shakeBoxes(state);
    sendFrameAway(state);
    after(state, kCloseDelay, &GateState::onClosed);
}

void pressKey(const StatePtr& state, int digit) {
    if (state->locked) return;
    // The count of typed digits is also the index of the next free box: with 2 typed, the new
    // digit goes into boxes[2].
    const int entered = state->frame->getTag();
    if (entered >= kCodeLength) return;
    engine::audio().playEffect(kClickSound);
    engine::Sprite* box = state->boxes[entered];
    const engine::Size boxSize = box->getContentSize();
    engine::Label* typed = makeLabel(std::to_string(digit), kTypedDigitSize, kTypedDigitColour);
    // pressErase finds the label by this name, so the two must agree.
    typed->setName("digit");
    typed->setPosition(boxSize.width * 0.5f, boxSize.height * 0.5f);
    typed->setScale(0);
    box->setTag(digit);
    box->addChild(typed);
    typed->runAction(engine::easeSineOut(engine::scaleTo(kTypedDigitGrowSeconds, 1.0f)));
    // Raised before the check, so the count is complete by the time the gate locks.
    state->frame->setTag(entered + 1);
    if (entered + 1 == kCodeLength) checkEntry(state);
}

void pressErase(const StatePtr& state) {
    if (state->locked) return;
    const int entered = state->frame->getTag();
    // With nothing typed there is no box to clear, and entered - 1 would be a negative index.
    if (entered <= 0) return;
    engine::audio().playEffect(kClickSound);
    // Steps back by one: from 3 typed digits the count drops to 2 and boxes[2] is emptied, ready
    // for the next key.
    state->frame->setTag(entered - 1);
    engine::Sprite* box = state->boxes[entered - 1];
    box->setTag(kEmptyBoxTag);
    if (engine::Node* typed = box->getChildByName("digit")) typed->removeFromParent();
}

void pressClose(const StatePtr& state) {
    if (state->locked) return;
    // From here on the other keys do nothing, so the close call-back cannot be joined by a result
    // of the check.
    state->locked = true;
    engine::audio().playEffect(kClickSound);
    sendFrameAway(state);
    engine::audio().playEffect(kClickSound);
    state->closeKey->setTouchEnabled(false);
    after(state, kCloseDelay, &GateState::onClosed);
}

// Spells the code for the player, joined by commas without spaces: an order starting 7, 0, 3, 9
// gives "Seven,Zero,Three,Nine".
std::string codeWordsFor(const std::vector<int>& order) {
    std::string words;
    for (int k = 0; k < kCodeLength; ++k) {
        if (k > 0) words += ",";
        words += kNumberWords[order[static_cast<size_t>(k)]];
    }
    return words;
}

// Needs the frame and a shuffled digitOrder in place, since the code words are written here once
// and not updated later.
void addFrameContents(const StatePtr& state) {
    engine::Sprite* frame = state->frame;

    engine::Label* codeWords =
        makeLabel(codeWordsFor(state->digitOrder), kCodeWordsSize, kCodeWordsColour);
    codeWords->setName("codeWords");
    codeWords->setPosition(kCodeWordsPosition);
    frame->addChild(codeWords);

    engine::Label* instruction = makeLabel(kInstructionText, kInstructionSize, {255, 255, 255, 255},
                                           engine::TextHAlignment::Center);
    instruction->setName("instruction");
    instruction->setPosition(kInstructionPosition);
    frame->addChild(instruction);

    state->closeKey = engine::Button::create(kCloseFile);
    state->closeKey->setName("closeKey");
    // The anchor is the top right corner, so kClosePosition gives that corner rather than the
    // key's middle.
    state->closeKey->setAnchorPoint({1, 1});
    state->closeKey->setPosition(kClosePosition);
    state->closeKey->addClickEventListener([state](engine::Button*) { pressClose(state); });
    frame->addChild(state->closeKey);

    for (int k = 0; k < kCodeLength; ++k) {
        engine::Sprite* box = engine::Sprite::create(kBoxFile);
        // The names count from 1 while state->boxes counts from 0: "digitBoxes[1]" is boxes[0].
        box->setName(indexedName("digitBoxes", k + 1));
        box->setPosition(kSlotPositions[k] - kBoxOffset);
        box->setTag(kEmptyBoxTag);
        frame->addChild(box);
        state->boxes[k] = box;
    }

    engine::Button* erase = engine::Button::create(kEraseFile);
    erase->setName("eraseKey");
    erase->setScale(kEraseScale);
    erase->setPosition(kErasePosition);
    erase->addClickEventListener([state](engine::Button*) { pressErase(state); });
    frame->addChild(erase);

    for (int i = 0; i < kDigitCount; ++i) {
        engine::Button* key = engine::Button::create(kKeyFile);
        key->setName(indexedName("keys", i));
        key->setTag(i);
        key->setPosition(kKeyPositions[i] - kKeyOffset);
        // i is captured by value, so each key keeps its own digit after the loop has moved on.
        key->addClickEventListener([state, i](engine::Button*) { pressKey(state, i); });
        const engine::Size keySize = key->getContentSize();
        engine::Label* digit = makeLabel(std::to_string(i), kKeyDigitSize, {255, 255, 255, 255});
        digit->setName(indexedName("keyDigit", i));
        digit->enableOutline(kKeyDigitOutline, kKeyDigitOutlineWidth);
        digit->setPosition(keySize.width * 0.5f, keySize.height * 0.5f + kKeyDigitRaise);
        key->addChild(digit);
        frame->addChild(key);
    }
}

}  // namespace

// The frame's name is the sign of an open gate. A gate that is leaving still counts as open until
// it is removed.
bool ParentalGate::isOpen(const engine::Node* host) {
    return host && host->getChildByName("gateFrame") != nullptr;
}

// Takes every child off the host, not just the gate's nodes, so a host should carry nothing else.
// Shade and frame go together, and with the shade any pending outcome.
void ParentalGate::remove(engine::Node* host) {
    if (host) host->removeAllChildren();
}

bool ParentalGate::open(engine::Node* host, GatePlacement placement, std::function<void()> onPassed,
                        std::function<void()> onClosed) {
    if (!host) {
        engine::log("parental gate asked for without a host");
        return false;
    }
    // A second request leaves the running gate, its code and its call-backs untouched and reports
    // false.
    if (isOpen(host)) return false;

    auto state = std::make_shared<GateState>();
    state->host = host;
    state->onPassed = std::move(onPassed);
    state->onClosed = std::move(onClosed);
    state->screenWidth = SCREEN_SIZE.width;
    state->digitOrder.resize(kDigitCount);
    // Filling with 0 to 9 before the shuffle is what makes the digits distinct.
    std::iota(state->digitOrder.begin(), state->digitOrder.end(), 0);
    engine::sharedRandom().shuffle(state->digitOrder);

    const ShadePlacement& shadeAt = kShadePlacements[static_cast<int>(placement)];
    state->shade = engine::Button::create(kShadeFile);
    state->shade->setName("gateShade");
    state->shade->setPressedActionEnabled(false);
    state->shade->setZoomScale(0);
    state->shade->setPosition(shadeAt.position);
    state->shade->setScale(shadeAt.scale);
    // Starts invisible so that the fade-in at the end has something to bring up.
    state->shade->setOpacity(0);
    host->addChild(state->shade);

    state->frame = engine::Sprite::create(kFrameFile);
    state->frame->setName("gateFrame");
    state->frame->setPosition(state->screenWidth, kFrameStartY);
    state->frame->setRotation(kFrameOutDegrees);
    // pressKey uses this tag directly as a box index, so it has to start at 0.
    state->frame->setTag(0);
    host->addChild(state->frame);

    addFrameContents(state);

    state->shade->runAction(engine::fadeIn(kShadeFadeSeconds));
    state->frame->runAction(
        engine::together(engine::easeBackOut(engine::moveTo(kSwingSeconds, kFrameRest)),
                         engine::rotateTo(kSwingSeconds, 0)));
    return true;
}

}  // namespace game
