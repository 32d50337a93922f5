// Level 10, the baby dress-up, played with real taps: the sliding lists, what is worn, the
// faces, the one-time completion and saving the picture for the gallery.
#include "game/activities/dressup_play_sleep/baby_dressup.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/file_utils.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/render/sdl/sdl_capture_renderer.h"
#include "game/core/shared.h"
#include "game/overlay/setting_panel.h"
#include "tests/game/activity_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;
using namespace baby_dressup;
namespace fs = std::filesystem;

// What the game asks of the host, with the moment it asked.
class RecordingHost : public engine::Host {
  public:
    explicit RecordingHost(const engine::Harness& harness) : harness_(harness) {}
    void openUrl(const std::string&) override {}
    void openMoreGames() override {}
    void saveImageToGallery(const std::string& fileName) override {
        // Both calls land in one list in the order they arrive, stamped with the harness clock.
        // The tests read the same clock at the tap, so the difference between the two is the wait
        // itself.
        calls.push_back({"gallery " + fileName, harness_.time()});
    }
    void showPhotoNotice() override { calls.push_back({"notice", harness_.time()}); }

    struct Call {
        std::string what;
        double at;
    };
    std::vector<Call> calls;

  private:
    // Held by reference, so the harness has to outlive the host. The fixture's harness belongs to
    // its base class, which is built before host_ and destroyed after it.
    const engine::Harness& harness_;
};

// A saved picture read back: its size and RGBA pixels (top row first).
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // The pixel at a design point (y up from the bottom).
    std::array<int, 4> at(Vec2 p) const {
        // The rows are stored top first while design points count up from the bottom, hence the
        // flip. In a 1136x640 picture the point {20, 223} is row 640 - 1 - 223 = 416, so its red
        // byte is at (416 * 1136 + 20) * 4 = 1890384. The point must lie inside a picture that was
        // really read; the index is not checked here.
        const size_t x = static_cast<size_t>(p.x), y = static_cast<size_t>(height - 1 - p.y);
        const size_t i = (y * static_cast<size_t>(width) + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};
// Asks the decoder for four channels whatever the file holds, because Picture::at steps four bytes
// per pixel. A file that cannot be read gives an empty picture of size 0x0, which a size check on
// the result catches before any pixel is looked up.
Picture readPicture(const std::string& path) {
    Picture picture;
    int channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4);
    if (!data) return picture;
    picture.rgba.assign(data, data + static_cast<size_t>(picture.width * picture.height * 4));
    stbi_image_free(data);
    return picture;
}

// The largest difference in any one of red, green and blue, with alpha left out. For example (10,
// 200, 30) against (14, 190, 30) gives max(4, 10, 0) = 10.
int colourDistance(std::array<int, 4> a, std::array<int, 4> b) {
    int d = 0;
    for (int i = 0; i < 3; ++i) d = std::max(d, std::abs(a[i] - b[i]));
    return d;
}

class BabyDressupTest : public ActivityTest {
  protected:
    void SetUp() override {
        // The host and the capture renderer go in before the screen starts, so everything the
        // screen does from its first frame on finds them in place.
        engine::setHost(&host_);
        engine::setCaptureRenderer(&capture_);
        startWithOverlay(dressup_, "BabyDressup", 10, Dressup_setting);
        // The card has gone 1 s after Skip; the list scrolls in 0.4 s later, for 1 s.
        harness_.advance(2.4);
        // Sounds and log lines from the start of the screen are dropped, so the counts in the
        // tests cover only what their own taps cause.
        harness_.audio().clear();
        harness_.clearLog();
    }
    void TearDown() override {
        // Both pointers lead to members of this fixture, so they are taken back before those
        // members are destroyed.
        engine::setCaptureRenderer(nullptr);
        engine::setHost(nullptr);
    }

