// Software frames on an ARGB8888 surface.
#include "engine/render/sdl/software_frame.h"

#include <cmath>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/node.h"

namespace engine {

// Draws the director's scene or a single node into an ARGB surface in memory, so that the result
// can be read back or saved without a window. Construction builds surface, SDL renderer and engine
// renderer in that order, and a failure is logged and leaves the later ones unmade. Reads go
// straight to the surface's memory, so they see what the last flushed draw left there.
SoftwareFrame::SoftwareFrame(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) {
        log("frame: cannot make a %dx%d frame", width, height);
        return;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        log("frame: cannot make a %dx%d surface: %s", width, height, SDL_GetError());
        return;
    }
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        log("frame: no software renderer: %s", SDL_GetError());
        return;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdl_);
    renderer_->setFramePixels(surface_);
}

SoftwareFrame::~SoftwareFrame() {
    // Teardown runs opposite to creation: the engine renderer needs a live SDL renderer, which in
    // turn draws into the surface.
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SoftwareFrame::drawScene() {
    if (!ok()) return;
    renderer_->beginFrame(width_, height_);
    Director::get().drawScene(*renderer_);
    renderer_->endFrame();
    // SDL batches draw commands; without the flush, the surface could still lack some when pixel()
    // or rgba() reads it.
    SDL_RenderFlush(sdl_);
}

void SoftwareFrame::drawNode(Node* node, Color4B clear) {
    if (!ok()) return;
    renderer_->beginFrame(width_, height_, clear);
    if (node) {
        // Starting from the parent's world transform puts the node where it stands in its scene,
        // though its ancestors are not drawn.
        const Affine parent =
            node->getParent() ? node->getParent()->getNodeToWorldTransform() : Affine::identity();
        node->visit(*renderer_, parent, {});
    }
    renderer_->endFrame();
    SDL_RenderFlush(sdl_);
}

Color4B SoftwareFrame::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // Rows are pitch bytes apart, which may exceed width * 4.
    const auto* row =
        static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
    const Uint32 argb = reinterpret_cast<const Uint32*>(row)[x];
    // For example, 0xFF102030 gives red 0x10, green 0x20, blue 0x30, alpha 0xFF.
    return {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
            static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24)};
}

Color4B SoftwareFrame::pixelAtDesign(Vec2 world) const {
    const Size design = Director::get().getWinSize();
    if (design.width <= 0 || design.height <= 0) return {0, 0, 0, 0};
    const Vec2 p{world.x * width_ / design.width, height_ - world.y * height_ / design.height};
    // Flooring keeps -0.5 outside the frame, where a bare cast would give column 0.
    return pixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

std::vector<uint8_t> SoftwareFrame::rgba() const {
    std::vector<uint8_t> out;
    if (!surface_) return out;
    out.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    SDL_ConvertPixels(width_, height_, SDL_PIXELFORMAT_ARGB8888, surface_->pixels, surface_->pitch,
                      SDL_PIXELFORMAT_RGBA32, out.data(), width_ * 4);
    return out;
}

bool SoftwareFrame::savePng(const std::string& path) const {
    if (!surface_) return false;
    const std::vector<uint8_t> pixels = rgba();
    if (!writePng(path, width_, height_, pixels.data())) {
        log("frame: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
