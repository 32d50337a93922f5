// Clipping nodes: the children are drawn inside the stencil's box.
#include "engine/clipping_node.h"

#include "engine/render/renderer.h"

namespace engine {

// Draws the children through the renderer's clip rectangles, using the box of a separate stencil
// node, and falls back to plain drawing when no box applies.
ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = Node::create<ClippingNode>();
    node->setStencil(stencil);
    return node;
}

void ClippingNode::visit(Renderer& renderer, const Affine& parentWorld,
                         const DrawState& parentState) {
    if (!isVisible()) return;
    if (!stencil_ || inverted_) {
        Node::visit(renderer, parentWorld, parentState);
        return;
    }
    // The stencil's own parent plays no part here: only its local transform is chained below this
    // node's.
    const Affine stencilWorld =
        parentWorld * getNodeToParentTransform() * stencil_->getNodeToParentTransform();
    const Size size = stencil_->getContentSize();
    renderer.pushClipRect(stencilWorld.applyToRect({0, 0, size.width, size.height}));
    Node::visit(renderer, parentWorld, parentState);
    renderer.popClipRect();
}

}  // namespace engine