    // Scrolls the button's list so that the button is as near the middle of the view as the list
    // allows. A button outside the view could not be hit by a tap.
    void reveal(engine::Button* button) {
        engine::ScrollView* list = engine::enclosingScrollView(button);
        const float view = list->getViewSize().height;
        const float inner = list->getInnerContainerSize().height;
        // The container's y runs from view - inner (top items in view) up to 0 (bottom items in
        // view). With a 320 view on 800 of content, a button at y 400 gives 160 - 400 = -240 and
        // is centred; one at 700 gives -540 and is held at -480; one at 100 gives 60 and is held
        // at 0.
        const float y = std::clamp(view / 2 - button->getPositionY(), view - inner, 0.0f);
        // A list that is still scrolling by itself would move on from the position set next, and
        // the tap would miss.
        list->stopAutoScroll();
        list->setInnerContainerPosition({0, y});
    }
    void chooseItem(int tag) {
        const std::string name = dressup::itemButtonName(tag);
        auto* button = harness_.findAs<engine::Button>(name);
        // A failed ASSERT only returns from this helper; the test that called it goes on.
        ASSERT_NE(button, nullptr) << name;
        reveal(button);
        // The centre is looked up after reveal, because scrolling the list has just moved the
        // button.
        harness_.tap(harness_.centreOf(name));
    }
    // The window's point for a point of the screen's layer, which a wide window scales.
    Vec2 world(Vec2 p) const { return dressup_->convertToWorldSpace(p); }
    void tapPicture(int number) { harness_.tap(world(category(number).pictureAt)); }
    // The hundreds of a tag are its category and the rest is the item: 304 is item 4 of Clothes.
    // The category picture is tapped only when another list is open, since a tap on the open one
    // does nothing. The last wait outlasts the half-second flight of the trail, so the item is
    // worn on return.
    void dress(int tag) {
        if (dressup_->currentCategory != tag / 100) {
            tapPicture(tag / 100);
            harness_.advance(0.5);
        }
        chooseItem(tag);
        harness_.advance(0.6);
    }
    // The button's layer position is passed on as a window point without conversion, unlike in
    // tapPicture. That holds while the layer is not scaled, so a test in a wide window would have
    // to go through world() first.
    void tapSave() { harness_.tap(dressup_->saveButton->getPosition()); }
    std::string savedPath() const { return engine::fileUtils().writablePath() + kSavedPicture; }

    // The category table holds a pointer to a member of the screen, so one helper reads the worn
    // sprite of whichever category is asked for.
    std::string wornFile(int number) const {
        return (dressup_->*category(number).worn)->getTextureFile();
    }
    // The running actions on Next serve as the sign of completion: 0 before the announcement and 1
    // after it. A pulse started twice would show as a higher count.
    int nextPulses() const { return Dressup_setting->nextItem->getNumberOfRunningActions(); }
    // Counts the direct children by name, because a lookup by name yields a single node and would
    // not reveal a second grid left behind.
    int gridsInLayer() const {
        return static_cast<int>(
            std::count_if(dressup_->getChildren().begin(), dressup_->getChildren().end(),
                          [](const engine::Node* n) { return n->getName() == "rippleGrid"; }));
    }

    RecordingHost host_{harness_};
    engine::SdlCaptureRenderer capture_;
    BabyDressup* dressup_ = nullptr;
};

TEST_F(BabyDressupTest, StartsWithTheCapListInViewAndNoSunglasses) {
    EXPECT_EQ(dressup_->currentCategory, Cap);
    EXPECT_EQ(dressup_->itemList(Cap)->getPosition(), kListShown);
    EXPECT_EQ(dressup_->itemList(Sunglasses)->getPosition(), kListParked);
    EXPECT_EQ(dressup_->itemList(Clothes)->getPosition(), kListParked);
    // The view is 320 high and the content 800, so -480 is the lowest position of the container
    // and the one that shows the top of the list.
    EXPECT_EQ(dressup_->itemList(Cap)->getInnerContainerPosition().y, 320 - 800);
    EXPECT_EQ(dressup_->categoryPicture(Cap)->getColor(), dressup::kChosenTint);
    EXPECT_FALSE(dressup_->wornSunglasses->isVisible());
    EXPECT_EQ(wornFile(Cap), "Dressup_CapUSE1.png");
    EXPECT_EQ(wornFile(Clothes), "Dressup_ClothUSE1.png");
    EXPECT_EQ(dressup_->faceExpression->getTextureFile(), kFirstFace);
    EXPECT_GT(dressup_->babyLayer->getNumberOfRunningActions(), 0);
    EXPECT_GT(dressup_->eyesClosed->getNumberOfRunningActions(), 0);
    ASSERT_NE(harness_.find("itemButtons[101]"), nullptr);
    EXPECT_NE(harness_.find("itemButtons[101]")->getChildByName("separator"), nullptr);
}

