// The parental gate on the title screen (right, wrong, erase, close, what it ignores) and the host
// bridge.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/host.h"
#include "engine/label.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "game/core/ad_call_jni.h"
#include "game/core/globals.h"
#include "game/screens/main_screen.h"
#include "game/screens/parental_gate.h"
#include "tests/game/game_fixture.h"

namespace game {
namespace {

constexpr double kFrame = engine::Harness::kFrame;

// Writes down what the game asks of the platform, one string a call, for the tests to compare.
// linkFor is answered without being recorded, so calls holds actions alone.
class RecordingHost : public engine::Host {
  public:
    void openUrl(const std::string& url) override { calls.push_back("openUrl " + url); }
    void openMoreGames() override { calls.push_back("openMoreGames"); }
    void saveImageToGallery(const std::string& file) override {
        calls.push_back("saveImageToGallery " + file);
    }
    void showPhotoNotice() override { calls.push_back("showPhotoNotice"); }
    std::string linkFor(engine::Link which) override {
        switch (which) {
            case engine::Link::StorePage:
                return "https://store.test/tovani";
            case engine::Link::PrivacyPolicy:
                return "https://privacy.test/tovani";
            // The bridge test uses this link as the one with no address.
            case engine::Link::MoreGames:
                return "";
        }
        return "";
    }
    std::vector<std::string> calls;
};

// Splits at commas and matches each word exactly, so "Two,Seven" gives {2, 7}. A word that matches
// no name is dropped without an error, so callers check the size before they index.
std::vector<int> digitsOf(const std::string& words) {
    static const char* const kWords[] = {"Zero", "One", "Two",   "Three", "Four",
                                         "Five", "Six", "Seven", "Eight", "Nine"};
    std::vector<int> digits;
    std::stringstream in(words);
    std::string word;
    while (std::getline(in, word, ',')) {
        for (int d = 0; d < 10; ++d) {
            if (word == kWords[d]) digits.push_back(d);
        }
    }
    return digits;
}

class GateTest : public testing::GameTest {
  protected:
    GateTest() {
        useDesignResolution();
        engine::setHost(&host_);
        sound = 1;
        Music = 1;
        run(MainScreen::createScene());
        harness_.advance(0.8);  // Play has flown in
    }
    // host_ is a member, so the engine's pointer to it is cleared before it is destroyed.
    ~GateTest() override { engine::setHost(nullptr); }

    MainScreen* screen() {
        return dynamic_cast<MainScreen*>(runningScene()->getChildByName("MainScreen"));
    }
    engine::Node* gateHost() { return harness_.find("gateHost"); }
    // Goes by the node's existence: a frame that has swung off the screen counts as shown until it
    // is removed.
    bool gateShown() { return harness_.find("gateFrame") != nullptr; }
    // Boxes are numbered from 1. A box's tag is its digit, or 100 while it is empty.
    engine::Node* box(int n) { return harness_.find("digitBoxes[" + std::to_string(n) + "]"); }
    int clicks() { return harness_.audio().countEffect("click_Selection.mp3"); }
    // The digits typed so far; -1 (a failure, not a crash) when the gate is not shown.
    int entered() {
        engine::Node* frame = harness_.find("gateFrame");
        if (!frame) ADD_FAILURE() << "no gateFrame";
        // The frame's tag holds the number of digits entered.
        return frame ? frame->getTag() : -1;
    }

    // Opens the gate from a title button and waits for it to swing in; returns its code.
    std::vector<int> openFrom(const std::string& button) {
        harness_.tap(harness_.centreOf(button));
        // The swing in takes 0.5 seconds; 0.6 leaves the frame at rest before the keys are tapped.
        harness_.advance(0.6);
        auto* words = harness_.findAs<engine::Label>("codeWords");
        if (!words) return {};
        return digitsOf(words->getString());
    }
    void press(int digit) {
        harness_.tap(harness_.centreOf("keys[" + std::to_string(digit) + "]"));
    }
    void pressNode(const std::string& name) { harness_.tap(harness_.centreOf(name)); }

