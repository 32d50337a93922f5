// Level 4, the mommy dress-up, played with real taps: lists, trails, what is worn, which
// categories count as done, the one-time completion and the effects the screen leaves behind.
#include "game/activities/dressup_play_sleep/mummy_dressup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/menu.h"
#include "engine/particle_system.h"
#include "game/core/shared.h"
#include "game/overlay/setting_panel.h"
#include "tests/game/activity_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;
using namespace mummy_dressup;

// The lead trail lands this long after an item is chosen.
constexpr double kJustBeforeLanding = 0.45;
constexpr double kJustAfterLanding = 0.55;

class MummyDressupTest : public ActivityTest {
  protected:
    void SetUp() override {
        startWithOverlay(dressup_, "MummyDressup", 4, MommyDressup_setting);
        // The card has gone 1 s after Skip; the lists scroll in 0.4 s later, for 1 s.
        harness_.advance(2.4);
        harness_.audio().clear();
        harness_.clearLog();
    }

    // Puts a button of a list in the middle of its view, as a drag would.
    void reveal(engine::Button* button) {
        engine::ScrollView* list = engine::enclosingScrollView(button);
        const float view = list->getViewSize().height;
        const float inner = list->getInnerContainerSize().height;
        const float y = std::clamp(view / 2 - button->getPositionY(), view - inner, 0.0f);
        list->stopAutoScroll();
        list->setInnerContainerPosition({0, y});
    }
    void tapButton(const std::string& name) {
        auto* button = harness_.findAs<engine::Button>(name);
        ASSERT_NE(button, nullptr) << name;
        reveal(button);
        harness_.tap(harness_.centreOf(name));
    }
    void chooseCategory(int number) {
        tapButton("categoryButtons[" + std::to_string(number) + "]");
    }
    void chooseItem(int tag) { tapButton(dressup::itemButtonName(tag)); }
    // Opens the category's list and chooses the item; it is applied half a second later.
    void dress(int tag) {
        if (dressup_->currentCategory != tag / 100) chooseCategory(tag / 100);
        chooseItem(tag);
        harness_.advance(0.6);
    }

    std::string wornFile(int number) const {
        return (dressup_->*category(number).worn)->getTextureFile();
    }
    int nextPulses() const { return MommyDressup_setting->nextItem->getNumberOfRunningActions(); }
    int praises() {
        int n = 0;
        for (int v = 1; v <= 5; ++v)
            n += effects(("Vocal_S_" + std::to_string(v) + ".mp3").c_str());
        return n;
    }
    int childrenNamed(const std::string& name) const {
        return static_cast<int>(
            std::count_if(dressup_->getChildren().begin(), dressup_->getChildren().end(),
                          [&](const engine::Node* n) { return n->getName() == name; }));
    }

    MummyDressup* dressup_ = nullptr;
};

TEST_F(MummyDressupTest, BuildsEveryCategoryWithItsListAndStartsWithItemOneWorn) {
    EXPECT_EQ(dressup_->currentCategory, Hair);
    for (int c = 1; c <= kCategoryCount; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(dressup_->itemList(c)->isVisible(), c == Hair);
        EXPECT_EQ(dressup_->categoryButton(c)->getColor(),
                  c == Hair ? dressup::kChosenTint : dressup::kOtherTint);
        EXPECT_EQ(dressup_->categoryButton(c)->getTag(), 2200 + c);
        EXPECT_EQ(dressup_->itemList(c)->getInnerContainerSize(), category(c).itemListInner);
        EXPECT_EQ(wornFile(c), engine::formatString(category(c).wornImages, 1));
        for (int n = 1; n <= 5; ++n) {
            EXPECT_NE(harness_.find(dressup::itemButtonName(100 * c + n)), nullptr);
        }
        EXPECT_FALSE(dressup_->isDone(c));
    }
    EXPECT_EQ(dressup_->chair->getTag(), 0);
    EXPECT_NE(harness_.findAs<engine::GridNode>("rippleGrid"), nullptr);
    EXPECT_GT(dressup_->rippleGrid->getNumberOfRunningActions(), 0);
}

TEST_F(MummyDressupTest, TheListsScrollInWhenTheStoryCardHasGone) {
    // A fresh screen with its story still running: both lists wait at their bottoms.
    dressup_ = startActivity<MummyDressup>("MummyDressup", 4, true);
    EXPECT_EQ(dressup_->categoryList->getInnerContainerPosition().y, 0);
    EXPECT_EQ(dressup_->itemList(Hair)->getInnerContainerPosition().y, 0);
    // Card leaves at 9.3 + 2 s, gone 1 s later, the entry 0.4 s after that; then 1 s of scroll.
    harness_.advance(12.6);
    EXPECT_EQ(dressup_->itemList(Hair)->getInnerContainerPosition().y, 0);
    harness_.advance(1.2);
    EXPECT_EQ(dressup_->categoryList->getInnerContainerPosition().y, 395 - 525);
    EXPECT_EQ(dressup_->itemList(Hair)->getInnerContainerPosition().y, 395 - 900);
}

