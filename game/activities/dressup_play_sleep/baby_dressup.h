// Level 10, the baby dress-up: cap, sunglasses and clothes from sliding lists fly to the
// breathing baby; one item in each finishes the level, and the picture can be saved.
#pragma once

#include <array>

#include "engine/render_texture.h"
#include "game/activities/dressup_play_sleep/dressup_kit.h"

// The baby dress-up's overlay while its scene runs (non-owning; the scene owns it).
extern game::setting_panel* Dressup_setting;

namespace game {

class BabyDressup;

namespace baby_dressup {

constexpr int kCategoryCount = 3;
enum Category : int { Cap = 1, Sunglasses, Clothes };

// One row per category, in category order.
struct CategoryEntry {
    const char* name;
    engine::Vec2 pictureAt;
    const char* itemImages;
    const char* wornImages;
    engine::Sprite* BabyDressup::*worn;
    engine::Vec2 target;  // the trail lands and bursts here
    bool hiddenUntilWorn;
};

extern const std::array<CategoryEntry, kCategoryCount> kCategories;

inline const CategoryEntry& category(int number) {
    return kCategories[static_cast<size_t>(number) - 1];
}

// The lists: five buttons each, from the top, with a separator line under each.
constexpr engine::Size kListView{150, 320};
constexpr engine::Size kListInner{200, 800};
constexpr engine::Vec2 kListParked{1442, 62};
constexpr engine::Vec2 kListShown{942, 62};
constexpr engine::Vec2 kListsAway{1370, 70};
constexpr engine::Vec2 kItemPositions[dressup::kItemsPerCategory] = {
    {85, 700}, {85, 550}, {85, 400}, {85, 250}, {85, 100}};
inline constexpr const char* kSeparator = "Line.png";
constexpr float kSeparatorBelow = 60;
constexpr double kScrollAfterChangeSeconds = 0.1;

// A pressed picture or save button gives way and comes back (the press); the save button then
// rests, so it takes no new tap for a second.
constexpr double kSaveRestSeconds = 0.6;
// The host hears of the picture after these waits.
constexpr double kGalleryAfterSeconds = 0.4;
constexpr double kPhotoNoticeAfterSeconds = 0.2;
inline constexpr const char* kSavedPicture = "Image_Save.png";

// Faces: the resting one at the start, a delighted one for half a second after each item,
// then the smiling one.
inline constexpr const char* kFirstFace = "FaceExpartion_D_4.png";
inline constexpr const char* kDelightedFace = "FaceExpartion_D_3.png";
inline constexpr const char* kSmilingFace = "FaceExpartion_D_1.png";
constexpr double kDelightSeconds = 0.5;

// Breathing and blinking.
constexpr float kBreathInScaleY = 0.98f;
constexpr double kBreathSeconds = 0.7;
constexpr double kEyesShutMin = 0.1, kEyesShutSpread = 0.2;
constexpr double kEyesOpenMin = 1.0, kEyesOpenSpread = 0.2;

// The baby's tag once completion has been announced.
constexpr int kAnnouncedTag = 2;
constexpr int kSceneryZ = 2;

}  // namespace baby_dressup

class BabyDressup : public DressupScreen {
  public:
    BabyDressup() : DressupScreen(Dressup_setting, baby_dressup::kCategoryCount) {}

    static engine::Scene* createScene();

    const char* typeName() const override { return "BabyDressup"; }

    // The overlay's entry call-back; this screen names it EntryEffcet.
    void EntryEffect() override { EntryEffcet(); }
    void EntryEffcet();
    void WaveEffect();
    void ScrollRunAction();
    void resetSCroll();
    void resetExprtion();
    void OnButtonClickBottomTool(engine::Button* sender, engine::TouchEventType type);
    // Applies the last chosen item; the arguments are not used (the tag decides).
    void BlstPlist(int category, int item);
    void savetogallery();

    // Values.
    int currentCategory = baby_dressup::Cap;

    // Nodes (non-owning). Copy k of an array is named "name[k + 1]".
    engine::Node* babyLayer = nullptr;
    engine::Sprite* baby = nullptr;
    engine::Sprite* faceExpression = nullptr;
    engine::Sprite* eyesClosed = nullptr;
    engine::Sprite* wornCap = nullptr;
    engine::Sprite* wornSunglasses = nullptr;
    engine::Sprite* wornClothes = nullptr;
    engine::Sprite* categoryPictures[baby_dressup::kCategoryCount] = {};
    engine::Sprite* saveButton = nullptr;

    engine::Sprite* categoryPicture(int number) const { return categoryPictures[number - 1]; }

  protected:
    bool init() override;
    bool onTouchBegan(engine::Touch& touch) override;
    void onTouchMoved(engine::Touch& touch) override;
    void onTouchEnded(engine::Touch& touch) override;

  private:
    // Build (baby_dressup_elements.cpp).
    void buildElements();
    void buildItemLists();
    void startBreathing();
    void startBlinking();

    void changeCategory(int number);
    void pressSave();
    // Hides what the picture must not show, draws the layer into `target`, shows it again.
    void drawPictureInto(engine::RenderTexture* target);
    void setControlsVisible(bool visible);
    void tellHostAboutPicture(bool saved);
};

}  // namespace game
