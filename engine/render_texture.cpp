// Drawing a node tree into an off-screen image and saving it as a PNG.
#include "engine/render_texture.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/file_utils.h"
#include "engine/log.h"
#ifdef _WIN32
#include "engine/platform/windows_files.h"
#endif

namespace engine {
namespace {

CaptureRenderer* gCaptureRenderer = nullptr;

uint8_t toByte(float component) {
    return static_cast<uint8_t>(std::lround(std::clamp(component, 0.0f, 1.0f) * 255.0f));
}

// Makes the bytes of `path` durable before it is renamed into place.
bool syncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return false;
    }
    return ::close(fd) == 0;
}

// Puts the finished temporary file in place of the old one. Windows' rename() refuses an
// existing target; there the move is written through, which also stands for the folder sync.
bool moveIntoPlace(const std::string& temp, const std::string& target) {
#ifdef _WIN32
    return platform::replaceFileDurably(temp, target);
#else
    return ::rename(temp.c_str(), target.c_str()) == 0;
#endif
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
    target->pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    target->image_ = std::make_shared<Texture>("RenderTexture", width, height, target->pixels_);
    return target;
}

void RenderTexture::fill(float r, float g, float b, float a) {
    const uint8_t colour[4] = {toByte(r), toByte(g), toByte(b), toByte(a)};
    for (size_t i = 0; i + 4 <= pixels_.size(); i += 4) std::copy(colour, colour + 4, &pixels_[i]);
}

void RenderTexture::publish() {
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
        if (!reportedNoBackend_) {
            reportedNoBackend_ = true;
            log("render texture: no capture renderer installed; the image stays clear");
        }
        return;
    }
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
    if (!capturing_) publish();
}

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
    const std::string path = folder + fileName;
    const std::string temp = path + ".tmp";

    errno = 0;
    const char* failedStep = nullptr;
    if (!writePng(temp, width_, height_, pixels_.data())) {
        failedStep = "writing the PNG";
    } else if (!syncFile(temp)) {
        failedStep = "syncing the PNG";
    } else if (!moveIntoPlace(temp, path)) {
        failedStep = "renaming it into place";
    }
    if (failedStep) {
        const int err = errno;
        ::unlink(temp.c_str());
        log("render texture: cannot save %s: %s failed: %s", path.c_str(), failedStep,
            err ? std::strerror(err) : "unknown error");
        return false;
    }
#ifndef _WIN32
    // Without this the rename itself may be lost in a power cut, leaving the older picture.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The picture is in place either way, so a folder that cannot be synced is only reported.
    if (dirFd < 0 || (::fsync(dirFd) != 0 && errno != EINVAL)) {
        log("render texture: saved %s but could not sync %s: %s", path.c_str(), folder.c_str(),
            std::strerror(errno));
    }
    if (dirFd >= 0) ::close(dirFd);
#endif
    return true;
}

void RenderTexture::draw(Renderer&, const Affine&, const DrawState&) {}

void setCaptureRenderer(CaptureRenderer* renderer) {
    gCaptureRenderer = renderer;
}

CaptureRenderer* captureRenderer() {
    return gCaptureRenderer;
}

}  // namespace engine
