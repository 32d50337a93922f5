// The desktop window: its launch size and remembered size, a resize that letterboxes the running
// scene without rebuilding it, and Escape that leaves full screen before it is the back key.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/desktop.h"
#include "app/window_size.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "game/core/globals.h"
#include "game/core/scene_flow.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The wanted ratio is kept, so the tighter side sets the other one: 1136x640 into a width of 1024
// gives 640 * 1024 / 1136 = 576.9, and the fraction is dropped. The last row halves 800x600 to
// 400x300 and must carry its third field, the maximised flag, through unchanged.
TEST(WindowSize, ALaunchSizeShrinksAtItsRatioToFitTheAreaAndNeverGrows) {
    struct Case {
        WindowSize wanted;
        int areaW, areaH;
        WindowSize fitted;
    } cases[] = {
        {{1136, 640}, 1920, 1080, {1136, 640}},  // fits: unchanged
        {{1136, 640}, 1136, 640, {1136, 640}},   // exactly fits
        {{1136, 640}, 1024, 768, {1024, 576}},   // too wide: the width decides
        {{1136, 640}, 1280, 600, {1065, 600}},   // too tall: the height decides (rounded down)
        {{1136, 640}, 0, 0, {1136, 640}},        // no area known: unchanged
        {{800, 600, true}, 400, 400, {400, 300, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitInto(c.wanted, c.areaW, c.areaH), c.fitted)
            << c.wanted.width << "x" << c.wanted.height << " into " << c.areaW << "x" << c.areaH;
    }
}

// A size is width, x and height with no blanks between them, optionally followed by the word
// maximised. Zero, a minus sign, a height of 16385, a missing number or another word makes the
// whole text no size, rather than a partly read one.
TEST(WindowSize, TheFileHoldsOneLineAndAnythingElseIsNoSize) {
    EXPECT_EQ(parseWindowSize("1136x640\n"), (WindowSize{1136, 640, false}));
    EXPECT_EQ(parseWindowSize("900x500 maximised"), (WindowSize{900, 500, true}));
    for (const char* bad : {"", "1136", "1136x", "x640", "0x640", "1136x16385", "-5x10",
                            "1136x640 fullscreen", "1136 x 640", "12ax40"}) {
        EXPECT_EQ(parseWindowSize(bad), std::nullopt) << '"' << bad << '"';
    }
    // Formatting and parsing must stay inverse, with and without the flag, or a saved window would
    // come back changed.
    for (const WindowSize& s : {WindowSize{1136, 640}, WindowSize{333, 222, true}}) {
        EXPECT_EQ(parseWindowSize(formatWindowSize(s)), s);
    }
}

TEST(WindowSize, ASavedSizeIsReadBackAndADamagedFileIsIgnored) {
    const fs::path dir =
        fs::temp_directory_path() / ("tovani-window-" + std::to_string(::getpid()));
    // A folder left over under the same process id would spoil the first expectation, which needs
    // it to be missing.
    fs::remove_all(dir);
    EXPECT_EQ(loadWindowSize(dir.string()), std::nullopt);         // no folder yet
    ASSERT_TRUE(saveWindowSize(dir.string(), {1000, 563, true}));  // the folder is made
    EXPECT_EQ(loadWindowSize(dir.string()), (WindowSize{1000, 563, true}));
    EXPECT_FALSE(fs::exists(dir / "settings.txt"));  // the game's settings are left alone
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // load below reads it.
    std::ofstream(dir / kWindowFileName) << "garbage";
    EXPECT_EQ(loadWindowSize(dir.string()), std::nullopt);
    fs::remove_all(dir);
}

// The last two arguments of observe are full screen and maximised. Maximised sets only the flag,
// so 1920x1050 is never remembered; the next plain size replaces the old one and clears the flag.
TEST(WindowSize, TheMemoryKeepsThePlainSizeThroughMaximisedAndFullScreen) {
    WindowMemory memory({1136, 640});
    memory.observe(900, 500, false, false);
    EXPECT_EQ(memory.size(), (WindowSize{900, 500, false}));
    memory.observe(1920, 1080, true, false);  // full screen: nothing learnt
    EXPECT_EQ(memory.size(), (WindowSize{900, 500, false}));
    memory.observe(1920, 1050, false, true);  // maximised: the plain size stays for later
    EXPECT_EQ(memory.size(), (WindowSize{900, 500, true}));
    memory.observe(700, 400, false, false);
    EXPECT_EQ(memory.size(), (WindowSize{700, 400, false}));
}

// The title screen in a window of SDL's dummy driver, stepped by hand.
class WindowGameTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 1136, kHeight = 640;

    // This state is shared by the whole process, so it is reset before a test can inherit it from
    // the one before.
    WindowGameTest() {
        game::resetGlobals();
        game::resetSceneFlow();
        engine::Director::get().reset();
    }
    // The game goes first because it was given the window and the renderer, then the renderer goes
    // before its window. SetUp may have stopped at an assertion, so each pointer can still be null
    // here.
    ~WindowGameTest() override {
        game_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }

    // The ASSERT macros return from the function, which a constructor does not allow, so the
    // window is made here.
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("window", 0, 0, kWidth, kHeight,
                                   SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        options_.width = kWidth;
        options_.height = kHeight;
        options_.seed = 3;
        options_.screen = "MainScreen";
        options_.dataDir = dataDir_.string();
        game_ = std::make_unique<DesktopGame>(options_, window_, renderer_, &events_);
        ASSERT_TRUE(game_->launch());
        steps(200);  // the title settles
    }

    // Draws once after the whole batch, at the time the game has reached, so that 200 steps cost
    // one picture.
    void steps(int n) {
        for (int i = 0; i < n; ++i) game_->step();
        game_->render(game_->time());
    }
    void key(SDL_Keycode k) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = k;
            game_->handle(e);
            steps(2);
        }
    }
    // Takes a point in window pixels, not in the game's frame. The step after each event lets the
    // game see the press before the release arrives.
    void click(engine::Vec2 window) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(window.x);
            e.button.y = static_cast<int>(window.y);
            game_->handle(e);
            steps(1);
        }
    }
    engine::Node* node(const std::string& name) const {
        engine::Scene* s = engine::Director::get().getRunningScene();
        return s ? s->findByName(name) : nullptr;
    }
    // A layer that exists at scale 0 counts as hidden, so finding the node is not enough.
    bool exitQuestionShows() const {
        engine::Node* layer = node("exitLayer");
        return layer && layer->getScale() > 0;
    }
    // The desktop full-screen flag contains the plain full-screen bit, so this one mask recognises
    // both modes.
    bool fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

    fs::path dataDir_ =
        fs::temp_directory_path() / ("tovani-window-game-" + std::to_string(::getpid()));
    Options options_;
    std::ostringstream events_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<DesktopGame> game_;
};

