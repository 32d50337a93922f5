// The panel every activity, both mini games and the level screen lay over themselves: home,
// music, rate and Next, the exit question, the parental gate's host, the story card and the
// advance to the next level.
#pragma once

#include <string>

#include "engine/button.h"
#include "engine/event_dispatcher.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace game {

// An activity whose story card hands over to an entry animation (levels 3, 4, 5, 7 and 10).
// The overlay calls it once, 0.4 s after the card has left, and only when its parent is the
// activity the story table names. Level 10 (BabyDressup) names its method `EntryEffcet`: it
// implements this as `void EntryEffect() override { EntryEffcet(); }`.
class StoryEntryTarget {
  public:
    virtual ~StoryEntryTarget() = default;
    virtual void EntryEffect() = 0;
};

class setting_panel : public engine::Layer {
  public:
    // A built overlay, ready to be added to its screen (z 50; 100 in the sleeping activity).
    static setting_panel* create();

    const char* typeName() const override { return "setting_panel"; }

    // --- story introduction ---
    // The story card of level CurrentNumber: it drops in, types itself, leaves on its own.
    void IntroText();
    // Skip's call-back: only the first event of the first touch counts.
    void SkipStroty(engine::Button* sender, engine::TouchEventType type);

    // --- level completion and advance ---
    // One more endless pulse on the Next button; visibility and input are left alone.
    void OpenSetting_Pannal();
    void NextAction();
    // Starts the activity of CurrentNumber; a number with no activity puts the number back
    // and switches input on again.
    void replace_level();

    // --- buttons ---
    void InfoAction();
    void levelAction();
    void musicAction();
    // Yes (tag 101) and No (tag 102); run for every touch event the buttons report.
    void ExitLayer(engine::Button* sender, engine::TouchEventType type);
    void GotoBack();
    // A screen that leaves on a timer of its own (the play room's doors) takes the one exit
    // when the timer starts: from then on Next, Yes and the level screen's home are refused.
    // False when the screen is already leaving. releaseExit gives the exit back when the
    // screen's own way out led nowhere.
    bool claimExit();
    void releaseExit();

    // --- parental gate on gateHost ---
    void LCREATE_CHECK(engine::Node* host);
    void LCHECK_REMOVE(engine::Node* host);
    void Check_Call();

    void Enable_Touch();
    void Disable_Touch();

    // Whether the exit question shows.
    bool isExitQuestionShown() const { return exitLayer && exitLayer->getScale() != 0; }

    // Members the screens reach through their pointer (named nodes of the same names).
    engine::MenuItemImage* infoItem = nullptr;
    engine::Menu* infoMenu = nullptr;
    engine::MenuItemImage* previousItem = nullptr;
    engine::Menu* previousMenu = nullptr;
    engine::MenuItemImage* nextItem = nullptr;
    engine::Menu* nextMenu = nullptr;
    engine::MenuItemImage* musicItem = nullptr;
    engine::Menu* musicMenu = nullptr;
    engine::Layer* exitLayer = nullptr;
    engine::Button* exitShade = nullptr;
    engine::Button* exitFrame = nullptr;
    engine::Button* yesButton = nullptr;
    engine::Button* noButton = nullptr;
    engine::Sprite* gateHost = nullptr;

    engine::Layer* introLayer = nullptr;
    engine::Button* storyShade = nullptr;
    engine::Button* skipButton = nullptr;
    engine::Sprite* storyPicture = nullptr;
    engine::Label* storyLabel = nullptr;
    float storyDuration = 0;
    std::string storyText;

  private:
    void build();
    void buildMenus();
    void buildExitQuestion();
    void KeyBackOn();
    void onBackKey();
    // While the exit question shows, a touch that begins on the shade and on none of the
    // overlay's own buttons is swallowed before anything else hears it.
    bool catchUnderExitShade(engine::Vec2 world) const;
    bool goToTitle(double fadeSeconds);
    void addStoryCard();
    void addStoryLabel(float scale, engine::Vec2 position);
    void addSkipButton();
    void scheduleCardEnd(bool entryFollows);
    void hideStoryShade();
    void callEntryEffect();

    // The level whose story runs (CurrentNumber when IntroText was called).
    int storyLevel_ = 0;
    // The screen has asked to leave (Yes, Next, or home on the level screen); further leave
    // requests are dropped until that one turns out to have failed.
    bool leaving_ = false;
    int numberBeforeNext_ = -1;
    bool keyBackOn_ = false;
};

}  // namespace game
