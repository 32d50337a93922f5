// The grid node that draws its children through a displaced mesh, and the waves effect.
#include "engine/grid_node.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/render/renderer.h"

namespace engine {

GridNode::GridNode() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    // The window size is read once here; coveredRect() asks for the current one on each warped
    // draw.
    setContentSize(Director::get().getWinSize());
}

GridNode::~GridNode() {
    stopAllActions();
}

GridNode* GridNode::create() {
    return Node::create<GridNode>();
}

// Negative counts become 0, and a zero in either direction leaves no vertices, so the node draws
// plainly. A 4 by 3 grid has 5 * 4 = 20 vertices. Asking for the present size again keeps the
// current offsets.
void GridNode::setGridSize(int cellsX, int cellsY) {
    cellsX = std::max(cellsX, 0);
    cellsY = std::max(cellsY, 0);
    if (cellsX == cellsX_ && cellsY == cellsY_ && !offsets_.empty()) return;
    cellsX_ = cellsX;
    cellsY_ = cellsY;
    // Pending rows and columns were sized for the old grid and must not be laid out over the new
    // one.
    separable_ = false;
    offsets_.assign(
        cellsX_ > 0 && cellsY_ > 0 ? static_cast<size_t>(cellsX_ + 1) * (cellsY_ + 1) : 0, Vec2{});
}

void GridNode::clearOffsets() {
    // Otherwise the next read would lay the pending offsets out again over the zeros.
    separable_ = false;
    std::fill(offsets_.begin(), offsets_.end(), Vec2{});
}

void GridNode::setSeparableOffsets(const std::vector<float>& columnRise,
                                   const std::vector<float>& rowSway) {
    // Values that do not match the grid are ignored and the previous offsets stay; layOutOffsets()
    // relies on these lengths for its indices.
    if (offsets_.empty() || columnRise.size() != static_cast<size_t>(cellsX_ + 1) ||
        rowSway.size() != static_cast<size_t>(cellsY_ + 1)) {
        return;
    }
    columnRise_ = columnRise;
    rowSway_ = rowSway;
    separable_ = true;
}

// Writes the pending values into the mesh once, then drops the flag. It is const because reading
// the offsets triggers it, hence the mutable members. With 4 cells across, vertex i = 3 of row j =
// 2 is index 2 * 5 + 3 = 13.
void GridNode::layOutOffsets() const {
    if (!separable_) return;
    separable_ = false;
    const size_t columns = static_cast<size_t>(cellsX_ + 1);
    for (size_t j = 0; j < rowSway_.size(); ++j) {
        for (size_t i = 0; i < columns; ++i)
            offsets_[j * columns + i] = {rowSway_[j], columnRise_[i]};
    }
}

const std::vector<Vec2>& GridNode::vertexOffsets() const {
    layOutOffsets();
    return offsets_;
}

std::vector<Vec2>& GridNode::mutableVertexOffsets() {
    // Must come before handing out the reference, or a later layout would overwrite the caller's
    // edits.
    layOutOffsets();
    return offsets_;
}

void GridNode::visit(Renderer& renderer, const Affine& parentWorld, const DrawState& parentState) {
    layOutOffsets();
    // Also true for an empty mesh, so a node without a grid takes the plain path.
    const bool flat =
        std::all_of(offsets_.begin(), offsets_.end(), [](Vec2 v) { return v.x == 0 && v.y == 0; });
    if (flat || !isVisible()) {
        // A flat or hidden grid does not need the off-screen image, so it is let go.
        kept_.reset();
        Node::visit(renderer, parentWorld, parentState);
        return;
    }
    const Affine world = parentWorld * getNodeToParentTransform();
    const Rect local = coveredRect(world);
    const Rect area = world.applyToRect(local);
    if (area.size.width <= 0 || area.size.height <= 0) return;

    // Takes the parent's transform, not `world`, because Node::visit applies this node's own
    // transform itself.
    const TexturePtr image = imageOfChildren(renderer, parentWorld, parentState, area);
    if (!image) return;
    // The mesh starts at the lower-left of the covered rectangle, which can lie left of or below
    // the node's origin.
    const Affine meshWorld = world * Affine{1, 0, 0, 1, local.origin.x, local.origin.y};
    renderer.drawWarpedImage(image.get(), meshWorld, local.size, cellsX_, cellsY_, offsets_,
                             Color4B{255, 255, 255, 255}, BlendMode::Alpha);
}

