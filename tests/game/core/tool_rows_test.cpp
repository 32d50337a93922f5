// Every screen's tool rows, walked through the kit on the running screen: each tool picked up,
// carried far beyond the window and let go comes back to its rest spot (moved with the right
// edge where its row pins it there), its ring hidden, the working area parked where the row
// says so, its picture and icon showing as before, and the screen's progress left as it was.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/core/level_registry.h"
#include "game/core/tool_walk.h"
#include "tests/game/activity_fixture.h"

namespace game::testing {
namespace {

class ToolRowsTest : public ActivityTest, public ::testing::WithParamInterface<engine::Size> {
  protected:
    void SetUp() override { fitWindow(GetParam()); }
};

TEST_P(ToolRowsTest, EveryToolLetGoFarAwayIsBackAtRestWithItsWorkKept) {
    ASSERT_FALSE(toolTables().empty());
    std::set<std::string> screens;
    for (const ToolTableRecord& table : toolTables()) {
        SCOPED_TRACE(table.screen);
        EXPECT_TRUE(screens.insert(table.screen).second) << "two tool tables for one screen";
        const ScreenEntry* entry = findScreen(table.screen);
        ASSERT_NE(entry, nullptr);
        engine::Node* screen = startActivity<engine::Node>(table.screen, entry->level);
        ASSERT_NE(screen, nullptr);
        const std::vector<ToolWalkStep> steps = table.walk(screen);
        EXPECT_FALSE(steps.empty()) << "no tool walked: the table is not this screen's";
        for (const ToolWalkStep& step : steps) {
            SCOPED_TRACE(step.held);
            EXPECT_EQ(step.at, step.rest) << "at (" << step.at.x << ", " << step.at.y << "), rest ("
                                          << step.rest.x << ", " << step.rest.y << ")";
            EXPECT_FALSE(step.ringShown);
            EXPECT_TRUE(step.hitBoxParked);
            EXPECT_TRUE(step.shownAsBefore);
            EXPECT_TRUE(step.workKept);
        }
    }
    // The screens whose tools are on the kit.
    for (const char* name : {"BabyCheckupView", "MommyCheckup", "BabyBathView", "SleepingView",
                             "MommySpa", "BabyCareView", "MommyCare"}) {
        EXPECT_TRUE(screens.count(name)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(DesignAndWide, ToolRowsTest,
                         ::testing::Values(engine::Size{1136, 640}, engine::Size{2340, 1080}),
                         windowName);

}  // namespace
}  // namespace game::testing
