// The checkup's screen and tool list: the build, the button taps and entrances, the pressure
// monitor that runs by itself, and the turn passing down the list.
#include "game/activities/mommy/mommy_checkup.h"

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "game/core/blink.h"
#include "game/core/feedback.h"
#include "game/core/globals.h"
#include "game/core/hand_indication.h"
#include "game/core/progress.h"
#include "game/core/shared.h"

game::setting_panel* MommyCheckup_setting = nullptr;
game::Hand_Indication* MommyCheckup_Hint = nullptr;

namespace game {

using checkup::Tool;

engine::Scene* MommyCheckup::createScene() {
    return makeScene<MommyCheckup>("MommyCheckup");
}

bool MommyCheckup::init() {
    overlay_.set(addStoryOverlay(this, kActivityOverlayZ));
    hint_.set(addHintLayer(this, kActivityHintZ));
    buildElements();
    return true;
}

void MommyCheckup::EntryEffect() {
    toolList->scrollToTop(checkup::kListScrollSeconds, false);
}

void MommyCheckup::EndPartical() {
    stepSparkle(this, windowCentre(), checkup::kSparkleZ);
}

void MommyCheckup::EyeBlinking() {
    restartMotherBlink(eyesClosed);
}

// ---- the tool list ----

void MommyCheckup::OnButtonThumbTap(engine::Button* sender, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended) return;
    // Only the due button answers, and only once: it is marked used at once.
    if (!isDue(sender)) return;
    markUsed(sender);
    engine::audio().playEffect(kClickSound);
    currentTool = sender->getTag() - checkup::kFirstButtonTag + 1;
    engine::audio().playEffect(kItemBackSound);
    const auto tool = static_cast<Tool>(currentTool);
    if (tool == Tool::PressureMonitor) {
        runPressureCheck();
    } else {
        bringIn(tool);
    }
}

void MommyCheckup::bringIn(Tool tool) {
    game::bringIn(*this, checkup::kEntrances[static_cast<size_t>(tool) - 1]);
}

// The monitor comes, measures and goes by itself; a second start while it is still under way
// would cut its measurement short.
void MommyCheckup::runPressureCheck() {
    using namespace checkup;
    if (pressureMonitor->getNumberOfRunningActions() != 0) return;
    pressureMonitor->runAction(engine::seq(engine::moveTo(kSlideInSeconds, kPressureAt),
                                           engine::delay(kPressureShownSeconds),
                                           engine::moveTo(kPressureLeaveSeconds, kPressureGone)));
    std::vector<engine::ActionPtr> gauge;
    gauge.push_back(engine::delay(kGaugeStartSeconds));
    for (const GaugeStep& step : kGaugeSteps) {
        gauge.push_back(engine::progressTo(step.seconds, step.percent));
    }
    pressureGauge->runAction(engine::sequence(std::move(gauge)));
    scheduleNextTool(kPressureNextAfter);
    pressureGauge->runAction(engine::seq(engine::delay(kPressureShownSeconds), engine::call([this] {
                                             scheduleEndPartical(kPressureSparkleAfter);
                                         })));
}

void MommyCheckup::NextTool() {
    // The last tool ends the activity instead; there is no button after it.
    if (currentTool < 1 || currentTool >= checkup::kToolCount) return;
    markWaiting(toolButtons[currentTool - 1]);
    markDue(toolButtons[currentTool]);
}

void MommyCheckup::scrollListTo(float percent) {
    toolList->scrollToPercentVertical(percent, checkup::kListScrollSeconds, false);
}

void MommyCheckup::scheduleNextTool(double after) {
    engine::Director::get().scheduler().scheduleOnce(this, "NextTool", after,
                                                     [this] { NextTool(); });
}

void MommyCheckup::scheduleEndPartical(double after) {
    engine::Director::get().scheduler().scheduleOnce(this, "EndPartical", after,
                                                     [this] { EndPartical(); });
}

}  // namespace game
