// Sprites and the actions that change their image.
#include "engine/sprite.h"

#include "engine/log.h"
#include "engine/render/renderer.h"

namespace engine {

// Gives a node an image and draws it as one textured quad stretched over its content size. The
// setters keep texture, source rectangle and content size in step, so a later content size change
// scales the picture. The actions at the end reach the sprite through a cast of their target and
// do nothing on other nodes.
Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = Node::create<Sprite>();
    s->setTexture(file);
    return s;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Sprite* s = create(file);
    // After a failed load the sprite keeps its empty size instead of taking the rectangle's.
    if (s->texture_) s->setTextureRect(rect);
    return s;
}

Sprite* Sprite::createEmpty(Size contentSize) {
    Sprite* s = Node::create<Sprite>();
    s->setContentSize(contentSize);
    return s;
}

Sprite* Sprite::createWithTexture(TexturePtr texture) {
    Sprite* s = Node::create<Sprite>();
    s->setTexture(std::move(texture));
    return s;
}

void Sprite::setTexture(const std::string& file) {
    file_ = file;
    TexturePtr t = textureCache().addImage(file);
    // A failed load still leaves the requested name in file_, but with no texture and zero size
    // nothing is drawn.
    if (!t) {
        texture_.reset();
        textureRect_ = {};
        setContentSize({});
        return;
    }
    setTexture(std::move(t));
    // The overload above replaced file_ with the texture's key, so the requested name is put back.
    file_ = file;
}

void Sprite::setTexture(TexturePtr texture) {
    texture_ = std::move(texture);
    file_ = texture_ ? texture_->key() : std::string();
    if (texture_) {
        setTextureRect(
            {0, 0, static_cast<float>(texture_->width()), static_cast<float>(texture_->height())});
    } else {
        setTextureRect({});
    }
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const Affine& world, const DrawState& state) {
    if (!texture_) return;
    const Size size = getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    drawTexturedQuad(renderer, texture_.get(), world, size, textureRect_, drawColor(state), flipX_,
                     flipY_, blend_);
}

namespace {

class FlipX : public InstantAction {
  public:
    explicit FlipX(bool flipped) : flipped_(flipped) {}
    void execute() override {
        if (auto* s = dynamic_cast<Sprite*>(target_)) s->setFlippedX(flipped_);
    }

  private:
    bool flipped_;
};

class Animate : public IntervalAction {
  public:
    // The base is initialised before frames_, so size() is read before the vector is moved from.
    Animate(std::vector<std::string> frames, double delayPerFrame)
        : IntervalAction(delayPerFrame * static_cast<double>(frames.size())),
          frames_(std::move(frames)) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        // No frame has index -1, so a restarted action sets its first image again.
        shown_ = -1;
    }
    // With 10 frames, t = 0.7f gives about 6.9999999; the small addition lifts it past 7, where
    // truncation alone would show frame 6.
    void update(float t) override {
        auto* sprite = dynamic_cast<Sprite*>(target_);
        if (!sprite || frames_.empty()) return;
        const int n = static_cast<int>(frames_.size());
        // Frame k shows from k * delay: progress is compared in time, not normalised floats.
        int k = static_cast<int>(static_cast<double>(t) * n + 1e-6);
        if (t >= 1.0f) k = n - 1;
        k = std::clamp(k, 0, n - 1);
        if (k != shown_) {
            shown_ = k;
            // This also resets the rectangle and content size to the whole new image.
            sprite->setTexture(frames_[static_cast<size_t>(k)]);
        }
    }

  private:
    std::vector<std::string> frames_;
    int shown_ = -1;
};

}  // namespace

ActionPtr flipX(bool flipped) {
    return std::make_unique<FlipX>(flipped);
}
ActionPtr animate(std::vector<std::string> frames, double delayPerFrame) {
    return std::make_unique<Animate>(std::move(frames), delayPerFrame);
}

}  // namespace engine