Rect GridNode::coveredRect(const Affine& world) const {
    const Size size = getContentSize();
    const Rect own{0, 0, size.width, size.height};
    const Size window = Director::get().getWinSize();
    // Maps the window back into the grid's own points. For an 800 by 600 window and a world scale
    // of 0.8 this is 1000 by 750, so an 800 by 600 content box is widened to that. An empty result
    // falls back to the content box.
    const Rect seen = world.inverse().applyToRect({0, 0, window.width, window.height});
    if (seen.size.width <= 0 || seen.size.height <= 0) return own;
    const float left = std::min(own.minX(), seen.minX()), right = std::max(own.maxX(), seen.maxX());
    const float bottom = std::min(own.minY(), seen.minY()), top = std::max(own.maxY(), seen.maxY());
    return {left, bottom, right - left, top - bottom};
}

TexturePtr GridNode::imageOfChildren(Renderer& renderer, const Affine& parentWorld,
                                     const DrawState& parentState, const Rect& area) {
    // A still backdrop under rippling waves draws the same every frame: its image is kept.
    drawing_.clear();
    // The children are recorded rather than drawn, so that this frame can be compared with the
    // last before any off-screen drawing is done.
    Node::visit(drawing_, parentWorld, parentState);
    if (kept_ && !drawing_.sameAs(drawnBefore_)) kept_.reset();
    if (kept_ && !renderer.stillHolds(kept_.get(), area.origin, area.size)) kept_.reset();
    if (!kept_) {
        renderer.beginOffscreen(area.origin, area.size);
        drawing_.replay(renderer);
        kept_ = renderer.endOffscreen();
    }
    // This frame's recording becomes the one to compare with next time. It has to follow the
    // replay, which still reads `drawing_`.
    std::swap(drawing_, drawnBefore_);
    return kept_;
}

namespace {

// start() sizes the target's mesh, update() hands it new sines and stop() flattens it. On a target
// that is not a GridNode, `grid_` is null and the action only lets its time pass.
class Waves : public IntervalAction {
  public:
    Waves(double duration, int cellsX, int cellsY, int waves, float amplitude, bool horizontal,
          bool vertical)
        : IntervalAction(duration),
          cellsX_(cellsX),
          cellsY_(cellsY),
          waves_(waves),
          amplitude_(amplitude),
          horizontal_(horizontal),
          vertical_(vertical) {}

    void start(Node* target) override {
        IntervalAction::start(target);
        grid_ = dynamic_cast<GridNode*>(target);
        if (grid_) grid_->setGridSize(cellsX_, cellsY_);
    }

    void update(float t) override {
        // Also keeps the divisions by gx and gy below from dividing by zero.
        if (!grid_ || grid_->gridX() <= 0 || grid_->gridY() <= 0) return;
        // Flat at the end of each period, so a repeat starts from a still grid.
        if (t >= 1.0f) {
            grid_->clearOffsets();
            return;
        }
        const Size size = grid_->getContentSize();
        const int gx = grid_->gridX(), gy = grid_->gridY();
        // One full turn per wave over the duration: with 2 waves, t = 0.25 gives a phase of pi.
        const float phase = t * kPi * static_cast<float>(waves_) * 2.0f;
        // A vertex's rise depends on its column alone and its sway on its row alone, so each
        // sine is taken once per column and once per row rather than once per vertex.
        columnRise_.assign(static_cast<size_t>(gx + 1), 0.0f);
        rowSway_.assign(static_cast<size_t>(gy + 1), 0.0f);
        // A direction that is switched off skips its loop but keeps its full-length row of zeros,
        // which setSeparableOffsets() needs to accept the call.
        for (int i = 0; i <= gx && vertical_; ++i) {
            const float x = size.width * static_cast<float>(i) / static_cast<float>(gx);
            // The phase shifts by 0.01 radian per point, so crests lie about 628 points apart
            // whatever the number of cells.
            columnRise_[static_cast<size_t>(i)] =
                std::sin(phase + x * 0.01f) * amplitude_ * kAmplitudeRate;
        }
        for (int j = 0; j <= gy && horizontal_; ++j) {
            const float y = size.height * static_cast<float>(j) / static_cast<float>(gy);
            rowSway_[static_cast<size_t>(j)] =
                std::sin(phase + y * 0.01f) * amplitude_ * kAmplitudeRate;
        }
        grid_->setSeparableOffsets(columnRise_, rowSway_);
    }

    void stop() override {
        // An action stopped before t reaches 1 would otherwise leave the grid bent.
        if (grid_) grid_->clearOffsets();
    }

  private:
    static constexpr float kAmplitudeRate = 1.0f;
    int cellsX_, cellsY_;
    int waves_;
    float amplitude_;
    bool horizontal_, vertical_;
    GridNode* grid_ = nullptr;
    std::vector<float> columnRise_, rowSway_;
};

}  // namespace

ActionPtr waves(double duration, int cellsX, int cellsY, int wavesCount, float amplitude,
                bool horizontal, bool vertical) {
    return std::make_unique<Waves>(duration, cellsX, cellsY, wavesCount, amplitude, horizontal,
                                   vertical);
}

}  // namespace engine
