// The scene-graph node.
#include "engine/node.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/action.h"
#include "engine/director.h"

namespace engine {
namespace {

// Keeps the scene tree, its draw order and the lifetime of its nodes. A parent owns and deletes
// its children; a node waiting in the pool is deleted at the next drain unless it is added to a
// parent or released before. Children stay sorted by z, with equal values in order of arrival, and
// drawing and the search by name depend on that. Entering and leaving spread from parent to
// children, and cleanup ends the actions, updates and listeners of a whole subtree. Arrival
// numbers come from one counter shared by all nodes.
uint64_t nextArrival() {
    static uint64_t next = 1;
    return next++;
}

}  // namespace

Node::Node() : arrival_(nextArrival()) {}

Node::~Node() {
    // Comes first, while the children still exist, because it goes through them too.
    cleanup();
    for (Node* child : children_) {
        // Cut first, so that a child's destructor cannot reach the parent that is being destroyed.
        child->parent_ = nullptr;
        delete child;
    }
    children_.clear();
}

void Node::adoptIntoPool() {
    nodePool().add(this);
}

void Node::insertChild(Node* child, int z) {
    child->localZ_ = z;
    child->arrival_ = nextArrival();
    // Finds the first sibling with a higher z, so the child goes behind its equals: among z values
    // 0, 0, 5 a new 0 lands at index 2.
    auto it = std::upper_bound(children_.begin(), children_.end(), z,
                               [](int value, const Node* n) { return value < n->localZ_; });
    children_.insert(it, child);
}

void Node::addChild(Node* child, int localZOrder) {
    // A child that has a parent is refused silently; it must be removed there first.
    if (!child || child == this || child->parent_) return;
    // The parent owns the child from here on; left in the pool, it would also be deleted by the
    // next drain.
    if (child->pooled_) nodePool().release(child);
    child->parent_ = this;
    insertChild(child, localZOrder);
    // If this node is not running yet, its own onEnter enters the child later.
    if (running_) child->onEnter();
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::removeChild(Node* child, bool cleanupChild) {
    if (!child || child->parent_ != this) return;
    // Leaving and cleanup run while the child is still linked to its parent.
    if (child->running_) child->onExit();
    if (cleanupChild) child->cleanup();
    std::erase(children_, child);
    child->parent_ = nullptr;
    // Nothing is deleted here, so the caller can still add the child elsewhere before the next
    // drain.
    nodePool().add(child);
}

void Node::removeAllChildren(bool cleanupChildren) {
    std::vector<Node*> leaving;
    // Emptied first, so that an onExit that changes this node's children cannot disturb the loop.
    leaving.swap(children_);
    for (Node* child : leaving) {
        if (child->running_) child->onExit();
        if (cleanupChildren) child->cleanup();
        child->parent_ = nullptr;
        nodePool().add(child);
    }
}

void Node::removeFromParent(bool cleanupSelf) {
    if (parent_) parent_->removeChild(this, cleanupSelf);
}

// Looks at direct children only and gives the first match in draw order.
Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_) {
        if (c->tag_ == tag) return c;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_) {
        if (c->name_ == name) return c;
    }
    return nullptr;
}

// Searches the subtree in draw order: children below z 0, the node itself, then the rest. The
// first match wins.
Node* Node::findByName(const std::string& name) {
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) {
        if (Node* n = children_[i]->findByName(name)) return n;
    }
    if (name_ == name) return this;
    for (; i < children_.size(); ++i) {
        if (Node* n = children_[i]->findByName(name)) return n;
    }
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (!parent_) {
        // There are no siblings to sort among, and addChild sets z again from its argument.
        localZ_ = z;
        return;
    }
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    // Inserting again gives a new arrival number, so the node goes behind siblings of equal z even
    // if its z did not change.
    parent_->insertChild(this, z);
}