// However wide the window, the lists not in use wait out of sight and out of reach (the parked
// ones from the start, the one put away at a change); where the window does not reach their
// usual spots (2340x1080) they wait there.
class BabyDressupWideWindowTest : public InWindowOf<BabyDressupTest> {
  protected:
    void SetUp() override {
        InWindowOf::SetUp();
        // The panel's buttons follow the right edge and may lie over their usual spots.
        Dressup_setting->setVisible(false);
    }
    // Taps each item where it would show on `list` waiting at its usual `spot`: nothing is
    // worn, nothing heard.
    void expectDeadWhereTheDesignParks(engine::ScrollView* list, Vec2 spot) {
        EXPECT_FALSE(showsInWindow(list)) << list->getName();
        const std::string worn[] = {wornFile(Cap), wornFile(Sunglasses), wornFile(Clothes)};
        // Both positions are in the layer's coordinates, so the button's centre, which comes in
        // world coordinates, is converted to the layer before the shift is added.
        const Vec2 shift = spot - list->getPosition();
        for (engine::Node* button : list->getInnerContainer()->getChildren()) {
            const engine::Rect box = button->getWorldBoundingBox();
            const Vec2 at = dressup_->convertToNodeSpace({box.origin.x + box.size.width / 2,
                                                          box.origin.y + box.size.height / 2}) +
                            shift;
            // A point outside the window cannot be tapped by a player, so it proves nothing and is
            // passed over.
            if (!windowShows(dressup_, at)) continue;
            SCOPED_TRACE(button->getName());
            harness_.audio().clear();
            harness_.tap(world(at));
            // Longer than the half-second flight, so a wrongly chosen item would already be worn
            // when the checks run.
            harness_.advance(0.6);
            for (const engine::AudioCall& call : harness_.audio().calls()) {
                EXPECT_NE(call.op, "playEffect") << call.file;
            }
            EXPECT_EQ(wornFile(Cap), worn[0]);
            // The sunglasses are checked by visibility: no pair is put on in this test, so they
            // have to stay hidden throughout.
            EXPECT_FALSE(dressup_->wornSunglasses->isVisible());
            EXPECT_EQ(wornFile(Clothes), worn[2]);
        }
    }
};

TEST_P(BabyDressupWideWindowTest, ListsNotInUseWaitOutOfSightAndOutOfReach) {
    if (GetParam().width == 2340) {
        EXPECT_EQ(dressup_->itemList(Sunglasses)->getPosition(), kListParked);
        EXPECT_EQ(dressup_->itemList(Clothes)->getPosition(), kListParked);
    }
    expectDeadWhereTheDesignParks(dressup_->itemList(Sunglasses), kListParked);
    expectDeadWhereTheDesignParks(dressup_->itemList(Clothes), kListParked);
    tapPicture(Clothes);
    // Leaves time for the new list to come in and the old one to be put away before their places
    // are checked.
    harness_.advance(1.5);
    ASSERT_EQ(dressup_->currentCategory, Clothes);
    EXPECT_TRUE(showsInWindow(dressup_->itemList(Clothes)));
    if (GetParam().width == 2340) {
        EXPECT_EQ(dressup_->itemList(Cap)->getPosition(), kListsAway);
    }
    expectDeadWhereTheDesignParks(dressup_->itemList(Cap), kListsAway);
    // After a change the usual spot of every list not in use is kListsAway, so the sunglasses list
    // is now tried there although it was never opened.
    expectDeadWhereTheDesignParks(dressup_->itemList(Sunglasses), kListsAway);
}

INSTANTIATE_TEST_SUITE_P(Windows, BabyDressupWideWindowTest, ::testing::ValuesIn(kWideWindows),
                         windowName);

