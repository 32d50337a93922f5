// Warps planned as shifted copies: cells cut, shifted, grown and joined into runs.
#include "engine/render/sdl/warp_copies.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace engine {
namespace {

// Neighbouring pieces shift apart by about this much at most; cells are cut into at most
// kMaxWarpSplit pieces a side for it.
constexpr float kWarpStepPixels = 2;
constexpr int kMaxWarpSplit = 4;

SDL_Point shiftAt(const WarpCopies& cut, int i, int j) {
    return cut.shifts[static_cast<size_t>(j * cut.columns + i)];
}

// Cuts the cells into pieces and gives each piece its shift in whole pixels.
void cutCells(const std::vector<Vec2>& offsets, SDL_Point cells, Vec2 perPoint, WarpCopies& cut) {
    const int columns = cells.x + 1;
    auto offsetAt = [&](int i, int j) { return offsets[static_cast<size_t>(j * columns + i)]; };
    float slope = 0;
    for (int j = 0; j <= cells.y; ++j) {
        for (int i = 0; i <= cells.x; ++i) {
            const Vec2 here = offsetAt(i, j);
            for (const Vec2 there : {i < cells.x ? offsetAt(i + 1, j) : here,
                                     j < cells.y ? offsetAt(i, j + 1) : here}) {
                slope = std::max({slope, std::fabs(there.x - here.x) * perPoint.x,
                                  std::fabs(there.y - here.y) * perPoint.y});
            }
        }
    }
    const int split =
        std::clamp(static_cast<int>(std::ceil(slope / kWarpStepPixels)), 1, kMaxWarpSplit);
    cut.columns = cells.x * split;
    cut.rows = cells.y * split;
    cut.shifts.resize(static_cast<size_t>(cut.columns) * static_cast<size_t>(cut.rows));
    for (int j = 0; j < cut.rows; ++j) {
        const float down = (static_cast<float>(j % split) + 0.5f) / static_cast<float>(split);
        for (int i = 0; i < cut.columns; ++i) {
            const float across = (static_cast<float>(i % split) + 0.5f) / static_cast<float>(split);
            const int ci = i / split, cj = j / split;
            const Vec2 lower =
                offsetAt(ci, cj) + (offsetAt(ci + 1, cj) - offsetAt(ci, cj)) * across;
            const Vec2 upper =
                offsetAt(ci, cj + 1) + (offsetAt(ci + 1, cj + 1) - offsetAt(ci, cj + 1)) * across;
            const Vec2 centre = lower + (upper - lower) * down;
            // Local y points up, pixel rows run down.
            cut.shifts[static_cast<size_t>(j * cut.columns + i)] = {
                static_cast<int>(std::lround(centre.x * perPoint.x)),
                static_cast<int>(std::lround(-centre.y * perPoint.y))};
        }
    }
}

// The texel columns and rows between pieces; texel rows run down from the image's top, local
// rows up from its bottom.
int columnEdge(const WarpCopies& cut, SDL_Point texels, int i) {
    return static_cast<int>(std::lround(static_cast<float>(texels.x) * static_cast<float>(i) /
                                        static_cast<float>(cut.columns)));
}
int rowEdge(const WarpCopies& cut, SDL_Point texels, int j) {
    return static_cast<int>(
        std::lround(static_cast<float>(texels.y) * static_cast<float>(cut.rows - j) /
                    static_cast<float>(cut.rows)));
}

// Past a quarter of a piece the steps between pieces would show.
bool stepShows(const WarpCopies& cut, SDL_Point texels, int step) {
    const int smallest = std::min(texels.x / cut.columns, texels.y / cut.rows);
    return 4 * step > smallest;
}

int reachOf(const WarpCopies& cut, int grow) {
    int reach = grow;
    for (const SDL_Point& shift : cut.shifts) {
        reach = std::max({reach, std::abs(shift.x) + grow, std::abs(shift.y) + grow});
    }
    return reach;
}

// The texel rows of the pieces in row j, or columns of pieces first to last, grown by `grow`
// and kept inside the image.
struct Band {
    int from, to;
};
Band grownRow(const WarpCopies& cut, SDL_Point texels, int j, int grow) {
    return {std::max(rowEdge(cut, texels, j + 1) - grow, 0),
            std::min(rowEdge(cut, texels, j) + grow, texels.y)};
}
Band grownColumns(const WarpCopies& cut, SDL_Point texels, int first, int last, int grow) {
    return {std::max(columnEdge(cut, texels, first) - grow, 0),
            std::min(columnEdge(cut, texels, last + 1) + grow, texels.x)};
}
// Empty when nothing is left.
SDL_Rect pieceOf(Band rows, Band columns) {
    if (columns.to <= columns.from || rows.to <= rows.from) return {};
    return {columns.from, rows.from, columns.to - columns.from, rows.to - rows.from};
}

bool sameShift(const SDL_Point& a, const SDL_Point& b) {
    return a.x == b.x && a.y == b.y;
}

}  // namespace

