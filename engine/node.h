// The scene-graph node: tree, transform, visibility, opacity, actions and events.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

class Action;
class Renderer;
using ActionPtr = std::unique_ptr<Action>;

// What a parent hands down while drawing.
struct DrawState {
    float opacity = 1.0f;  // 0..1, product of the cascading ancestors
    Color3B color = Color3B::white();
};

// Nodes are made with `create<T>(...)` and owned by their parent once added. A node that is
// removed (or never added) is freed at the end of the frame, never during it, so raw pointers
// held by game code stay valid for the rest of the callback that removed it.
//
// Geometry: the local space has its origin at the lower-left corner of the content rect. The
// anchor point (fractions of the content size) is the pivot for scale and rotation and the
// point placed at `position`, except for nodes that ignore the anchor for placement (layers,
// scenes), whose position is their lower-left corner. Rotation is in degrees, clockwise.
class Node {
  public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    template <typename T, typename... Args>
    static T* create(Args&&... args) {
        T* node = new T(std::forward<Args>(args)...);
        node->adoptIntoPool();
        return node;
    }

    // --- tree ---
    void addChild(Node* child, int localZOrder = 0);
    void addChild(Node* child, int localZOrder, int tag);
    // Detaches the child; with `cleanup` its subtree's actions, timers and listeners stop.
    void removeChild(Node* child, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    Node* getParent() const { return parent_; }
    const std::vector<Node*>& getChildren() const { return children_; }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Depth-first search of the subtree (this node included), in draw order.
    Node* findByName(const std::string& name);

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    uint64_t getOrderOfArrival() const { return arrival_; }

    // --- identity ---
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& getName() const { return name_; }
    virtual const char* typeName() const { return "Node"; }

    // --- transform ---
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(Size s) { contentSize_ = s; }
    Size getContentSize() const { return contentSize_; }
    void setScale(float s) {
        scaleX_ = s;
        scaleY_ = s;
    }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    // The uniform scale; meaningful when x and y agree (it reads the x scale).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    Affine getNodeToParentTransform() const;
    Affine getNodeToWorldTransform() const;
    Affine getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return getWorldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return getNodeToWorldTransform().apply(local); }
    // The content rect (0, 0, w, h) in the parent's space; children are not included.
    Rect getBoundingBox() const;
    // The same box in world space.
    Rect getWorldBoundingBox() const;

    // --- appearance ---
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // Clamped to 0..255, so game arithmetic past either end stops there.
    void setOpacity(int opacity);
    uint8_t getOpacity() const { return opacity_; }
    void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }
    // Whether this node's opacity and colour multiply its children's when drawn.
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }

    // --- actions (they run only while the node is in the running scene) ---
    Action* runAction(ActionPtr action);
    void stopAction(Action* action);
    // Stops this node's own actions only: children keep theirs, and actions that this node
    // runs on other nodes are its own.
    void stopAllActions();
    // Every action started on this node that has not finished, plain delays included.
    int getNumberOfRunningActions() const { return static_cast<int>(actions_.size()); }

    // --- per-frame update (particles, skeletons, scroll views) ---
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(double dt) { (void)dt; }

    // --- life cycle ---
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    // Stops actions, timers and listeners of the subtree.
    void cleanup();

    // --- drawing ---
    // Draws the subtree: children with z < 0, this node, then the rest. Nodes that draw their
    // children in a special way (clipping, grids, scroll views) override it.
    virtual void visit(Renderer& renderer, const Affine& parentWorld, const DrawState& parentState);
    virtual void draw(Renderer& renderer, const Affine& world, const DrawState& state);

    // Whether a touch at this world point may reach the node through its ancestors (none of
    // them hidden, at scale 0, or clipping the point away).
    bool isHittableThroughAncestors(Vec2 world) const;
    // A clipping ancestor answers false for points outside its view.
    virtual bool allowsTouchAt(Vec2 world) const {
        (void)world;
        return true;
    }

    // Colour of this node for drawing, with the parent state's multipliers applied.
    Color4B drawColor(const DrawState& state) const;
    DrawState childState(const DrawState& state) const;

    // Engine bookkeeping.
    std::vector<Action*>& actionList() { return actions_; }
    bool hasListeners() const { return hasListeners_; }
    void markHasListeners() { hasListeners_ = true; }
    void adoptIntoPool();

  private:
    friend class NodePool;
    void insertChild(Node* child, int z);

    Node* parent_ = nullptr;
    std::vector<Node*> children_;  // sorted by (z, arrival)
    int localZ_ = 0;
    uint64_t arrival_ = 0;
    int tag_ = 0;
    std::string name_;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    std::vector<Action*> actions_;
    bool running_ = false;
    bool hasListeners_ = false;
    bool updateScheduled_ = false;
    bool pooled_ = false;
    size_t poolIndex_ = 0;
};

// Nodes that nobody owns yet, and removed nodes waiting for the end of the frame.
class NodePool {
  public:
    void add(Node* node);
    void release(Node* node);
    // Frees every node still in the pool.
    void drain();
    size_t size() const { return nodes_.size(); }

  private:
    std::vector<Node*> nodes_;
};

NodePool& nodePool();

}  // namespace engine
