// Drawing a node tree into an off-screen image and saving it as a PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/texture.h"

namespace engine {

// Needs a drawing backend to capture anything: the front end installs one with
// setCaptureRenderer. Without one, begin/visit/end draw nothing and the image stays clear.
class RenderTexture : public Node {
  public:
    static RenderTexture* create(int width, int height);
    const char* typeName() const override { return "RenderTexture"; }

    // Starts a capture cleared to the colour (0..1 components).
    void beginWithClear(float r, float g, float b, float a);
    // Draws `node` (and its subtree) into the capture, as placed in the world.
    void capture(Node* node);
    void end();
    void clear(float r, float g, float b, float a);

    // Writes the image as "<writable folder>/<fileName>" with a durable write (temporary
    // file, sync, rename over an older file, folder sync), so a crash or a power cut leaves
    // the old picture or the new one. Returns false, logged, when it could not.
    bool saveToFile(const std::string& fileName);

    const TexturePtr& getImage() const { return image_; }
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }

    // A render target is drawn as nothing (the capture is only saved).
    void draw(Renderer& renderer, const Affine& world, const DrawState& state) override;

  private:
    void fill(float r, float g, float b, float a);
    // Hands the working pixels to the texture, so renderers see a finished image only.
    void publish();

    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;  // what the capture draws into; the saved image
    TexturePtr image_;
    bool capturing_ = false;
    bool reportedNoBackend_ = false;
};

// The backend that captures render textures: it must draw a node tree into an RGBA image of the
// given size (design points, one pixel each, origin at the lower-left of the world). Installed
// by the front end; tests may install their own.
class CaptureRenderer {
  public:
    virtual ~CaptureRenderer() = default;
    // Draws `node` into `pixels` (width * height * 4, top row first), blending over what is there.
    virtual void capture(Node* node, int width, int height, std::vector<uint8_t>& pixels) = 0;
};
void setCaptureRenderer(CaptureRenderer* renderer);
CaptureRenderer* captureRenderer();

}  // namespace engine