Affine Node::getNodeToParentTransform() const {
    const float rad = degreesToRadians(rotation_);
    const float cs = std::cos(rad), sn = std::sin(rad);
    Affine m;
    // Clockwise rotation in a y-up space, applied after the scale.
    m.a = cs * scaleX_;
    // At 90 degrees and scale 1, b is -1 and c is 1, so (1, 0) goes to (0, -1).
    m.b = -sn * scaleX_;
    m.c = sn * scaleY_;
    m.d = cs * scaleY_;
    const Vec2 pivot{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    // The position names the anchor point, or with the anchor ignored the lower left corner of the
    // unscaled, unrotated box.
    const Vec2 placed = ignoreAnchor_ ? position_ + pivot : position_;
    // Chosen so that the pivot lands on placed. A 100 by 50 node at (200, 100) with a centred
    // anchor and scale 2 gets tx = 200 - 2 * 50 = 100 and ty = 100 - 2 * 25 = 50.
    m.tx = placed.x - (m.a * pivot.x + m.c * pivot.y);
    m.ty = placed.y - (m.b * pivot.x + m.d * pivot.y);
    return m;
}

Affine Node::getNodeToWorldTransform() const {
    Affine m = getNodeToParentTransform();
    // Parents go on the left because their transforms act after the child's.
    for (const Node* p = parent_; p; p = p->parent_) m = p->getNodeToParentTransform() * m;
    return m;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

void Node::setOpacity(int opacity) {
    // Clamped before the cast, since 256 would wrap to 0.
    opacity_ = static_cast<uint8_t>(std::clamp(opacity, 0, 255));
}

Action* Node::runAction(ActionPtr action) {
    return Director::get().actionManager().add(this, std::move(action));
}

void Node::stopAction(Action* action) {
    // Compares addresses within this node's own list, so an action of another node or one no
    // longer listed is ignored.
    if (action && std::find(actions_.begin(), actions_.end(), action) != actions_.end()) {
        Director::get().actionManager().remove(action);
    }
}

void Node::stopAllActions() {
    Director::get().actionManager().removeAllFromTarget(this);
}

void Node::scheduleUpdate() {
    updateScheduled_ = true;
    Director::get().scheduler().scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    if (!updateScheduled_) return;
    updateScheduled_ = false;
    Director::get().scheduler().unscheduleUpdate(this);
}

void Node::onEnter() {
    running_ = true;
    // Children may be added by a child's onEnter; index so that they are entered once.
    for (size_t i = 0; i < children_.size(); ++i) {
        // A child added during the loop was already entered by addChild, because running_ is set
        // first.
        if (!children_[i]->running_) children_[i]->onEnter();
    }
}

void Node::onExit() {
    running_ = false;
    for (Node* child : children_) {
        if (child->running_) child->onExit();
    }
}

// May run more than once for a node: removal can call it, and the destructor calls it again.
void Node::cleanup() {
    Director& director = Director::get();
    if (!actions_.empty()) director.actionManager().removeAllFromTarget(this);
    director.scheduler().unscheduleAll(this);
    updateScheduled_ = false;
    if (hasListeners_) {
        director.eventDispatcher().removeListenersFor(this);
        hasListeners_ = false;
    }
    for (Node* child : children_) child->cleanup();
}

Color4B Node::drawColor(const DrawState& state) const {
    // Adding 127 rounds to the nearest value: 150 with 100 gives 59, where plain division gives
    // 58.
    const auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
    return {mul(color_.r, state.color.r), mul(color_.g, state.color.g),
            mul(color_.b, state.color.b),
            static_cast<uint8_t>(std::lround(opacity_ * state.opacity))};
}

DrawState Node::childState(const DrawState& state) const {
    DrawState out = state;
    // Without the cascade only this node's own opacity is left out; what came from above still
    // goes down.
    if (cascadeOpacity_) out.opacity = state.opacity * (opacity_ / 255.0f);
    if (cascadeColor_) {
        const auto mul = [](uint8_t a, uint8_t b) {
            return static_cast<uint8_t>((a * b + 127) / 255);
        };
        out.color = {mul(color_.r, state.color.r), mul(color_.g, state.color.g),
                     mul(color_.b, state.color.b)};
    }
    return out;
}

void Node::visit(Renderer& renderer, const Affine& parentWorld, const DrawState& parentState) {
    // A hidden node hides its whole subtree.
    if (!visible_) return;
    const Affine world = parentWorld * getNodeToParentTransform();
    const DrawState inner = childState(parentState);
    size_t i = 0;
    // The children are sorted, so this stops at the first one that belongs in front of the node.
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) {
        children_[i]->visit(renderer, world, inner);
    }
    // Takes the parent's state, because drawColor multiplies in the node's own opacity and colour;
    // with the inner state they could count twice.
    draw(renderer, world, parentState);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world, inner);
}

void Node::draw(Renderer&, const Affine&, const DrawState&) {}

bool Node::isHittableThroughAncestors(Vec2 world) const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_ || n->scaleX_ == 0 || n->scaleY_ == 0) return false;
        // Only ancestors are asked about the point; whether it lies on the node itself is left to
        // the caller.
        if (n != this && !n->allowsTouchAt(world)) return false;
    }
    return true;
}

void NodePool::add(Node* node) {
    if (node->pooled_) return;
    node->pooled_ = true;
    // Remembered so that release need not search the list.
    node->poolIndex_ = nodes_.size();
    nodes_.push_back(node);
}

void NodePool::release(Node* node) {
    if (!node->pooled_) return;
    const size_t i = node->poolIndex_;
    // The last node fills the gap, so the order changes but no others move. If the node is itself
    // the last, it is assigned to itself and then popped.
    nodes_[i] = nodes_.back();
    nodes_[i]->poolIndex_ = i;
    nodes_.pop_back();
    node->pooled_ = false;
}

void NodePool::drain() {
    // Freeing a node may free others (its children), which never sit in the pool themselves.
    std::vector<Node*> freeing;
    // Nodes that enter the pool while these are deleted wait for the next drain.
    freeing.swap(nodes_);
    // Cleared for all before the first delete; otherwise a release during the deletes would use an
    // index into the list that was swapped away.
    for (Node* n : freeing) n->pooled_ = false;
    for (Node* n : freeing) delete n;
}

NodePool& nodePool() {
    static NodePool pool;
    return pool;
}

}  // namespace engine
