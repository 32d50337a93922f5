// Render-texture captures on an SDL software surface.
#include "engine/render/sdl/sdl_capture_renderer.h"

#include <SDL.h>

#include "engine/log.h"
#include "engine/render/sdl/sdl_renderer.h"

namespace engine {

void SdlCaptureRenderer::capture(Node* node, int width, int height, std::vector<uint8_t>& pixels) {
    if (!node || width <= 0 || height <= 0) return;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    // A buffer of the wrong size is replaced by see-through black, so the conversion below has a
    // full image to read.
    if (pixels.size() != bytes) pixels.assign(bytes, 0);

    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        log("capture: cannot make a %dx%d surface: %s", width, height, SDL_GetError());
        return;
    }
    // What is already in the image stays underneath the new drawing.
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4,
                      SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface);
    if (!software) {
        log("capture: no software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return;
    }
    {
        // The renderer lives in its own block because its destructor destroys SDL textures, which
        // has to happen before `software` is destroyed.
        SdlRenderer renderer(software);
        renderer.setDesignSize(Size{static_cast<float>(width), static_cast<float>(height)});
        // No clear colour is passed, or the image converted onto the surface would be wiped.
        renderer.beginFrame(width, height, std::nullopt);
        // The parent's transform puts the node where it stands in the world, not at the image's
        // corner.
        const Affine parentWorld =
            node->getParent() ? node->getParent()->getNodeToWorldTransform() : Affine::identity();
        node->visit(renderer, parentWorld, {});
        // Must come before readPixels: endFrame draws any copy still held back.
        renderer.endFrame();
        int w = 0, h = 0;
        std::vector<uint8_t> drawn;
        // Reading into a separate buffer leaves `pixels` as it was if the read fails.
        if (renderer.readPixels(drawn, w, h) && w == width && h == height) {
            pixels = std::move(drawn);
        } else {
            log("capture: cannot read the captured image: %s", SDL_GetError());
        }
    }
    // The renderer draws onto the surface, so it goes first.
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(surface);
}

}  // namespace engine