TEST_F(MummyDressupTest, ACategoryChoiceSwapsTheListsTintsAndClicks) {
    chooseCategory(Earrings);
    EXPECT_EQ(dressup_->currentCategory, Earrings);
    EXPECT_FALSE(dressup_->itemList(Hair)->isVisible());
    EXPECT_EQ(dressup_->itemList(Hair)->getInnerContainerPosition().y, 0);
    EXPECT_TRUE(dressup_->itemList(Earrings)->isVisible());
    EXPECT_TRUE(dressup_->itemList(Earrings)->isAutoScrolling());
    EXPECT_EQ(dressup_->categoryButton(Hair)->getColor(), dressup::kOtherTint);
    EXPECT_EQ(dressup_->categoryButton(Earrings)->getColor(), dressup::kChosenTint);
    EXPECT_EQ(effects(kClickSound), 1);
    EXPECT_TRUE(harness_.logged("Scroll no 2_____2202"));
}

TEST_F(MummyDressupTest, TheEyeballSkipsAGlanceWhileMovingAndAlwaysComesBack) {
    const Vec2 start = dressup_->eyeball->getPosition();
    chooseCategory(Dress);
    harness_.advance(0.2);
    EXPECT_EQ(dressup_->eyeball->getPosition(), start + kCategoryGlance);
    chooseItem(301);  // the item glance is skipped: the category glance still runs
    harness_.advance(1.3);
    EXPECT_EQ(dressup_->eyeball->getNumberOfRunningActions(), 0);
    EXPECT_EQ(dressup_->eyeball->getPosition(), start);
    chooseItem(302);
    harness_.advance(0.25);
    EXPECT_EQ(dressup_->eyeball->getPosition(), start + kItemGlance);
}

TEST_F(MummyDressupTest, AnItemFliesAsTwoTrailsAndIsWornWhenTheLeadTrailLands) {
    chooseCategory(Earrings);
    harness_.advance(1.1);
    harness_.audio().clear();
    chooseItem(203);
    EXPECT_EQ(effects(kStepDoneSound), 1);
    EXPECT_EQ(childrenNamed("trail"), 2);
    engine::Node* lead = dressup_->getChildByTag(dressup::kLeadTrailTag);
    ASSERT_NE(lead, nullptr);
    EXPECT_EQ(lead->getLocalZOrder(), dressup::kEffectZ);
    harness_.advance(kJustBeforeLanding);
    EXPECT_EQ(wornFile(Earrings), "MDressUPEarringsUse1.png");
    harness_.advance(kJustAfterLanding - kJustBeforeLanding);
    EXPECT_EQ(wornFile(Earrings), "MDressUPEarringsUse3.png");
    // Both ears: the trails end on each, each with its burst.
    std::vector<Vec2> trailEnds, bursts;
    for (engine::Node* n : dressup_->getChildren()) {
        if (n->getName() == "trail") trailEnds.push_back(n->getPosition());
        if (n->getName() == "itemBurst") bursts.push_back(n->getPosition());
    }
    EXPECT_EQ(trailEnds, (std::vector<Vec2>{{560, 433}, {625, 439}}));
    EXPECT_EQ(bursts, (std::vector<Vec2>{{560, 433}, {625, 439}}));
    EXPECT_EQ(praises(), 1);
}

// Every item of every category, the fifth of each included, is worn as its own picture.
TEST_F(MummyDressupTest, EveryItemOfEveryCategoryIsWornAsItsOwnPicture) {
    const struct {
        int category;
        const char* worn;
    } kCategories[] = {{Hair, "MDressUPHairUse%d.png"},
                       {Earrings, "MDressUPEarringsUse%d.png"},
                       {Dress, "MDressUPDressUse%d.png"},
                       {Necklace, "MDressUPNecklessUse%d.png"}};
    for (const auto& c : kCategories) {
        for (int n = dressup::kItemsPerCategory; n >= 1; --n) {
            SCOPED_TRACE(c.category * 100 + n);
            dress(c.category * 100 + n);
            EXPECT_EQ(wornFile(c.category), engine::formatString(c.worn, n));
        }
    }
}

// The applied item's category comes from the tag chosen last, whatever list is open when the
// trail lands.
struct ChoiceCase {
    const char* what;
    int firstTag;
    int openedNext;  // category chosen before the landing, 0: none
    int secondTag;   // 0: none
    int wornHair, wornEarrings, wornDress;
    bool hairDone, earringsDone, dressDone;
};
constexpr ChoiceCase kChoiceCases[] = {
    {"hair alone", 102, 0, 0, 2, 1, 1, true, false, false},
    {"hair, then the earrings list opened", 102, Earrings, 0, 2, 1, 1, true, false, false},
    {"hair, then an earring", 102, Earrings, 204, 1, 4, 1, false, true, false},
    {"dress, then the hair list and a hair item", 302, Hair, 101, 1, 1, 1, true, false, false},
    {"two hair items", 101, 0, 102, 2, 1, 1, true, false, false},
};