TEST_F(BabyDressupTest, APictureOpensItsListTheCurrentOneAndAPressedOneDoNothing) {
    tapPicture(Sunglasses);
    EXPECT_EQ(dressup_->currentCategory, Sunglasses);
    EXPECT_EQ(dressup_->itemList(Sunglasses)->getPosition(), kListShown);
    EXPECT_EQ(dressup_->itemList(Cap)->getPosition(), kListsAway);
    EXPECT_EQ(dressup_->categoryPicture(Sunglasses)->getColor(), dressup::kChosenTint);
    EXPECT_EQ(dressup_->categoryPicture(Cap)->getColor(), dressup::kOtherTint);
    EXPECT_EQ(effects(kClickSound), 1);
    // The scroll starts a moment after the list is shown, so it is checked after a short wait and
    // not right at the tap.
    harness_.advance(0.15);
    EXPECT_TRUE(dressup_->itemList(Sunglasses)->isAutoScrolling());

    tapPicture(Sunglasses);  // the current one
    tapPicture(Clothes);
    tapPicture(Sunglasses);  // still giving way from its press
    EXPECT_EQ(dressup_->currentCategory, Clothes);
    // One click came from opening Sunglasses and one from opening Clothes. The tap on the current
    // picture and the one on the picture still moving from its press add none.
    EXPECT_EQ(effects(kClickSound), 2);
    harness_.advance(0.5);
    tapPicture(Sunglasses);
    EXPECT_EQ(dressup_->currentCategory, Sunglasses);
}

// Tapped again once its press has settled, the open category does not open again: no click,
// its list stays in view and does not scroll to the top again.
TEST_F(BabyDressupTest, ASecondTapOnTheOpenCategoryDoesNothing) {
    tapPicture(Clothes);
    harness_.advance(2.0);
    ASSERT_EQ(dressup_->currentCategory, Clothes);
    // With the press animation over, the only thing left to turn the next tap away is that the
    // category is already open. Without this check the test could pass just because the picture
    // was still moving.
    ASSERT_EQ(dressup_->categoryPicture(Clothes)->getNumberOfRunningActions(), 0);
    ASSERT_FALSE(dressup_->itemList(Clothes)->isAutoScrolling());
    harness_.audio().clear();
    tapPicture(Clothes);
    harness_.advance(0.3);
    EXPECT_EQ(effects(kClickSound), 0);
    EXPECT_EQ(dressup_->itemList(Clothes)->getPosition(), kListShown);
    EXPECT_FALSE(dressup_->itemList(Clothes)->isAutoScrolling());
    EXPECT_EQ(dressup_->categoryPicture(Clothes)->getNumberOfRunningActions(), 0);
}

TEST_F(BabyDressupTest, CapAndClothesNeverCompleteTheSunglassesCompleteOnce) {
    // Two caps and one set of clothes: neither a second category nor a repeated one may set off
    // completion while the sunglasses are missing.
    dress(102);
    dress(304);
    dress(103);
    EXPECT_EQ(nextPulses(), 0);
    EXPECT_EQ(effects(kActivityDoneSound), 0);
    EXPECT_FALSE(dressup_->wornSunglasses->isVisible());

    tapPicture(Sunglasses);
    harness_.advance(0.5);
    chooseItem(201);
    // The trail lands 0.5 s after the choice. The first look, at 0.45 s, comes before the landing
    // and the second, at 0.55 s, after it.
    harness_.advance(0.45);
    EXPECT_FALSE(dressup_->wornSunglasses->isVisible());
    harness_.advance(0.1);
    EXPECT_TRUE(dressup_->wornSunglasses->isVisible());
    EXPECT_EQ(wornFile(Sunglasses), "Dressup_SunGlassesUSE1.png");
    EXPECT_EQ(dressup_->baby->getTag(), kAnnouncedTag);
    EXPECT_EQ(nextPulses(), 1);
    EXPECT_EQ(effects(kActivityDoneSound), 1);

    // Dressing goes on after completion. The cap really changes back to picture 1, but the pulse
    // and the sound stay at one each.
    dress(202);
    dress(101);
    EXPECT_EQ(wornFile(Cap), "Dressup_CapUSE1.png");
    EXPECT_EQ(nextPulses(), 1);
    EXPECT_EQ(effects(kActivityDoneSound), 1);
}

