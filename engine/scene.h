// The root of a screen, and the layer every screen class is built on.
#pragma once

#include "engine/node.h"

namespace engine {

// The root node the director runs. Its name is the screen's class name, for the log and the
// driver's event stream.
class Scene : public Node {
  public:
    Scene();
    const char* typeName() const override { return "Scene"; }
};

// A layer covers the design area (content size = the window size). Its position is its
// lower-left corner; it scales and rotates about its centre.
class Layer : public Node {
  public:
    Layer();
    const char* typeName() const override { return "Layer"; }
};

}  // namespace engine