TEST_F(WindowGameTest, EscapeInFullScreenLeavesFullScreenAndTheGameHearsNothing) {
    ASSERT_EQ(SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP), 0) << SDL_GetError();
    ASSERT_TRUE(fullscreen());
    key(SDLK_ESCAPE);
    EXPECT_FALSE(fullscreen());
    EXPECT_FALSE(exitQuestionShows());
    // In a window, Escape is the back key again: the title asks whether to leave.
    key(SDLK_ESCAPE);
    EXPECT_TRUE(exitQuestionShows());
}

TEST_F(WindowGameTest, BackspaceStaysTheBackKeyInFullScreen) {
    ASSERT_EQ(SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP), 0) << SDL_GetError();
    key(SDLK_BACKSPACE);
    EXPECT_TRUE(fullscreen());
    EXPECT_TRUE(exitQuestionShows());
}

TEST_F(WindowGameTest, AResizedWindowLetterboxesTheSameSceneAndClicksFollowTheBox) {
    // Kept to compare addresses after the resize: the same pointer means the scene was not
    // rebuilt.
    engine::Scene* before = engine::Director::get().getRunningScene();
    const engine::Size frame = engine::Director::get().getFrameSize();
    // Twice as tall as the frame's shape: bars above and below, the frame in the middle.
    SDL_SetWindowSize(window_, kWidth / 2, kHeight);
    SDL_PumpEvents();
    steps(1);
    int w = 0, h = 0;
    ASSERT_EQ(SDL_GetRendererOutputSize(renderer_, &w, &h), 0);
    EXPECT_EQ(w, kWidth / 2);
    EXPECT_EQ(engine::Director::get().getRunningScene(), before);
    EXPECT_EQ(engine::Director::get().getFrameSize(), frame);

    // The play button, where the letterboxed frame shows it now.
    engine::Node* play = node("playButton");
    ASSERT_NE(play, nullptr);
    // The button's centre goes from design coordinates to frame pixels here, and then through the
    // box to window pixels. With a 1136x640 frame in a 568x640 window the box is 568x320 at
    // (0,160), so the frame point (568,320) is shown at (284,320).
    const engine::Vec2 inFrame =
        engine::Director::get().designToScreen(play->getWorldBoundingBox().center());
    const PixelRect box = letterbox(frame, {static_cast<float>(w), static_cast<float>(h)});
    EXPECT_EQ(box.y, kHeight / 4);  // a frame of half its height, centred
    const engine::Vec2 shown{box.x + inFrame.x * box.w / frame.width,
                             box.y + inFrame.y * box.h / frame.height};
    click(shown);
    steps(120);
    ASSERT_NE(engine::Director::get().getRunningScene(), nullptr);
    EXPECT_EQ(engine::Director::get().getRunningScene()->getName(), "LevelScreen");
}

}  // namespace
}  // namespace app