TEST_F(MummyDressupTest, TheLastChosenItemIsAppliedToItsOwnCategory) {
    for (const ChoiceCase& c : kChoiceCases) {
        SCOPED_TRACE(c.what);
        dressup_ = startActivity<MummyDressup>("MummyDressup", 4);
        harness_.advance(2.4);
        if (c.firstTag / 100 != Hair) {
            chooseCategory(c.firstTag / 100);
            harness_.advance(1.1);
        }
        harness_.clearLog();
        chooseItem(c.firstTag);
        if (c.openedNext) chooseCategory(c.openedNext);
        if (c.secondTag) chooseItem(c.secondTag);
        harness_.advance(1.0);
        EXPECT_EQ(wornFile(Hair), engine::formatString("MDressUPHairUse%d.png", c.wornHair));
        EXPECT_EQ(wornFile(Earrings),
                  engine::formatString("MDressUPEarringsUse%d.png", c.wornEarrings));
        EXPECT_EQ(wornFile(Dress), engine::formatString("MDressUPDressUse%d.png", c.wornDress));
        EXPECT_EQ(dressup_->isDone(Hair), c.hairDone);
        EXPECT_EQ(dressup_->isDone(Earrings), c.earringsDone);
        EXPECT_EQ(dressup_->isDone(Dress), c.dressDone);
        EXPECT_FALSE(dressup_->isDone(Necklace));
        // Each choice still leads to its own application.
        EXPECT_EQ(praises(), c.secondTag ? 2 : 1);
        for (const std::string& line : harness_.logLines()) {
            EXPECT_EQ(line.find("Use-"), std::string::npos) << line;
        }
    }
}

TEST_F(MummyDressupTest, ThreeCategoriesNeverCompleteTheFourthCompletesOnce) {
    for (int round = 0; round < 3; ++round) {
        dress(101 + round);
        dress(201 + round);
        dress(305 - round);
    }
    EXPECT_EQ(nextPulses(), 0);
    EXPECT_EQ(effects(kActivityDoneSound), 0);
    EXPECT_EQ(dressup_->chair->getTag(), 0);

    dress(402);
    EXPECT_EQ(dressup_->chair->getTag(), kAnnouncedTag);
    EXPECT_EQ(nextPulses(), 1);
    EXPECT_EQ(effects(kActivityDoneSound), 1);
    EXPECT_NE(harness_.find("celebration"), nullptr);

    // Dressing on: bursts and praise, no second announcement; the worn item again counts.
    const int praisesBefore = praises();
    dress(402);
    dress(103);
    EXPECT_EQ(praises(), praisesBefore + 2);
    EXPECT_EQ(wornFile(Hair), "MDressUPHairUse3.png");
    EXPECT_EQ(nextPulses(), 1);
    EXPECT_EQ(effects(kActivityDoneSound), 1);
}

TEST_F(MummyDressupTest, ADragOnAListScrollsItAndChoosesNothing) {
    const float before = dressup_->itemList(Hair)->getInnerContainerPosition().y;
    harness_.drag(harness_.centreOf(dressup::itemButtonName(102)),
                  harness_.centreOf(dressup::itemButtonName(102)) + Vec2{0, 120}, 0.4);
    harness_.advance(1.5);
    EXPECT_NE(dressup_->itemList(Hair)->getInnerContainerPosition().y, before);
    EXPECT_EQ(effects(kStepDoneSound), 0);
    EXPECT_FALSE(harness_.logged("item tag 102"));
    EXPECT_EQ(wornFile(Hair), "MDressUPHairUse1.png");
}

// Trails and bursts remove themselves once finished, so the screen does not fill up.
TEST_F(MummyDressupTest, AHundredItemTapsLeaveTheLayerAsItWas) {
    const size_t before = dressup_->getChildren().size();
    size_t most = before;
    for (int i = 0; i < 100; ++i) {
        harness_.tap(harness_.centreOf(dressup::itemButtonName(101 + i % 2)));
        harness_.advance(0.1);
        most = std::max(most, dressup_->getChildren().size());
    }
    harness_.advance(3.0);
    EXPECT_EQ(dressup_->getChildren().size(), before);
    // At most a second or so of trails and bursts at once (two trails and a burst per tap).
    EXPECT_LE(most, before + 3 * 12);
    EXPECT_EQ(praises(), 100);
}

TEST_F(MummyDressupTest, TapSoundIsTheNewTapButton) {
    dressup_->Tap_Sound();
    EXPECT_EQ(effects(kTapButtonNewSound), 1);
    EXPECT_EQ(effects(kClickSound), 0);
}

TEST_F(MummyDressupTest, ATouchEndIsLoggedWithItsCount) {
    harness_.tap({568, 600});
    harness_.tap({300, 500});
    EXPECT_TRUE(harness_.logged("1=Vec2(568,600);"));
    EXPECT_TRUE(harness_.logged("2=Vec2(300,500);"));
}

}  // namespace
}  // namespace game::testing
