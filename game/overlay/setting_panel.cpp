// The overlay's buttons, its exit question and its parental gate.
#include "game/overlay/setting_panel.h"

#include <utility>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/store.h"
#include "game/core/activity.h"
#include "game/core/element_table.h"
#include "game/core/feel.h"
#include "game/core/globals.h"
#include "game/core/level_registry.h"
#include "game/core/scene_flow.h"
#include "game/core/shared.h"
#include "game/screens/parental_gate.h"

namespace game {

namespace {

constexpr const char* kMusicOnImage = "Setting_MusicOn.png";
constexpr const char* kMusicOffImage = "Setting_MusicOFF.png";

// The corner buttons, pinned to the top corners; the music button shows whether music is on.
using S = setting_panel;
using CornerRow = Element<setting_panel>;
// clang-format off
const CornerRow kCornerButtons[] = {
    {.name = "infoMenu", .kind = ElementKind::Menu, .file = "Btn_Rate.png",
     .position = {1075, 500}, .pin = Pin::TopRight, .z = 99, .keep = keep<&S::infoMenu>,
     .itemName = "infoItem", .press = &S::InfoAction, .keepItem = keep<&S::infoItem>},
    {.name = "previousMenu", .kind = ElementKind::Menu, .file = "Previous.png",
     .position = {60, 500}, .pin = Pin::TopLeft, .z = 98, .keep = keep<&S::previousMenu>,
     .itemName = "previousItem", .press = &S::levelAction, .keepItem = keep<&S::previousItem>},
    {.name = "nextMenu", .kind = ElementKind::Menu, .file = "NextSetting.png",
     .position = {965, 500}, .pin = Pin::TopRight, .z = 98, .keep = keep<&S::nextMenu>,
     .itemName = "nextItem", .press = &S::NextAction, .keepItem = keep<&S::nextItem>},
};
// Kept apart from the other corner buttons because its picture depends on the stored setting:
// buildMenus copies this row and replaces the file before building it.
const CornerRow kMusicButton[] = {
    {.name = "musicMenu", .kind = ElementKind::Menu, .file = kMusicOnImage,
     .position = {170, 500}, .pin = Pin::TopLeft, .z = 97, .keep = keep<&S::musicMenu>,
     .itemName = "musicItem", .press = &S::musicAction, .keepItem = keep<&S::musicItem>},
};
// clang-format on

// The exit question, drawn in this order inside exitLayer.
constexpr int kYesTag = 101;
// ExitLayer tells Yes from No by these tags alone, so they must differ from each other and from 0,
// which it uses for a missing sender.
constexpr int kNoTag = 102;
using ExitRow = Element<setting_panel>;
// clang-format off
const ExitRow kExitElements[] = {
    {.name = "exitShade", .kind = ElementKind::Button, .file = "Black_BG.png",
     .position = {kCentreX, kCentreY}, .parent = in<&setting_panel::exitLayer>,
     .keep = keep<&setting_panel::exitShade>},
    {.name = "exitFrame", .kind = ElementKind::Button, .file = "Fream_setting.png",
     .position = {kCentreX, kCentreY}, .parent = in<&setting_panel::exitLayer>,
     .keep = keep<&setting_panel::exitFrame>},
    {.name = "yesButton", .kind = ElementKind::Button, .file = "yes_Btn_setting.png",
     .position = {452, 190}, .parent = in<&setting_panel::exitLayer>, .tag = kYesTag,
     .keep = keep<&setting_panel::yesButton>},
    {.name = "noButton", .kind = ElementKind::Button, .file = "no_Btn_setting.png",
     .position = {668, 190}, .parent = in<&setting_panel::exitLayer>, .tag = kNoTag,
     .keep = keep<&setting_panel::noButton>},
};
// clang-format on
[[maybe_unused]] const bool kRegistered =
    registerElementTables<kCornerButtons, kMusicButton, kExitElements>("setting_panel");
// Above the corner menus at 97 to 99 and below the gate host at 1000, so an open gate covers the
// question.
constexpr int kExitLayerZ = 500;

constexpr engine::Size kGateHostSize{1024, 768};
// Half of kGateHostSize, 1024 / 2 and 768 / 2; change the two together.
constexpr engine::Vec2 kGateHostPosition{512, 384};
constexpr int kGateHostZ = 1000;
// Marks that the gate was opened for the store page. The level-complete popup sets the same value
// from its own constant, so both must change together.
constexpr int kRateGateTag = 1;

// The shade's catch is asked before every scene-graph listener.
constexpr int kExitShadePriority = -1;

// The home button's resting scale, which its press dips below.
constexpr float kHomeRestScale = 1.0f;

constexpr double kGotoBackDelaySeconds = 0.2;
constexpr double kKeyBackOnSeconds = 2.0;

// A node a touch at `world` reaches: shown, not at scale 0 through its ancestors, box hit.
bool reaches(const engine::Node* node, engine::Vec2 world) {
    // The null test comes first because all the later ones dereference the node. Its own scale is
    // tested on both axes, since a zero on either leaves nothing to touch.
    return node && node->isVisible() && node->getScaleX() != 0 && node->getScaleY() != 0 &&
           node->isHittableThroughAncestors(world) &&
           node->getWorldBoundingBox().containsPoint(world);
}

bool reaches(const engine::MenuItemImage* item, engine::Vec2 world) {
    const auto* menu = item ? dynamic_cast<const engine::Menu*>(item->getParent()) : nullptr;
    // An item counts only inside an enabled Menu; with any other parent it is out of reach. The
    // cast selects the Node overload, as the plain item would call this function again without
    // end.
    return item && item->isEnabled() && menu && menu->isEnabled() &&
           reaches(static_cast<const engine::Node*>(item), world);
}

bool reaches(const engine::Button* button, engine::Vec2 world) {
    // Both switches must be on: a button can be enabled and still have its touch turned off, as
    // exitShade has.
    return button && button->isEnabled() && button->isTouchEnabled() &&
           reaches(static_cast<const engine::Node*>(button), world);
}

void playClick() {
    engine::audio().playEffect(kClickSound);
}

}  // namespace

// The panel comes back fully built but without a parent; the caller adds it to a layer. Building
// already sets the music volume and switches input on, so these take effect before the panel is
// attached.
setting_panel* setting_panel::create() {
    auto* panel = engine::Node::create<setting_panel>();
    panel->setName("setting_panel");
    panel->build();
    return panel;
}

void setting_panel::build() {
    buildMenus();
    buildExitQuestion();

    gateHost = engine::Sprite::createEmpty(kGateHostSize);
    gateHost->setName("gateHost");
    gateHost->setPosition(kGateHostPosition);
    // No purpose yet: only kRateGateTag makes LCHECK_REMOVE go on to the store page.
    gateHost->setTag(0);
    addChild(gateHost, kGateHostZ);

    // The exit shade's catch: while the question shows it swallows every touch on the shade
    // that none of the overlay's own buttons takes, before the activity (whatever its z) or
    // the story card can hear it; the menus, Yes, No and the gate stay usable.
    engine::TouchListener shade;
    shade.swallowTouches = true;
    shade.onTouchBegan = [this](engine::Touch& touch) {
        return catchUnderExitShade(touch.location);
    };
    engine::Director::get().eventDispatcher().addFixedPriorityTouchListener(kExitShadePriority,
                                                                            std::move(shade), this);

    // The screen before switched input off when it asked for this one.
    Enable_Touch();
    // The Back key starts to work 2 s after the overlay is built, so a key released during the
    // change of screens does not act on the new one.
    engine::Director::get().scheduler().scheduleOnce(this, "KeyBackOn", kKeyBackOnSeconds,
                                                     [this] { KeyBackOn(); });
}

void setting_panel::buildMenus() {
    buildElements(*this, kCornerButtons);

    // Any stored value other than 1 counts as off, so the music button always exists.
    const bool musicOn = Music == 1;
    // Music is switched by volume alone; nothing in this class starts or stops the track. Building
    // and switching off use separate off volumes.
    engine::audio().setBackgroundMusicVolume(musicOn ? kMusicOnVolume
                                                     : kOverlayBuildMusicOffVolume);
    // A copy is changed because the table is constant and is also the registered one.
    CornerRow music = kMusicButton[0];
    music.file = musicOn ? kMusicOnImage : kMusicOffImage;
    buildElements(*this, std::span<const CornerRow>(&music, 1));
}

void setting_panel::buildExitQuestion() {
    exitLayer = engine::Node::create<engine::Layer>();
    exitLayer->setName("exitLayer");
    exitLayer->setPosition(0, 0);
    exitLayer->setScale(0);
    addChild(exitLayer, kExitLayerZ);
    // The rows name exitLayer as their parent, so it must exist before this call. The call in turn
    // fills yesButton, noButton, exitFrame and exitShade, which the lines below use.
    buildElements(*this, kExitElements);
    for (engine::Button* button : {yesButton, noButton}) {
        button->addTouchEventListener([this](engine::Button* sender, engine::TouchEventType type) {
            ExitLayer(sender, type);
        });
    }
    // The frame is a panel, not something to press, so it must not zoom under a finger. Its touch
    // stays on, and catchUnderExitShade leaves touches on it to the frame itself.
    exitFrame->setZoomScale(0);
    // The shade's touches are caught by the overlay's own listener (see build), which lets
    // the menus through; as a button drawn over them it would swallow them.
    exitShade->setTouchEnabled(false);
}

// True claims the touch for the shade. With the question shown, a touch on bare shade gives true,
// while one on the music button hits the shade too but is then found to reach musicItem and gives
// false, so the menu still gets it.
bool setting_panel::catchUnderExitShade(engine::Vec2 world) const {
    // An open gate lies above the question, so its touches must pass through untouched by the
    // shade.
    if (!isExitQuestionShown() || ParentalGate::isOpen(gateHost)) return false;
    // The cast matters: the Button overload would always say no here, because buildExitQuestion
    // turned the shade's touch off.
    if (!reaches(static_cast<const engine::Node*>(exitShade), world)) return false;
    for (const engine::MenuItemImage* item : {previousItem, musicItem, infoItem, nextItem}) {
        if (reaches(item, world)) return false;
    }
    // Any button added to the question has to join this list, or the shade will swallow its
    // touches.
    for (const engine::Button* button : {exitFrame, yesButton, noButton}) {
        if (reaches(button, world)) return false;
    }
    return true;
}

// Adds the key listener once. A second listener would run onBackKey twice for a single release.
void setting_panel::KeyBackOn() {
    if (keyBackOn_) return;
    keyBackOn_ = true;
    engine::KeyListener keys;
    keys.onKeyReleased = [this](engine::KeyCode key) {
        if (key == engine::KeyCode::Back || key == engine::KeyCode::Escape) onBackKey();
    };
    engine::Director::get().eventDispatcher().addKeyListener(this, std::move(keys));
}

void setting_panel::onBackKey() {
    if (Islevel == 1) {
        engine::log("main Screen");
        goToTitle(kBackToTitleFadeSeconds);
        return;
    }
    // Back only opens the question; pressed again while it shows, it sets the same scale and
    // changes nothing. No is what closes it.
    exitLayer->setScale(1);
}

// Returns whether the change of scene was accepted. A second request while leaving_ is set builds
// no title scene.
bool setting_panel::goToTitle(double fadeSeconds) {
    if (leaving_) {
        engine::log("title screen not opened: this screen is already leaving");
        return false;
    }
    // The flag takes the answer of changeScene, so a refused change leaves the screen free to try
    // again.
    leaving_ = changeScene(createTitleScene(), fadeSeconds);
    return leaving_;
}

void setting_panel::InfoAction() {
    playClick();
    // Set before the gate opens, since LCHECK_REMOVE reads the tag when it runs.
    gateHost->setTag(kRateGateTag);
    LCREATE_CHECK(gateHost);
}

void setting_panel::levelAction() {
    // Relative to the resting scale, so quick taps cannot shrink the button for good.
    previousItem->runAction(
        dipBelow(kOverlayPressDepth, kOverlayPressHalfSeconds, kHomeRestScale, kHomeRestScale));
    if (Islevel == 1) {
        // Effects are stopped before the click is played; the other way round the click would be
        // cut off too.
        engine::audio().stopAllEffects();
        playClick();
        engine::log("main Screen");
        goToTitle(kHomeToTitleFadeSeconds);
        return;
    }
    playClick();
    exitLayer->setScale(1);
}

// Flips the setting, stores it, then updates volume and picture. A stored 7, for example, counts
// as off, so the tap stores 1 and the music comes on.
void setting_panel::musicAction() {
    playClick();
    musicItem->runAction(dipAndBack(kDeepPress));
    // Anything but 1 is off, so a damaged value switches the music on.
    const bool switchOn = Music != 1;
    engine::SettingsStore& store = engine::settingsStore();
    store.setInt("Music", switchOn ? 1 : 0);
    store.flush();
    // Read back rather than copied from switchOn, so the picture below follows what the store
    // holds.
    Music = store.getInt("Music");
    engine::audio().setBackgroundMusicVolume(switchOn ? kMusicOnVolume
                                                      : kOverlaySwitchMusicOffVolume);
    // The new picture is cut to the size the item has now, so the on and off images need the same
    // size.
    const engine::Size size = musicItem->getContentSize();
    musicItem->setNormalImage(engine::Sprite::create(Music == 1 ? kMusicOnImage : kMusicOffImage,
                                                     engine::Rect(0, 0, size.width, size.height)));
}

// The event type is ignored, so acting twice must do no harm: closing again changes nothing, and
// Yes is guarded by leaving_.
void setting_panel::ExitLayer(engine::Button* sender, engine::TouchEventType) {
    const int tag = sender ? sender->getTag() : 0;
    engine::log("print %d", tag);
    if (tag == kNoTag) {
        playClick();
        exitLayer->setScale(0);
    } else if (tag == kYesTag) {
        playClick();
        exitLayer->setScale(0);
        // Every event of the press lands here; the screen leaves once.
        if (leaving_) return;
        // Set before the 0.2 s wait, so that Next and the way to the title, which both test it,
        // are refused in the meantime.
        leaving_ = true;
        engine::Director::get().scheduler().scheduleOnce(this, "GotoBack", kGotoBackDelaySeconds,
                                                         [this] { GotoBack(); });
    }
}

void setting_panel::GotoBack() {
    // The qualifier calls the free function; without it this method would call itself.
    game::GotoBack();
    // No scene change began, so the claim made in ExitLayer is given back and Yes, Next and home
    // work again.
    if (!isLeaving()) {
        leaving_ = false;
        engine::log("GotoBack led nowhere; the screen stays");
    }
}

// Takes the same leaving_ flag the overlay's own exits use, so only one way out can run at a time.
// Whoever gets true must either leave the screen or call releaseExit(); after false, nothing may
// be released.
bool setting_panel::claimExit() {
    if (leaving_ || isLeaving()) return false;
    leaving_ = true;
    return true;
}

// Clears the flag without asking who set it, so it is for the holder of a successful claimExit()
// only.
void setting_panel::releaseExit() {
    leaving_ = false;
}

void setting_panel::OpenSetting_Pannal() {
    nextItem->runAction(pulsing(kNextPulse));
}

// Claims the exit, moves the number on, switches input off, and lets the button's dip finish
// before replace_level() tries the new level. If that fails, replace_level() undoes all three.
void setting_panel::NextAction() {
    if (leaving_ || isLeaving()) {
        engine::log("Next ignored: this screen is already leaving");
        return;
    }
    leaving_ = true;
    engine::audio().stopAllEffects();
    playClick();
    // Kept so that replace_level() can restore it when the next level does not start.
    numberBeforeNext_ = CurrentNumber;
    CurrentNumber += 1;
    Disable_Touch();
    // The dip is measured from the present scale, since the pulse from OpenSetting_Pannal may
    // still be running on this item.
    const float sx = nextItem->getScaleX();
    const float sy = nextItem->getScaleY();
    nextItem->runAction(engine::seq(dipBelow(kOverlayPressDepth, kOverlayPressHalfSeconds, sx, sy),
                                    engine::call([this] { replace_level(); })));
}

// From level 4, NextAction has made CurrentNumber 5. If 5 starts, the saved number is dropped and
// leaving_ stays set; if not, CurrentNumber returns to 4, Islevel gets its old value back and
// input is switched on.
void setting_panel::replace_level() {
    const int islevelBefore = Islevel;
    Islevel = 0;
    engine::log("log Print %d", CurrentNumber);
    if (startLevel(CurrentNumber)) {
        numberBeforeNext_ = -1;
        leaving_ = true;
        return;
    }
    const int unreachable = CurrentNumber;
    // A saved number of -1 means there is nothing to restore, and CurrentNumber is then left as it
    // is.
    if (numberBeforeNext_ >= 0) CurrentNumber = numberBeforeNext_;
    numberBeforeNext_ = -1;
    Islevel = islevelBefore;
    leaving_ = false;
    Enable_Touch();
    engine::log("level %d cannot be started: level %d stays, input is on again", unreachable,
                CurrentNumber);
}

// The argument is ignored; the gate always opens on gateHost. Of the two callbacks, the first can
// lead to the store page and the second only closes the gate.
void setting_panel::LCREATE_CHECK(engine::Node*) {
    ParentalGate::open(
        gateHost, GatePlacement::Overlay, [this] { LCHECK_REMOVE(gateHost); },
        [this] { Check_Call(); });
}

// The gate is removed before anything else, so it is gone whichever way the method ends.
void setting_panel::LCHECK_REMOVE(engine::Node*) {
    ParentalGate::remove(gateHost);
    if (gateHost->getTag() != kRateGateTag) return;
    engine::Host& host = engine::host();
    const std::string address = host.linkFor(engine::Link::StorePage);
    // An empty address means no page is set up: that is logged, and input is switched on just as
    // after opening one.
    if (address.empty()) {
        engine::log("no store page is configured; nothing to open");
    } else {
        host.openUrl(address);
    }
    Enable_Touch();
}

// Closes the gate without looking at the tag, so no page is opened, and switches input on again.
void setting_panel::Check_Call() {
    ParentalGate::remove(gateHost);
    Enable_Touch();
}

void setting_panel::Enable_Touch() {
    // As in GotoBack, the qualifier reaches the free function instead of this method;
    // Disable_Touch needs it for the same reason.
    game::Enable_Touch();
}
void setting_panel::Disable_Touch() {
    game::Disable_Touch();
}

}  // namespace game
