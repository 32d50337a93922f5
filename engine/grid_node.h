// A node whose children are drawn through a distorting mesh (the rippling backdrops).
#pragma once

#include <vector>

#include "engine/action.h"
#include "engine/node.h"
#include "engine/render/draw_recording.h"

namespace engine {

// The grid covers the window (content size = the window size, position at its lower-left,
// like a layer), and still the whole window under a parent that scales it (a screen layer
// undoing the window's stretch on a wide or tall window): the mesh then spans the window in the
// grid's own points, so what its children draw beyond the design area ripples too. Its children are
// drawn off screen and then through a mesh of gridX by gridY cells whose vertices a grid action
// displaces. The effect is visual only: boxes and hit tests never change. A grid action is an
// action of the grid node itself, never of its children.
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
    const std::vector<Vec2>& vertexOffsets() const;
    std::vector<Vec2>& mutableVertexOffsets();
    // Offsets where every vertex of column i rises by columnRise[i] and every vertex of row j
    // sways by rowSway[j] (gridX+1 and gridY+1 values). The mesh itself is only laid out when
    // somebody reads it, which a game running without drawing never does.
    void setSeparableOffsets(const std::vector<float>& columnRise,
                             const std::vector<float>& rowSway);
    void clearOffsets();

    // While offsets are not all zero, draws the children off screen and then the mesh.
    void visit(Renderer& renderer, const Affine& parentWorld,
               const DrawState& parentState) override;

  private:
    void layOutOffsets() const;
    // The local rectangle the mesh spans: the content box, widened to all of the window.
    Rect coveredRect(const Affine& world) const;
    // The children's image for this frame: the one kept from the last frame when they draw
    // exactly what they drew then and the renderer still holds it, else drawn afresh.
    TexturePtr imageOfChildren(Renderer& renderer, const Affine& parentWorld,
                               const DrawState& parentState, const Rect& area);

    int cellsX_ = 0, cellsY_ = 0;
    mutable std::vector<Vec2> offsets_;
    // Set by setSeparableOffsets until the mesh is laid out from them.
    mutable bool separable_ = false;
    std::vector<float> columnRise_, rowSway_;
    // What the children drew into the kept image, and what they draw now.
    DrawRecording drawnBefore_, drawing_;
    TexturePtr kept_;
};

// The waves effect: over `duration` seconds, `waves` waves of `amplitude` points across a grid
// of cellsX by cellsY, displacing horizontally and/or vertically. It ends with the grid flat,
// so it can be repeated for ever.
ActionPtr waves(double duration, int cellsX, int cellsY, int waves, float amplitude,
                bool horizontal, bool vertical);

}  // namespace engine