TEST_F(BabyDressupTest, TheFaceIsDelightedForHalfASecondAfterEachItem) {
    chooseItem(102);
    // Measured from the tap, the item lands at 0.5 s. The looks at 0.55 s and 0.95 s fall inside
    // the half second of delight, and the one at 1.1 s falls after it.
    harness_.advance(0.55);
    EXPECT_EQ(dressup_->faceExpression->getTextureFile(), kDelightedFace);
    harness_.advance(0.4);
    EXPECT_EQ(dressup_->faceExpression->getTextureFile(), kDelightedFace);
    harness_.advance(0.15);
    EXPECT_EQ(dressup_->faceExpression->getTextureFile(), kSmilingFace);
}

// A second item landing during the first one's delight restarts the half second: the face
// smiles 0.5 s after the last landing, not the first.
TEST_F(BabyDressupTest, ALaterItemRestartsTheDelight) {
    chooseItem(102);
    harness_.advance(0.3);
    chooseItem(103);
    // Ends 0.05 s after the first landing whatever the flight time is. With a flight of 0.5 s the
    // landings come at 0.5 s and 0.8 s, the looks at 0.55, 0.85, 1.15 and 1.35 s, and the smile is
    // due at 1.3 s.
    harness_.advance(dressup::kTrailFlightSeconds - 0.3 + 0.05);
    ASSERT_EQ(dressup_->faceExpression->getTextureFile(), kDelightedFace) << "the first landed";
    harness_.advance(0.3);
    ASSERT_EQ(dressup_->faceExpression->getTextureFile(), kDelightedFace) << "the second landed";
    harness_.advance(0.3);
    // 0.65 s after the first landing, 0.35 s after the second.
    EXPECT_EQ(dressup_->faceExpression->getTextureFile(), kDelightedFace);
    harness_.advance(0.2);
    EXPECT_EQ(dressup_->faceExpression->getTextureFile(), kSmilingFace);
}

// Every item of every category, the fifth of each included, is worn as its own picture.
TEST_F(BabyDressupTest, EveryItemOfEveryCategoryIsWornAsItsOwnPicture) {
    const struct {
        int category;
        const char* worn;
    } kCategories[] = {{Cap, "Dressup_CapUSE%d.png"},
                       {Sunglasses, "Dressup_SunGlassesUSE%d.png"},
                       {Clothes, "Dressup_ClothUSE%d.png"}};
    for (const auto& c : kCategories) {
        // Counts down because the cap and the clothes start with picture 1 worn. Item 1 is then
        // chosen while picture 2 is on, so its check passes only if the item was really applied.
        for (int n = dressup::kItemsPerCategory; n >= 1; --n) {
            SCOPED_TRACE(c.category * 100 + n);
            dress(c.category * 100 + n);
            EXPECT_EQ(wornFile(c.category), engine::formatString(c.worn, n));
        }
    }
    EXPECT_TRUE(dressup_->wornSunglasses->isVisible());
}

// The applied item's category comes from the tag chosen last, whatever list is open when the
// trail lands.
struct ChoiceCase {
    const char* what;
    int firstTag;
    int openedNext;  // 0: none
    int secondTag;   // 0: none
    // Numbers of the pictures expected at the end; 1 is also the starting picture, so it means the
    // category was left alone.
    int wornCap, wornClothes;
    bool sunglassesShown;
    bool capDone, sunglassesDone;
};
// In the last two rows the cap's trail is in the air when another item is chosen. What lands then
// is applied by the newer tag, so the cap stays at picture 1 and does not count as done.
constexpr ChoiceCase kChoiceCases[] = {
    {"a cap alone", 102, 0, 0, 2, 1, false, true, false},
    {"a cap, then the sunglasses list", 102, Sunglasses, 0, 2, 1, false, true, false},
    {"a cap, then a pair of sunglasses", 102, Sunglasses, 202, 1, 1, true, false, true},
    {"a cap, then the clothes list and clothes", 102, Clothes, 302, 1, 2, false, false, false},
};

