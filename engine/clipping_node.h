// A node whose children show only inside a stencil node's shape.
#pragma once

#include "engine/node.h"

namespace engine {

// The stencil is evaluated in the clipping node's space: the children show only where the
// stencil's pixels have alpha above the threshold (renderers may clip to the stencil's box
// instead). The stencil may at the same time be an ordinary drawn node elsewhere in the tree;
// the clipping node does not own it and does not draw it.
//
// This clipping node clips to the stencil's box: the stencil's content rect placed by its own
// position, anchor, scale and rotation in the clipping node's space. When the clipping node
// sits at the origin of the stencil's parent (as the game places it) that box is the
// stencil's world box. Without a stencil the children are drawn unclipped; an inverted
// stencil cannot be expressed as a box and is drawn unclipped too. Touches are not clipped.
class ClippingNode : public Node {
  public:
    static ClippingNode* create(Node* stencil = nullptr);
    const char* typeName() const override { return "ClippingNode"; }

    void setStencil(Node* stencil) { stencil_ = stencil; }
    Node* getStencil() const { return stencil_; }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool inverted) { inverted_ = inverted; }

    void visit(Renderer& renderer, const Affine& parentWorld,
               const DrawState& parentState) override;

  private:
    Node* stencil_ = nullptr;
    float alphaThreshold_ = 1.0f;
    bool inverted_ = false;
};

}  // namespace engine
