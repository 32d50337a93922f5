// A node whose children are drawn through a distorting mesh (the rippling backdrops).
#pragma once

#include <vector>

#include "engine/action.h"
#include "engine/node.h"

namespace engine {

// The grid covers the window (content size = the window size, position at its lower-left,
// like a layer). Its children are drawn off screen and then through a mesh of gridX by gridY
// cells whose vertices a grid action displaces. The effect is visual only: boxes and hit tests
// never change. A grid action is an action of the grid node itself, never of its children.
class GridNode : public Node {
  public:
    GridNode();
    // Stops its own actions while the grid still exists: a waves action flattens it on stop.
    ~GridNode() override;
    static GridNode* create();

    const char* typeName() const override { return "GridNode"; }

    void setGridSize(int cellsX, int cellsY);
    int gridX() const { return cellsX_; }
    int gridY() const { return cellsY_; }
    // Offsets of the (gridX+1) x (gridY+1) vertices, row by row from the bottom, in points.
    const std::vector<Vec2>& vertexOffsets() const { return offsets_; }
    std::vector<Vec2>& mutableVertexOffsets() { return offsets_; }
    void clearOffsets();

    // While offsets are not all zero, draws the children off screen and then the mesh.
    void visit(Renderer& renderer, const Affine& parentWorld,
               const DrawState& parentState) override;

  private:
    int cellsX_ = 0, cellsY_ = 0;
    std::vector<Vec2> offsets_;
};

// The waves effect: over `duration` seconds, `waves` waves of `amplitude` points across a grid
// of cellsX by cellsY, displacing horizontally and/or vertically. It ends with the grid flat,
// so it can be repeated for ever.
ActionPtr waves(double duration, int cellsX, int cellsY, int waves, float amplitude,
                bool horizontal, bool vertical);

}  // namespace engine