TEST_F(BabyDressupTest, TheLastChosenItemIsAppliedToItsOwnCategory) {
    for (const ChoiceCase& c : kChoiceCases) {
        SCOPED_TRACE(c.what);
        // Each row gets a fresh screen, since worn pictures and finished categories would
        // otherwise carry over from the row before.
        dressup_ = startActivity<BabyDressup>("BabyDressup", 10);
        harness_.advance(2.4);
        chooseItem(c.firstTag);
        if (c.openedNext) tapPicture(c.openedNext);
        if (c.secondTag) {
            // Short enough that the second choice is made while the first trail is still flying,
            // which is the situation the table is about.
            harness_.advance(0.15);
            chooseItem(c.secondTag);
        }
        harness_.advance(1.0);
        EXPECT_EQ(wornFile(Cap), engine::formatString("Dressup_CapUSE%d.png", c.wornCap));
        EXPECT_EQ(wornFile(Clothes), engine::formatString("Dressup_ClothUSE%d.png", c.wornClothes));
        EXPECT_EQ(dressup_->wornSunglasses->isVisible(), c.sunglassesShown);
        EXPECT_EQ(dressup_->isDone(Cap), c.capDone);
        EXPECT_EQ(dressup_->isDone(Sunglasses), c.sunglassesDone);
        // The table has no column for the clothes: they are done only in the row whose second item
        // is a clothes item, where 302 / 100 is Clothes.
        EXPECT_EQ(dressup_->isDone(Clothes), c.secondTag / 100 == Clothes);
    }
}

TEST_F(BabyDressupTest, TrailsAndBurstsGoAwayByThemselves) {
    const size_t before = dressup_->getChildren().size();
    for (int i = 0; i < 60; ++i) {
        // Items 101 and 102 are in view at the top of the list, so they are tapped without reveal.
        // At one tap each 0.1 s, several trails and bursts are alive together before the final
        // wait lets them all end.
        harness_.tap(harness_.centreOf(dressup::itemButtonName(101 + i % 2)));
        harness_.advance(0.1);
    }
    harness_.advance(3.0);
    EXPECT_EQ(dressup_->getChildren().size(), before);
}

TEST_F(BabyDressupTest, SavingWritesTheWindowSizedPictureWithoutControls) {
    dress(103);
    tapSave();
    // Read with no extra wait after the tap, so the file has to be written at once and not along
    // with the later calls to the host.
    const Picture saved = readPicture(savedPath());
    ASSERT_EQ(saved.width, 1136);
    ASSERT_EQ(saved.height, 640);

    // The same screen drawn as it shows, for comparison.
    engine::RenderTexture* shown = engine::RenderTexture::create(1136, 640);
    shown->beginWithClear(0, 0, 0, 0);
    shown->capture(dressup_);
    shown->end();
    ASSERT_TRUE(shown->saveToFile("shown.png"));
    const Picture screen = readPicture(engine::fileUtils().writablePath() + "shown.png");

    // Where the controls are, the picture shows the backdrop; the baby is in it as shown.
    struct Spot {
        const char* what;
        Vec2 at;
        bool sameAsScreen;
    };
    const Spot spots[] = {
        {"left panel frame", {20, 223}, false},
        {"right panel frame", {938, 223}, false},
        {"category picture", {115, 343}, false},
        {"item in the list", {1027, 300}, false},
        {"save button", {280, 64}, false},
        {"overlay's Next", {965, 500}, false},
        {"overlay's home", {60, 500}, false},
        {"baby's clothes", {610, 80}, true},
        {"cap", {572, 418}, true},
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(saved.at(s.at)[3], 255) << "opaque";
        if (s.sameAsScreen) {
            // A control has to differ clearly from the screen, by more than 40 in some channel.
            // The baby may differ by up to 8, which leaves room for small drawing differences. The
            // gap between the limits keeps a nearly equal colour from counting as a hidden
            // control.
            EXPECT_LE(colourDistance(saved.at(s.at), screen.at(s.at)), 8);
        } else {
            EXPECT_GT(colourDistance(saved.at(s.at), screen.at(s.at)), 40);
        }
    }
}

