// Captures node trees for render textures by drawing them on a software surface.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render_texture.h"

namespace engine {

// Draws with SDL's software renderer, so a capture needs no window and no GPU and looks the
// same in the desktop window, headless and in tests. Design points map one to one onto the
// image's pixels, y up from its bottom row.
class SdlCaptureRenderer : public CaptureRenderer {
  public:
    void capture(Node* node, int width, int height, std::vector<uint8_t>& pixels) override;
};

}  // namespace engine
