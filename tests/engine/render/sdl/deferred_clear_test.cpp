// The clear put off and the backdrop held back: drawn once, in order, only when a draw needs
// them, and a held backdrop copied only around what the next draw covers.
#include "engine/render/sdl/deferred_clear.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Writes down what is drawn: "clear" or "copy x,y wxh from x,y".
class Recorder final : public DeferredClear::Painter {
  public:
    // The colour is dropped, so these tests pin down when and how often a clear is drawn, not what
    // colour it has.
    void clear(Color4B) override { drawn.push_back("clear"); }
    void copy(const DeferredClear::Copy& c) override {
        // Destination first, then only the source's corner: a copy from {5, 5, 100, 50} to {0, 0,
        // 100, 50} is written "copy 0,0 100x50 from 5,5".
        drawn.push_back("copy " + std::to_string(c.dst.x) + "," + std::to_string(c.dst.y) + " " +
                        std::to_string(c.dst.w) + "x" + std::to_string(c.dst.h) + " from " +
                        std::to_string(c.src.x) + "," + std::to_string(c.src.y));
    }
    std::vector<std::string> drawn;
};

// A made-up address that stands in for a texture. The Recorder reads only the rectangles, so it is
// never followed; it must not reach a real SDL call.
SDL_Texture* const kBackdrop = reinterpret_cast<SDL_Texture*>(0x10);
const DeferredClear::Copy kWholeFrame{kBackdrop, {0, 0, 100, 50}, {0, 0, 100, 50}};

TEST(DeferredClear, TheClearWaitsForTheFirstDrawAndIsDrawnOnce) {
    Recorder painter;
    DeferredClear waiting(painter);
    waiting.begin(Color4B{0, 0, 0, 255});
    EXPECT_TRUE(painter.drawn.empty());
    waiting.drawClear();
    waiting.drawClear();
    waiting.drawAll();
    EXPECT_EQ(painter.drawn, std::vector<std::string>{"clear"});

    // The recorder is not emptied between the frames, so a count still at 1 means the second frame
    // added nothing.
    waiting.begin(std::nullopt);
    waiting.drawAll();
    EXPECT_EQ(painter.drawn.size(), 1u) << "a frame kept as it is is not cleared";
}

TEST(DeferredClear, ABackdropOverTheWholeFrameMakesTheClearNeedlessAndWaitsItself) {
    Recorder painter;
    DeferredClear waiting(painter);
    waiting.begin(Color4B{0, 0, 0, 255});
    waiting.holdBack(kWholeFrame);
    EXPECT_TRUE(waiting.holdsCopy());
    // The held copy has taken the clear's place, so asking for the clear draws nothing and leaves
    // the copy waiting.
    waiting.drawClear();
    EXPECT_TRUE(painter.drawn.empty()) << "nor the clear, nor the copy yet";
    waiting.drawAll();
    waiting.drawAll();
    EXPECT_EQ(painter.drawn, std::vector<std::string>{"copy 0,0 100x50 from 0,0"});
    EXPECT_FALSE(waiting.holdsCopy());
}

TEST(DeferredClear, ASecondBackdropDrawsTheFirstBeforeItIsHeld) {
    Recorder painter;
    DeferredClear waiting(painter);
    waiting.begin(Color4B{0, 0, 0, 255});
    waiting.holdBack(kWholeFrame);
    // The source starts at 5,5 here so that the two copies read differently in the record and
    // their order can be checked.
    waiting.holdBack({kBackdrop, {5, 5, 100, 50}, {0, 0, 100, 50}});
    waiting.drawAll();
    EXPECT_EQ(painter.drawn,
              (std::vector<std::string>{"copy 0,0 100x50 from 0,0", "copy 0,0 100x50 from 5,5"}));
}

TEST(DeferredClear, AHeldBackdropIsCopiedOnlyAroundWhatTheNextDrawCovers) {
    struct Case {
        const char* what;
        SDL_Rect covered;
        std::vector<std::string> drawn;
    };
    // The held copy fills 100 by 50. Covering {10, 5, 80, 40} ends at 90,45, which leaves 5 rows
    // above and 5 below at full width, then 10 columns on each side only 40 high, so no pixel is
    // copied twice. An empty rectangle covers nothing and the copy stays whole.
    const Case cases[] = {
        {"a band of 10 and 5 pixels",
         {10, 5, 80, 40},
         {"copy 0,0 100x5 from 0,0", "copy 0,45 100x5 from 0,45", "copy 0,5 10x40 from 0,5",
          "copy 90,5 10x40 from 90,5"}},
        {"the whole frame and more", {-3, -3, 106, 56}, {}},
        {"nothing covered", {10, 5, 0, 40}, {"copy 0,0 100x50 from 0,0"}},
        {"only the left part", {0, 0, 60, 50}, {"copy 60,0 40x50 from 60,0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder painter;
        DeferredClear waiting(painter);
        waiting.begin(Color4B{0, 0, 0, 255});
        waiting.holdBack(kWholeFrame);
        waiting.drawAllBut(c.covered);
        EXPECT_EQ(painter.drawn, c.drawn);
        // The hold ends even when no strip was left to copy; otherwise the drawAll below would
        // paint the backdrop over what the next draw had put there.
        EXPECT_FALSE(waiting.holdsCopy());
        waiting.drawAll();
        EXPECT_EQ(painter.drawn, c.drawn) << "drawn once";
    }
}

}  // namespace
}  // namespace engine