    RecordingHost host_;
};

struct LinkCase {
    const char* button;
    // The number the title button leaves on gateHost; it picks the link that a right code runs.
    int tag;
    const char* hostCall;
};

class GateOutcome : public GateTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(GateOutcome, RightCodeRunsTheButtonsLinkThreeTenthsAfterTheLastKey) {
    const LinkCase& c = GetParam();
    const std::vector<int> code = openFrom(c.button);
    ASSERT_EQ(code.size(), 4u);
    ASSERT_NE(gateHost(), nullptr);
    EXPECT_EQ(gateHost()->getTag(), c.tag);
    for (int d : code) press(d);
    EXPECT_TRUE(harness_.logged("Right"));
    game::Disable_Touch();  // the outcome must switch input on again
    // Pins the outcome to one frame: just under 0.3 seconds the gate is still there and the host
    // has heard nothing, and the next frame brings removal, link and input together.
    harness_.advance(0.3 - kFrame);
    EXPECT_TRUE(gateShown());
    EXPECT_TRUE(host_.calls.empty());
    harness_.frame();
    EXPECT_FALSE(gateShown());
    EXPECT_TRUE(gateHost()->getChildren().empty());
    EXPECT_EQ(host_.calls, std::vector<std::string>{c.hostCall});
    EXPECT_TRUE(engine::Director::get().eventDispatcher().isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Links, GateOutcome,
    ::testing::Values(LinkCase{"rateButton", 1, "openUrl https://store.test/tovani"},
                      LinkCase{"moreButton", 2, "openMoreGames"},
                      LinkCase{"privacyButton", 3, "openUrl https://privacy.test/tovani"}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.button); });

TEST_F(GateTest, ShadeSwallowsTouchesOnTheTitleBelow) {
    openFrom("rateButton");
    // The tap is aimed at a title button under the shade; sound keeps the 1 set by the fixture as
    // long as the shade holds the touch.
    harness_.tap(harness_.centreOf("soundButton"));
    EXPECT_EQ(sound, 1);
}

TEST_F(GateTest, RightDigitsInTheWrongOrderShakeAndCloseAtOneSecond) {
    const std::vector<int> code = openFrom("rateButton");
    ASSERT_EQ(code.size(), 4u);
    ASSERT_NE(box(1), nullptr);
    const float boxX = box(1)->getPositionX();
    // The code's four digits differ, so swapping the first two makes a wrong entry in every run:
    // for 4, 7, 1, 9 this types 7, 4, 1, 9.
    press(code[1]);
    press(code[0]);
    press(code[2]);
    press(code[3]);
    EXPECT_TRUE(harness_.logged("Wrong"));
    harness_.advance(0.2);
    EXPECT_NEAR(box(1)->getPositionX(), boxX + 5, 0.01f);
    // The frame waits half a second, then swings out over the next half.
    harness_.advance(0.3);
    engine::Node* frame = harness_.find("gateFrame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getPosition(), engine::Vec2(600, 307));
    // The last key was 0.5 seconds ago here. One frame short of 1.0 the gate's frame has turned
    // past 80 degrees and dropped below the screen, and the next step removes it.
    harness_.advance(0.5 - kFrame);
    EXPECT_TRUE(gateShown());
    EXPECT_GT(frame->getRotation(), 80.0f);
    EXPECT_LT(frame->getPositionY(), 0.0f);
    harness_.frame();
    EXPECT_FALSE(gateShown());
    EXPECT_TRUE(host_.calls.empty());
}

TEST_F(GateTest, EraseWithNoDigitsDoesNothing) {
    openFrom("rateButton");
    // Erasing an empty entry makes no click, so the count taken here must still hold afterwards.
    const int before = clicks();
    pressNode("eraseKey");
    EXPECT_EQ(clicks(), before);
    EXPECT_EQ(entered(), 0);
}

TEST_F(GateTest, EraseTakesBackTheLastDigitOnly) {
    const std::vector<int> code = openFrom("rateButton");
    ASSERT_EQ(code.size(), 4u);
    press(code[0]);
    press(code[1]);
    // With code 4, 7, 1, 9 the boxes go 4, 7, then 4 alone, then 4, 1. Box 3 must still be empty:
    // tag 100 and no digit label.
    pressNode("eraseKey");
    press(code[2]);
    EXPECT_EQ(entered(), 2);
    for (int n = 1; n <= 3; ++n) ASSERT_NE(box(n), nullptr) << n;
    EXPECT_EQ(box(1)->getTag(), code[0]);
    EXPECT_EQ(box(2)->getTag(), code[2]);
    EXPECT_EQ(box(3)->getTag(), 100);
    EXPECT_EQ(box(3)->getChildByName("digit"), nullptr);
    auto* typed = dynamic_cast<engine::Label*>(box(2)->getChildByName("digit"));
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->getString(), std::to_string(code[2]));
    // The entry is now code[0], code[2], code[2], code[3]: wrong, since the digits differ.
    press(code[2]);
    press(code[3]);
    EXPECT_TRUE(harness_.logged("Wrong"));
}

TEST_F(GateTest, CloseRemovesTheGateAfterOneSecondWithNoOutcome) {
    openFrom("privacyButton");
    const int before = clicks();
    pressNode("closeKey");
    // One press on closeKey plays the click twice.
    EXPECT_EQ(clicks(), before + 2);
    harness_.advance(1.0 - kFrame);
    EXPECT_TRUE(gateShown());
    harness_.frame();
    EXPECT_FALSE(gateShown());
    EXPECT_TRUE(host_.calls.empty());
}

TEST_F(GateTest, NothingIsTakenOnceARightEntryIsChecked) {
    const std::vector<int> code = openFrom("rateButton");
    ASSERT_EQ(code.size(), 4u);
    for (int d : code) press(d);
    // The fourth digit closes the entry to further keys at once, though the gate stays up for
    // another 0.3 seconds.
    const int after = clicks();
    press(code[0]);
    pressNode("eraseKey");
    pressNode("closeKey");
    EXPECT_EQ(clicks(), after);
    EXPECT_EQ(entered(), 4);
    // 1.5 seconds covers both the outcome at 0.3 and the one second a close would take, so a key
    // acted on late would show as well.
    harness_.advance(1.5);
    EXPECT_EQ(host_.calls.size(), 1u);
}

TEST_F(GateTest, AWrongEntryCannotBeErasedDuringItsShake) {
    const std::vector<int> code = openFrom("rateButton");
    ASSERT_EQ(code.size(), 4u);
    // The last digit is typed in its right place, so box 4 holds code[3]; an erase that worked
    // would leave 100 there and an entry of 3.
    for (int k : {1, 0, 2, 3}) press(code[static_cast<size_t>(k)]);
    pressNode("eraseKey");
    EXPECT_EQ(entered(), 4);
    ASSERT_NE(box(4), nullptr);
    EXPECT_EQ(box(4)->getTag(), code[3]);
    harness_.advance(1.0);
    EXPECT_FALSE(gateShown());
    EXPECT_TRUE(host_.calls.empty());
}

TEST_F(GateTest, KeysAreIgnoredAfterClose) {
    const std::vector<int> code = openFrom("rateButton");
    ASSERT_EQ(code.size(), 4u);
    // The gate stays on the screen for one second after closeKey, so the keys can still be hit in
    // that time.
    pressNode("closeKey");
    const int after = clicks();
    press(code[0]);
    EXPECT_EQ(clicks(), after);
    ASSERT_NE(box(1), nullptr);
    EXPECT_EQ(box(1)->getTag(), 100);
}

TEST_F(GateTest, ASecondGateOnTheSameHostIsNotStacked) {
    openFrom("rateButton");
    ASSERT_NE(gateHost(), nullptr);
    ASSERT_NE(screen(), nullptr);
    auto* before = harness_.findAs<engine::Label>("codeWords");
    ASSERT_NE(before, nullptr);
    const size_t children = gateHost()->getChildren().size();
    const std::string words = before->getString();
    // Called directly because the shade keeps taps from the title's buttons. A stacked gate would
    // add children, and a replaced one would draw a new code, so both are compared.
    screen()->LCREATE_CHECK(gateHost());
    EXPECT_EQ(gateHost()->getChildren().size(), children);
    auto* after = harness_.findAs<engine::Label>("codeWords");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->getString(), words);
}

TEST_F(GateTest, AnUnknownTagRemovesTheGateAndLeavesInputOff) {
    openFrom("rateButton");
    ASSERT_NE(gateHost(), nullptr);
    ASSERT_NE(screen(), nullptr);
    // The title's buttons leave 1, 2 or 3 here, so 7 matches no link.
    gateHost()->setTag(7);
    game::Disable_Touch();
    screen()->LCHECK_REMOVE(gateHost());
    EXPECT_TRUE(gateHost()->getChildren().empty());
    // Input is switched back on as part of a known outcome; with an unknown tag it stays as
    // Disable_Touch left it.
    EXPECT_FALSE(engine::Director::get().eventDispatcher().isEnabled());
    EXPECT_TRUE(host_.calls.empty());
}

// A gate on a plain host, for what does not depend on its owner.
class BareGateTest : public testing::GameTest {
  protected:
    BareGateTest() {
        useDesignResolution();
        auto* scene = engine::Node::create<engine::Scene>();
        scene->setName("GateScene");
        host_ = engine::Sprite::createEmpty({1024, 768});
        host_->setName("gateHost");
        scene->addChild(host_, 1000);
        run(scene);
    }
    std::string openAndRead() {
        ParentalGate::open(host_, GatePlacement::Overlay, {}, {});
        auto* label = harness_.findAs<engine::Label>("codeWords");
        if (!label) ADD_FAILURE() << "no codeWords";
        const std::string words = label ? label->getString() : std::string();
        // open refuses a host that already carries a gate, so this one goes before the next read;
        // words is a copy and outlives the label.
        ParentalGate::remove(host_);
        return words;
    }
    engine::Sprite* host_ = nullptr;
};

TEST_F(BareGateTest, OpensOnceAndSwingsInFromTheDevicesWidth) {
    // Set before opening, since the frame's starting x is taken from it.
    SCREEN_SIZE = {2340, 1080};
    EXPECT_TRUE(ParentalGate::open(host_, GatePlacement::Overlay, {}, {}));
    EXPECT_FALSE(ParentalGate::open(host_, GatePlacement::Overlay, {}, {}));
    engine::Node* frame = harness_.find("gateFrame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getPosition(), engine::Vec2(2340, -250));
    EXPECT_FLOAT_EQ(frame->getRotation(), 90.0f);
    engine::Node* shade = harness_.find("gateShade");
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getOpacity(), 0);
    harness_.advance(0.5 + kFrame);
    EXPECT_EQ(frame->getPosition(), engine::Vec2(600, 307));
    EXPECT_FLOAT_EQ(frame->getRotation(), 0.0f);
    EXPECT_EQ(shade->getOpacity(), 255);
    EXPECT_EQ(shade->getPosition(), engine::Vec2(568, 320));
}

TEST_F(BareGateTest, CodeIsDrawnFromTheSharedGeneratorWithDistinctDigits) {
    engine::sharedRandom().seed(42);
    const std::string first = openAndRead();
    // Seeding again replays the draw, which shows that the code comes from this generator and not
    // from another source.
    engine::sharedRandom().seed(42);
    EXPECT_EQ(openAndRead(), first);
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string words = openAndRead();
        seen.insert(words);
        const std::vector<int> digits = digitsOf(words);
        ASSERT_EQ(digits.size(), 4u) << words;
        EXPECT_EQ(std::set<int>(digits.begin(), digits.end()).size(), 4u) << words;
    }
    // Four different digits in order allow 10 * 9 * 8 * 7 = 5040 codes, so a few repeats in 50
    // draws are tolerated and a code stuck on a handful of values is not.
    EXPECT_GT(seen.size(), 40u);
}