bool planWarpCopies(const std::vector<Vec2>& offsets, SDL_Point cells, Vec2 pixelsPerPoint,
                    SDL_Point texels, WarpCopies& plan) {
    plan.pieces.clear();
    cutCells(offsets, cells, pixelsPerPoint, plan);
    // Neighbours to the right and below are enough: every pair is seen once from one side.
    int step = 0;
    for (int j = 0; j < plan.rows; ++j) {
        for (int i = 0; i < plan.columns; ++i) {
            const SDL_Point here = shiftAt(plan, i, j);
            for (const auto& [di, dj] : {std::pair{1, 0}, {0, 1}, {1, 1}, {-1, 1}}) {
                if (i + di < 0 || i + di >= plan.columns || j + dj >= plan.rows) continue;
                const SDL_Point there = shiftAt(plan, i + di, j + dj);
                step = std::max({step, std::abs(there.x - here.x), std::abs(there.y - here.y)});
            }
        }
    }
    if (stepShows(plan, texels, step)) return false;
    // Two neighbours grown by half their step each meet.
    const int grow = (step + 1) / 2;
    plan.reach = reachOf(plan, grow);
    for (int j = 0; j < plan.rows; ++j) {
        const Band rows = grownRow(plan, texels, j, grow);
        for (int i = 0, last = 0; i < plan.columns; i = last + 1) {
            const SDL_Point shift = shiftAt(plan, i, j);
            last = i;
            while (last + 1 < plan.columns && sameShift(shiftAt(plan, last + 1, j), shift)) ++last;
            const SDL_Rect src = pieceOf(rows, grownColumns(plan, texels, i, last, grow));
            if (src.w > 0) plan.pieces.push_back({src, shift});
        }
    }
    return true;
}

std::optional<WarpCopies> planWarpCopies(const std::vector<Vec2>& offsets, SDL_Point cells,
                                         Vec2 pixelsPerPoint, SDL_Point texels) {
    WarpCopies plan;
    if (!planWarpCopies(offsets, cells, pixelsPerPoint, texels, plan)) return std::nullopt;
    return plan;
}

std::optional<WarpCopies> planWarpCopiesPieceByPiece(const std::vector<Vec2>& offsets,
                                                     SDL_Point cells, Vec2 pixelsPerPoint,
                                                     SDL_Point texels) {
    WarpCopies plan;
    cutCells(offsets, cells, pixelsPerPoint, plan);
    const WarpCopies& cut = plan;
    int step = 0;
    for (int j = 0; j < cut.rows; ++j) {
        for (int i = 0; i < cut.columns; ++i) {
            for (int dj = -1; dj <= 1; ++dj) {
                for (int di = -1; di <= 1; ++di) {
                    const int ni = i + di, nj = j + dj;
                    if (ni < 0 || nj < 0 || ni >= cut.columns || nj >= cut.rows) continue;
                    const SDL_Point here = shiftAt(cut, i, j), there = shiftAt(cut, ni, nj);
                    step = std::max({step, std::abs(there.x - here.x), std::abs(there.y - here.y)});
                }
            }
        }
    }
    if (stepShows(cut, texels, step)) return std::nullopt;
    const int grow = (step + 1) / 2;
    plan.reach = reachOf(cut, grow);
    for (int j = 0; j < cut.rows; ++j) {
        for (int i = 0; i < cut.columns; ++i) {
            const SDL_Rect src =
                pieceOf(grownRow(cut, texels, j, grow), grownColumns(cut, texels, i, i, grow));
            if (src.w > 0) plan.pieces.push_back({src, shiftAt(cut, i, j)});
        }
    }
    return plan;
}

}  // namespace engine
