// The baby dress-up's handlers: category pictures, items, faces and saving the picture.
#include "game/activities/dressup_play_sleep/baby_dressup.h"

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/scheduler.h"
#include "engine/texture.h"
#include "game/core/ad_call_jni.h"
#include "game/core/feedback.h"
#include "game/core/feel.h"
#include "game/core/fit.h"
#include "game/core/globals.h"
#include "game/core/progress.h"
#include "game/core/shared.h"

game::setting_panel* Dressup_setting = nullptr;

namespace game {

using namespace baby_dressup;

engine::Scene* BabyDressup::createScene() {
    return makeScene<BabyDressup>("BabyDressup");
}

bool BabyDressup::init() {
    overlay_.set(addStoryOverlay(this, kActivityOverlayZ));
    buildElements();
    return true;
}

void BabyDressup::WaveEffect() {
    const dressup::Ripple ripple = dressup::addRipple(this, "DressupBG.png", 0);
    rippleGrid = ripple.grid;
    rippleBackdrop = ripple.backdrop;
}

void BabyDressup::EntryEffcet() {
    ScrollRunAction();
}

void BabyDressup::ScrollRunAction() {
    itemList(currentCategory)->scrollToTop(dressup::kListScrollSeconds, false);
}

void BabyDressup::resetSCroll() {
    engine::Director::get().scheduler().scheduleOnce(
        this, "ScrollRunAction", kScrollAfterChangeSeconds, [this] { ScrollRunAction(); });
    for (int c = 1; c <= kCategoryCount; ++c) {
        categoryPicture(c)->setColor(dressup::kOtherTint);
        itemList(c)->setPosition(outOfSightRight(itemList(c), kListsAway));
    }
}

void BabyDressup::resetExprtion() {
    faceExpression->setTexture(kSmilingFace);
}

// ---- touches ----

bool BabyDressup::onTouchBegan(engine::Touch& touch) {
    touchPoint = toLayer(touch);
    return true;
}

void BabyDressup::onTouchMoved(engine::Touch& touch) {
    touchPoint = toLayer(touch);
}

void BabyDressup::onTouchEnded(engine::Touch& touch) {
    touchPoint = toLayer(touch);
    logTouchEnd(touchLogCount, touchPoint);
    for (int c = 1; c <= kCategoryCount; ++c) {
        engine::Sprite* picture = categoryPicture(c);
        // A picture still giving way, or the category already open, takes no tap.
        if (boxContains(picture, touchPoint) && picture->getNumberOfRunningActions() == 0 &&
            c != currentCategory) {
            changeCategory(c);
        }
    }
    if (boxContains(saveButton, touchPoint) && saveButton->getNumberOfRunningActions() == 0) {
        pressSave();
    }
}

void BabyDressup::changeCategory(int number) {
    resetSCroll();
    engine::audio().playEffect(kClickSound);
    categoryPicture(number)->runAction(dipAndBack(kPress));
    currentCategory = number;
    itemList(number)->setPosition(kListShown);
    categoryPicture(number)->setColor(dressup::kChosenTint);
}

// ---- items ----

void BabyDressup::OnButtonClickBottomTool(engine::Button* sender, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !sender) return;
    chosenItemTag = sender->getTag();
    const dressup::ItemChoice choice = dressup::choiceOf(chosenItemTag, kCategoryCount);
    if (!choice) return;
    engine::audio().stopAllEffects();
    engine::audio().playEffect(kStepDoneSound);
    engine::ParticleSystem* trail =
        dressup::addTrail(this, dressup::touchEndInLayer(sender, this), "trail");
    trail->setTag(dressup::kLeadTrailTag);
    engine::log("item tag %d", chosenItemTag);
    dressup::flyTrail(trail, category(choice.category).target,
                      [this] { BlstPlist(currentCategory, 0); });
}

// Whatever was chosen last is applied, to the category it belongs to: two choices within the
// flight both dress the baby in the second, and switching lists meanwhile changes nothing.
void BabyDressup::BlstPlist(int, int) {
    const dressup::ItemChoice choice = dressup::choiceOf(chosenItemTag, kCategoryCount);
    if (!choice) return;
    const CategoryEntry& entry = category(choice.category);
    faceExpression->setTexture(kDelightedFace);
    // Each item gets its own half second of delight.
    engine::Director::get().scheduler().scheduleOnce(
        this, "resetExprtion", kDelightSeconds, [this] { resetExprtion(); },
        engine::Reschedule::Restart);
    engine::audio().stopAllEffects();
    const engine::Vec2 burstAt[] = {entry.target};
    dressup::addBursts(this, burstAt);
    engine::Sprite* worn = this->*entry.worn;
    if (entry.hiddenUntilWorn) worn->setVisible(true);
    dressup::wear(worn, entry.wornImages, choice.item);
    dressup::markDoneAndAnnounce(done_, choice.category, baby, kAnnouncedTag, overlay_.get(), this);
    playPraise(kDressupPraise);
}

// ---- saving the picture ----

void BabyDressup::pressSave() {
    saveButton->runAction(engine::seq(dipAndBack(kPress), engine::delay(kSaveRestSeconds)));
    savetogallery();
}

// The picture is the dressed baby in its scenery: no panels, lists, overlay or save button.
// The target is dropped once the file is written, so saving again does not pile them up.
void BabyDressup::savetogallery() {
    const engine::Size win = engine::Director::get().getWinSize();
    engine::RenderTexture* target =
        engine::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    target->setName("pictureTarget");
    target->setPosition(kCentreX, kCentreY);
    addChild(target);
    engine::textureCache().removeUnusedTextures();
    engine::textureCache().removeAllTextures();
    drawPictureInto(target);
    const bool saved = target->saveToFile(kSavedPicture);
    target->clear(0, 0, 0, 0);
    target->removeFromParent();
    tellHostAboutPicture(saved);
}

void BabyDressup::drawPictureInto(engine::RenderTexture* target) {
    target->beginWithClear(0, 0, 0, 0);
    setControlsVisible(false);
    // The rippling copy is drawn still (as the backdrop) and comes back as a new one.
    rippleGrid->removeFromParent();
    rippleGrid = nullptr;
    rippleBackdrop = nullptr;
    setScale(1);
    target->capture(this);
    setScale(mrXscale, mrYscale);
    WaveEffect();
    setControlsVisible(true);
    target->end();
}

void BabyDressup::setControlsVisible(bool visible) {
    for (int c = 1; c <= kCategoryCount; ++c) {
        categoryPicture(c)->setVisible(visible);
        itemList(c)->setVisible(visible);
    }
    overlay_->setVisible(visible);
    leftPanel->setVisible(visible);
    rightPanel->setVisible(visible);
    saveButton->setVisible(visible);
}

// The gallery and the photo notice follow only a picture that is really there; the save
// button is given back either way.
void BabyDressup::tellHostAboutPicture(bool saved) {
    if (!saved) {
        engine::log("%s was not saved: no gallery copy, no photo notice", kSavedPicture);
    }
    runAction(engine::seq(engine::delay(kGalleryAfterSeconds), engine::call([saved] {
                              if (saved) AdCall_Jni::SaveImageToJNI(true);
                          }),
                          engine::delay(kPhotoNoticeAfterSeconds), engine::call([this, saved] {
                              if (saved) AdCall_Jni::PhotoPopupCall();
                              saveButton->setOpacity(kOpacityDue);
                          })));
}

}  // namespace game
