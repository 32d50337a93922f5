// Every screen's element table: each file is in the asset pack, each name unique, each
// position in the design area unless the row is parked off screen on purpose.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/asset_check.h"
#include "game/core/element_table.h"

namespace game::testing {
namespace {

// What can be seen of the design area on the widest and tallest screens, with room for
// pictures that hang over the edge.
constexpr float kMargin = 300;
bool inDesignArea(engine::Vec2 p) {
    return p.x >= -kMargin && p.x <= 1136 + kMargin && p.y >= -kMargin && p.y <= 640 + kMargin;
}

TEST(ElementTables, EveryFileIsInThePackEveryNameUniqueEveryPositionOnScreen) {
    std::set<std::string> pack;
    for (const app::ManifestEntry& e : app::readManifest(TOVANI_SOURCE_DIR "/assets")) {
        pack.insert(e.file);
    }
    ASSERT_FALSE(pack.empty());
    ASSERT_FALSE(elementTables().empty());
    std::set<std::string> screens;
    for (const ElementTableRecord& table : elementTables()) {
        SCOPED_TRACE(table.screen);
        EXPECT_TRUE(screens.insert(table.screen).second) << "two tables for one screen";
        std::set<std::string> names;
        for (const ElementSummary& row : table.describe()) {
            EXPECT_TRUE(names.insert(row.name).second) << "name used twice: " << row.name;
            if (!row.file.empty()) {
                EXPECT_TRUE(pack.count(row.file)) << row.name << ": " << row.file;
            }
            // Children are placed in their parent's space.
            if (!row.hasParent && !row.offscreen) {
                EXPECT_TRUE(inDesignArea(row.position))
                    << row.name << " at (" << row.position.x << ", " << row.position.y << ")";
            }
        }
    }
}

TEST(ElementTables, TheSpaTableIsAmongThem) {
    bool found = false;
    for (const ElementTableRecord& table : elementTables())
        found |= table.screen == std::string("MommySpa");
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace game::testing
