// The register of the screens' tool kits.
#include "game/core/tool_walk.h"

namespace game {

namespace {

std::vector<ToolTableRecord>& tables() {
    static std::vector<ToolTableRecord> all;
    return all;
}

}  // namespace

const std::vector<ToolTableRecord>& toolTables() {
    return tables();
}

void tool_detail::registerTools(const char* screen,
                                std::vector<ToolWalkStep> (*walk)(engine::Node*)) {
    tables().push_back({screen, walk});
}

}  // namespace game
