// The story card each activity opens with: it drops in, types its text, and leaves on its own
// or through Skip, then hands over to the activity's entry animation.
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/ease.h"
#include "engine/log.h"
#include "game/core/element_table.h"
#include "game/core/globals.h"
#include "game/core/shared.h"
#include "game/core/sprite_helpers.h"
#include "game/overlay/setting_panel.h"

namespace game {

namespace {

// The scale multiplies kStoryFontSize: 0.8 makes the 25-point text look like 20, and 0.9 like
// 22.5. The position is inside the card layer, so it moves with the card.
struct LabelStyle {
    float scale;
    engine::Vec2 position;
};
constexpr LabelStyle kSmallText{0.8f, {578, 158}};
constexpr LabelStyle kLargeText{0.9f, {578, 160}};

struct StoryPage {
    int level;
    const char* text;
    float duration;  // reading time, seconds
    LabelStyle label;
    const char* entryActivity;  // the activity whose EntryEffect follows the card, or null
};

// Found by the level field, not by index, so the order of rows is free. The label is created with
// no fixed size, so the line breaks in each text are the ones that shape it; keep them when
// editing.
constexpr StoryPage kStories[] = {
    {1,
     "Help this cute tovani look beautiful \nwith a spa salon session. The tovani \nis waiting "
     "for the complete spa treatment.",
     9.0f, kSmallText, nullptr},
    {2, "Tovani mommy will give birth soon, \nshe needs your help to be her personal \ndoctor.",
     8.3f, kLargeText, nullptr},
    {3,
     "Make an ultrasound to see how they are \nbabies,it is very interesting to play the "
     "\ndoctor's role.",
     8.0f, kLargeText, "MommyCheckup"},
    {4,
     "Dress up and style hair for Sweet \nMommy Tovani. Get creative with \nhairstyles, "
     "ear-rings and tovani fins.",
     9.3f, kLargeText, "MummyDressup"},
    {5, "Be the perfect babysitter for newborn \ntovani baby.", 6.3f, kLargeText, "BabyCareView"},
    {6,
     "Tovani baby has arrived in this world,\nyou have to take care of the baby's heart \nrate, "
     "fever,& running nose.",
     9.3f, kLargeText, nullptr},
    {7, "The baby is very tired & hungry now. \nPrepare the food for her lunch.", 7.9f, kLargeText,
     "BabyFoodView"},
    {8, "Now, it's time for play. Spend some \ntime with baby and play with her.", 7.9f, kLargeText,
     nullptr},
    {9, "It's time for Bath.", 8.9f, kSmallText, nullptr},
    {10, "Get the baby ready for the day with cool \ndressup.", 5.9f, kLargeText, "BabyDressup"},
    {11,
     "It's a very good day today. Now it's time\nto sleep! get the baby ready for sleep "
     "and\nplay the lullaby before the tovani\nfalls asleep.",
     10.0f, kSmallText, nullptr},
};

// Returns null for a level without a row, such as 12, so every caller has to test the result.
const StoryPage* findStory(int level) {
    for (const StoryPage& page : kStories) {
        if (page.level == level) return &page;
    }
    return nullptr;
}

constexpr const char* kStoryFont = "Arial Rounded Bold.ttf";
constexpr float kStoryFontSize = 25;
constexpr const char* kStoryShadeImage = "BlackBG_Lyr.png";
constexpr const char* kSkipImage = "Story_SkipBtn.png";
constexpr const char* kStoryPictureFormat = "Story_Thumb%d.png";

// Over the corner buttons (97 to 99) and below the exit question (500), which can therefore be
// drawn on top of a running story.
constexpr int kIntroLayerZ = 150;
// The shade is a child of the overlay, not of the card, so it stays in place while the card
// slides. At 0 it lies beneath the corner buttons.
constexpr int kStoryShadeZ = 0;
constexpr int kSkipZ = 10;

// The card drops from above, sits at the origin, and is parked high above when it leaves.
constexpr engine::Vec2 kCardAbove{0, 1200};
constexpr engine::Vec2 kCardShown{0, 0};
// Also used for the shade, which is moved here once the story is over.
constexpr engine::Vec2 kCardParked{0, 2200};
constexpr double kCardDropDelaySeconds = 0.2;
constexpr double kCardSlideSeconds = 1.0;
constexpr double kShadeFadeDelaySeconds = 0.2;
constexpr double kShadeFadeSeconds = 0.2;
constexpr engine::Vec2 kSkipPosition{818, 540};
// The card stays this long beyond its reading time.
constexpr double kReadingExtraSeconds = 2.0;
// The activity's entry animation waits this long after the card has gone.
constexpr double kEntryDelaySeconds = 0.4;

// Letter i starts fading in at kFirstLetterSeconds + kLetterStepSeconds * i.
constexpr double kFirstLetterSeconds = 1.3;
// Letter 20 starts at 1.3 + 0.075 * 20 = 2.8 s and is fully visible at 3.1 s. The first letter
// waits until the card has landed, at 0.2 + 1.0 = 1.2 s.
constexpr double kLetterStepSeconds = 0.075;
constexpr double kLetterFadeSeconds = 0.3;

// The card's parts: the shade over the activity, the level's picture (its number is the
// level's) and Skip on the card.
using S = setting_panel;
using CardRow = Element<setting_panel>;
// clang-format off
const CardRow kStoryShade[] = {
    {.name = "storyShade", .kind = ElementKind::Button, .file = kStoryShadeImage,
     .position = {kCentreX, kCentreY}, .z = kStoryShadeZ, .opacity = 0,
     .keep = keep<&S::storyShade>},
};
const CardRow kStoryPicture[] = {
    {.name = "storyPicture", .file = kStoryPictureFormat, .position = {kCentreX, kCentreY},
     .parent = in<&S::introLayer>, .keep = keep<&S::storyPicture>},
};
const CardRow kSkipButton[] = {
    {.name = "skipButton", .kind = ElementKind::Button, .file = kSkipImage,
     .position = kSkipPosition, .parent = in<&S::introLayer>, .z = kSkipZ,
     .keep = keep<&S::skipButton>},
};
// clang-format on
[[maybe_unused]] const bool kRegistered =
    registerElementTables<kStoryShade, kStoryPicture, kSkipButton>("story card");

}  // namespace

void setting_panel::IntroText() {
    if (introLayer) {
        engine::log("story of level %d already shown; IntroText ignored", storyLevel_);
        return;
    }
    storyLevel_ = CurrentNumber;
    const StoryPage* page = findStory(storyLevel_);
    addStoryCard();
    if (page) {
        storyText = page->text;
        storyDuration = page->duration;
    } else {
        storyText.clear();
        engine::log("no story for level %d", storyLevel_);
    }
    addStoryLabel(page ? page->label.scale : kLargeText.scale,
                  page ? page->label.position : kLargeText.position);
    addSkipButton();
    scheduleCardEnd(page && page->entryActivity);
}

// The card drops in over the shade, with the level's picture on it.
void setting_panel::addStoryCard() {
    introLayer = engine::Node::create<engine::Layer>();
    introLayer->setName("introLayer");
    introLayer->setPosition(kCardAbove);
    addChild(introLayer, kIntroLayerZ);
    introLayer->runAction(
        engine::seq(engine::delay(kCardDropDelaySeconds),
                    engine::easeBackOut(engine::moveTo(kCardSlideSeconds, kCardShown))));

    // Transparent at first, it already covers the activity and swallows its touches.
    buildElements(*this, kStoryShade);
    storyShade->setPressedActionEnabled(false);
    storyShade->runAction(engine::seq(engine::delay(kShadeFadeDelaySeconds),
                                      engine::fadeTo(kShadeFadeSeconds, 255),
                                      engine::place({kCentreX, kCentreY})));

    CardRow picture = kStoryPicture[0];
    picture.firstFileNumber = storyLevel_;
    buildElements(*this, std::span<const CardRow>(&picture, 1));
}

// The text, typed letter by letter.
void setting_panel::addStoryLabel(float scale, engine::Vec2 position) {
    storyLabel =
        engine::Label::createWithTTF(storyText, kStoryFont, kStoryFontSize, {},
                                     engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    storyLabel->setName("storyLabel");
    storyLabel->setScale(scale);
    storyLabel->setPosition(position);
    introLayer->addChild(storyLabel);

    // The letters' fades are the overlay's own actions, so Skip does not stop them.
    for (int i = 0; i < storyLabel->getStringLength(); ++i) {
        engine::Sprite* letter = storyLabel->getLetter(i);
        if (!letter) continue;
        letter->setOpacity(0);
        runAction(
            engine::seq(engine::delay(kFirstLetterSeconds),
                        engine::targeted(letter, engine::seq(engine::delay(kLetterStepSeconds * i),
                                                             engine::fadeIn(kLetterFadeSeconds)))));
    }
}

void setting_panel::addSkipButton() {
    buildElements(*this, kSkipButton);
    skipButton->setPressedActionEnabled(false);
    skipButton->addTouchEventListener(
        [this](engine::Button* sender, engine::TouchEventType type) { SkipStroty(sender, type); });
}

// Read, the card leaves on its own; the activity's entry animation follows where it has one.
void setting_panel::scheduleCardEnd(bool entryFollows) {
    std::vector<engine::ActionPtr> end;
    end.push_back(engine::delay(storyDuration + kReadingExtraSeconds));
    end.push_back(engine::moveTo(kCardSlideSeconds, kCardParked));
    if (entryFollows) {
        end.push_back(engine::delay(kEntryDelaySeconds));
        end.push_back(engine::call([this] { callEntryEffect(); }));
    }
    end.push_back(engine::call([this] { hideStoryShade(); }));
    introLayer->runAction(engine::sequence(std::move(end)));
}

void setting_panel::SkipStroty(engine::Button*, engine::TouchEventType) {
    // The scale doubles as the "already used" mark: the first event sets it to 0 and every later
    // one ends here, whatever its type.
    if (!skipButton || skipButton->getScale() != 1) return;
    skipButton->setScale(0);
    const StoryPage* page = findStory(storyLevel_);
    if (page && page->entryActivity) {
        // The timed end goes, so the entry animation comes once, from here.
        introLayer->stopAllActions();
        // Starts from wherever the card is, even halfway down, because the drop was stopped along
        // with the timed end.
        introLayer->runAction(engine::seq(engine::moveTo(kCardSlideSeconds, kCardParked),
                                          engine::delay(kEntryDelaySeconds),
                                          engine::call([this] { callEntryEffect(); })));
    } else {
        // Here the timed end keeps running; later it moves the card to this same parked position
        // and hides the shade once more.
        introLayer->runAction(engine::moveTo(kCardSlideSeconds, kCardParked));
    }
    // Done at once, so the activity can be touched while the card is still sliding away.
    hideStoryShade();
    // Comes before the click sound, which it would otherwise silence.
    engine::audio().stopAllEffects();
    engine::audio().playEffect(kClickSound);
}

// Opacity 0 alone is not enough, since a transparent shade still takes touches; it has to be moved
// away too.
void setting_panel::hideStoryShade() {
    // A fade still under way would bring the shade back over the activity.
    storyShade->stopAllActions();
    storyShade->setOpacity(0);
    storyShade->setPosition(kCardParked);
}

void setting_panel::callEntryEffect() {
    // Looked up again by storyLevel_, so both the timed end and Skip can call this without passing
    // the page along.
    const StoryPage* page = findStory(storyLevel_);
    if (!page || !page->entryActivity) return;
    engine::Node* parent = getParent();
    auto* target = dynamic_cast<StoryEntryTarget*>(parent);
    // A null parent makes the cast null and ends the test before getName is used. The node's name
    // has to equal entryActivity exactly, so renaming an activity's node without its table row
    // stops its entry animation.
    if (!target || parent->getName() != page->entryActivity) {
        engine::log("story of level %d: no entry call-back, the overlay's parent is %s, not %s",
                    storyLevel_, parent ? parent->getName().c_str() : "none", page->entryActivity);
        return;
    }
    target->EntryEffect();
}

}  // namespace game