TEST_F(BareGateTest, KeysAndBoxesAreLaidOutInTheFrame) {
    ParentalGate::open(host_, GatePlacement::Overlay, {}, {});
    const engine::Vec2 boxes[] = {{60, 228}, {135, 228}, {210, 228}, {285, 228}};
    for (int n = 1; n <= 4; ++n) {
        engine::Node* b = harness_.find("digitBoxes[" + std::to_string(n) + "]");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getPosition(), boxes[n - 1]);
        EXPECT_EQ(b->getTag(), 100);
    }
    for (int i = 0; i < 10; ++i) {
        engine::Node* key = harness_.find("keys[" + std::to_string(i) + "]");
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->getTag(), i);
        // Two rows of five, 80 apart: key 7 is column 2 of the lower row, at (54 + 160, 71) =
        // (214, 71).
        EXPECT_EQ(key->getPosition(),
                  engine::Vec2(54.0f + 80.0f * static_cast<float>(i % 5), i < 5 ? 151.0f : 71.0f));
    }
}

// MoreGame goes to the host directly, while OpenLink first asks linkFor; the empty answer for
// MoreGames leaves a log line and no openUrl entry.
TEST(HostBridge, PassesTheSavedPictureAndSkipsLinksWithNoAddress) {
    engine::Harness harness;
    RecordingHost host;
    engine::setHost(&host);
    AdCall_Jni::SaveImageToJNI(false);
    AdCall_Jni::PhotoPopupCall();
    AdCall_Jni::MoreGame();
    AdCall_Jni::OpenLink(engine::Link::MoreGames);
    // host is a local, so the pointer is cleared before it goes out of scope.
    engine::setHost(nullptr);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"saveImageToGallery Image_Save.png",
                                                    "showPhotoNotice", "openMoreGames"}));
    EXPECT_TRUE(harness.logged("no address configured for the more games: nothing opened"));
}

}  // namespace
}  // namespace game
