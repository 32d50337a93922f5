// Drawing a node tree into an off-screen image and saving it as a PNG.
#include "engine/render_texture.h"

#include <algorithm>
#include <cmath>

#include "engine/durable_file.h"
#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {
namespace {

// Borrowed and null until setCaptureRenderer is called. Nothing here deletes it, so whoever
// installs a backend must replace it or set null before destroying it.
CaptureRenderer* gCaptureRenderer = nullptr;

uint8_t toByte(float component) {
    // The clamp comes first because a value outside 0..255 would not fit the byte. 0.5 becomes
    // 127.5 and rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(component, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    auto* target = Node::create<RenderTexture>();
    if (width < 0 || height < 0) {
        log("render texture: size %dx%d is negative; the image is empty", width, height);
        width = std::max(width, 0);
        height = std::max(height, 0);
    }
    target->width_ = width;
    target->height_ = height;
    // Each factor is widened before multiplying, so a large image does not overflow int. A 200 by
    // 100 image takes 80000 bytes, all zero and so transparent.
    target->pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    target->image_ = std::make_shared<Texture>("RenderTexture", width, height, target->pixels_);
    return target;
}

void RenderTexture::fill(float r, float g, float b, float a) {
    const uint8_t colour[4] = {toByte(r), toByte(g), toByte(b), toByte(a)};
    for (size_t i = 0; i + 4 <= pixels_.size(); i += 4) std::copy(colour, colour + 4, &pixels_[i]);
}

void RenderTexture::publish() {
    // Until this runs the texture keeps the previous picture, even though pixels_ has already
    // changed.
    if (image_) image_->replacePixels(width_, height_, pixels_);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    fill(r, g, b, a);
    capturing_ = true;
}

void RenderTexture::capture(Node* node) {
    if (!node) return;
    if (!capturing_) {
        log("render texture: capture outside begin and end; nothing drawn");
        return;
    }
    CaptureRenderer* backend = captureRenderer();
    if (!backend) {
        // Captures may come every frame, so the missing backend is logged once for each render
        // texture.
        if (!reportedNoBackend_) {
            reportedNoBackend_ = true;
            log("render texture: no capture renderer installed; the image stays clear");
        }
        return;
    }
    // Nothing is cleared here, so several captures between begin and end pile up in the same
    // pixels.
    backend->capture(node, width_, height_, pixels_);
    // A backend must hand back a whole image; anything else would be read past its end.
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
}

void RenderTexture::end() {
    capturing_ = false;
    publish();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    fill(r, g, b, a);
    // During a capture the cleared pixels wait for end(); outside one, nothing else would publish
    // them.
    if (!capturing_) publish();
}

// Encodes the working pixels rather than the published texture, so a save in the middle of a
// capture writes what has been drawn so far.
bool RenderTexture::saveToFile(const std::string& fileName) {
    if (fileName.empty() || fileName.find('/') != std::string::npos) {
        log("render texture: cannot save as \"%s\": not a plain file name", fileName.c_str());
        return false;
    }
    if (width_ <= 0 || height_ <= 0) {
        log("render texture: cannot save %s: the image is empty (%dx%d)", fileName.c_str(), width_,
            height_);
        return false;
    }
    const std::string folder = fileUtils().writablePath();
    // The two are joined as they stand, so the folder must already end in a separator.
    const std::string path = folder + fileName;
    const std::vector<uint8_t> png = encodePng(width_, height_, pixels_.data());
    if (png.empty()) {
        log("render texture: cannot save %s: the PNG could not be made", path.c_str());
        return false;
    }
    const DurableWrite written = writeFileDurably(
        path, {reinterpret_cast<const char*>(png.data()), png.size()}, IfExists::Replace);
    // The picture is in place even when its folder could not be synced, so that is only said.
    if (!written.complete()) {
        log("render texture: %s %s: %s failed: %s", written.inPlace() ? "saved" : "cannot save",
            path.c_str(), written.failedStep.c_str(), written.error.message().c_str());
    }
    // True means the picture is at its path, even if a later step failed and was logged above.
    return written.inPlace();
}

void RenderTexture::draw(Renderer&, const Affine&, const DrawState&) {}

void setCaptureRenderer(CaptureRenderer* renderer) {
    gCaptureRenderer = renderer;
}

CaptureRenderer* captureRenderer() {
    return gCaptureRenderer;
}

}  // namespace engine
