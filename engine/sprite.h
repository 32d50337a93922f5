// Sprites: an image (or a part of one) drawn over the node's content rect.
#pragma once

#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/node.h"
#include "engine/render/renderer.h"
#include "engine/texture.h"

namespace engine {

// A sprite whose image is missing is an empty sprite (content size 0, logged once per file
// by the texture cache), never a null: the game never checks.
class Sprite : public Node {
  public:
    Sprite();
    static Sprite* create(const std::string& file);
    // The sprite cut to `rect` (pixels of the image, origin at its top-left).
    static Sprite* create(const std::string& file, const Rect& rect);
    // An empty sprite that draws nothing and has the given content size.
    static Sprite* createEmpty(Size contentSize = {});
    static Sprite* createWithTexture(TexturePtr texture);

    const char* typeName() const override { return "Sprite"; }

    // Replaces the image; the texture rect becomes the whole new image, so the content size
    // (and the bounding box) follow it.
    void setTexture(const std::string& file);
    void setTexture(TexturePtr texture);
    void setTextureRect(const Rect& rect);
    const TexturePtr& getTexture() const { return texture_; }
    const Rect& getTextureRect() const { return textureRect_; }
    // The file name the current image came from ("" for an empty sprite).
    const std::string& getTextureFile() const { return file_; }

    void setFlippedX(bool flipped) { flipX_ = flipped; }
    bool isFlippedX() const { return flipX_; }
    void setFlippedY(bool flipped) { flipY_ = flipped; }
    bool isFlippedY() const { return flipY_; }

    void setBlendMode(BlendMode mode) { blend_ = mode; }

    void draw(Renderer& renderer, const Affine& world, const DrawState& state) override;

  private:
    TexturePtr texture_;
    Rect textureRect_;
    std::string file_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
};

// Sets the sprite's horizontal mirror at once.
ActionPtr flipX(bool flipped);
// Shows each image file in turn for `delayPerFrame` seconds; the last frame stays.
ActionPtr animate(std::vector<std::string> frames, double delayPerFrame);

}  // namespace engine