TEST_F(BabyDressupTest, TheHostHearsOfTheSavedPictureAfterItsWaits) {
    tapSave();
    const double tapped = harness_.time();
    harness_.advance(0.35);
    EXPECT_TRUE(host_.calls.empty());
    harness_.advance(0.1);
    ASSERT_EQ(host_.calls.size(), 1u);
    EXPECT_EQ(host_.calls[0].what, "gallery Image_Save.png");
    // The tolerance is two frames at 60 a second, since a wait can only end on a frame. The looks
    // at 0.35, 0.45 and 0.65 s lie on either side of the calls due at 0.4 and 0.6 s.
    EXPECT_NEAR(host_.calls[0].at - tapped, 0.4, 2.0 / 60);
    harness_.advance(0.2);
    ASSERT_EQ(host_.calls.size(), 2u);
    EXPECT_EQ(host_.calls[1].what, "notice");
    EXPECT_NEAR(host_.calls[1].at - tapped, 0.6, 2.0 / 60);
    EXPECT_TRUE(fs::exists(savedPath()));
}

TEST_F(BabyDressupTest, ASecondSaveWithinASecondIsIgnored) {
    tapSave();
    harness_.advance(0.9);
    // Comes 0.9 s after the first save and is ignored. The third tap, 1.9 s after the first, is
    // accepted and adds another gallery call and notice, making four.
    tapSave();
    harness_.advance(1.0);
    EXPECT_EQ(host_.calls.size(), 2u) << "one gallery copy and one notice";
    tapSave();
    harness_.advance(1.0);
    EXPECT_EQ(host_.calls.size(), 4u);
}

TEST_F(BabyDressupTest, AFailedWriteTellsTheHostNothingAndGivesTheButtonBack) {
    // A writable "folder" that is a plain file: nothing can be written inside it.
    const std::string blocker = harness_.writablePath() + "not_a_folder";
    std::ofstream(blocker) << "x";
    const std::string writable = engine::fileUtils().writablePath();
    engine::fileUtils().setWritablePath(blocker + "/");
    tapSave();
    harness_.advance(1.2);
    // The real folder is put back before the checks because the second half of the test needs a
    // save that succeeds.
    engine::fileUtils().setWritablePath(writable);
    EXPECT_TRUE(host_.calls.empty());
    EXPECT_TRUE(harness_.logged("Image_Save.png was not saved: no gallery copy, no photo notice"));
    // A button still animating, faded or hidden would show that the failed save stopped halfway
    // through its clean-up.
    EXPECT_EQ(dressup_->saveButton->getNumberOfRunningActions(), 0);
    EXPECT_EQ(dressup_->saveButton->getOpacity(), 255);
    EXPECT_TRUE(dressup_->saveButton->isVisible());
    EXPECT_TRUE(dressup_->rightPanel->isVisible());
    tapSave();
    harness_.advance(1.2);
    EXPECT_EQ(host_.calls.size(), 2u) << "the next save works again";
}

TEST_F(BabyDressupTest, RepeatedSavesLeaveOneRunningRippleAndNoTargetsBehind) {
    const size_t before = dressup_->getChildren().size();
    for (int i = 0; i < 5; ++i) {
        tapSave();
        // Longer than the second in which a new save is ignored, so all five go through and the
        // host hears 5 * 2 = 10 calls.
        harness_.advance(1.1);
    }
    EXPECT_EQ(dressup_->getChildren().size(), before);
    EXPECT_EQ(harness_.find("pictureTarget"), nullptr);
    EXPECT_EQ(gridsInLayer(), 1);
    // The grid in the layer must be the very one the screen points to; a replaced grid left in
    // place would fail here even with a count of one.
    ASSERT_EQ(harness_.find("rippleGrid"), dressup_->rippleGrid);
    EXPECT_GT(dressup_->rippleGrid->getNumberOfRunningActions(), 0);
    EXPECT_EQ(host_.calls.size(), 10u);
    // Everything hidden for the picture is back.
    for (int c = 1; c <= kCategoryCount; ++c) {
        EXPECT_TRUE(dressup_->itemList(c)->isVisible());
        EXPECT_TRUE(dressup_->categoryPicture(c)->isVisible());
    }
    EXPECT_TRUE(Dressup_setting->isVisible());
    EXPECT_TRUE(dressup_->leftPanel->isVisible());
}

}  // namespace
}  // namespace game::testing
