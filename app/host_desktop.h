// The host bridge on a desktop: web pages, the pictures folder and the on-screen photo notice.
#pragma once

#include <functional>
#include <string>

#include "app/links.h"
#include "engine/host.h"
#include "engine/render/renderer.h"

namespace engine {
class Label;
}

namespace app {

// The user's pictures folder: $XDG_PICTURES_DIR, else XDG_PICTURES_DIR in
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config by default), else ~/Pictures.
std::string picturesFolder(const EnvReader& env = {});

// Copies `source` into `folder` (made if missing) as "Tovani Care <n>.png", n one past the
// highest already there, and never over an existing file. Returns the new file's path, or
// an empty string (logged) when it could not.
std::string copyIntoPictures(const std::string& source, const std::string& folder);

// A short message drawn over the game for a while: a rounded box near the top of the
// screen, keeping its shape at every window ratio (the game's fit), fading out at the end.
class Banner {
  public:
    static constexpr double kSeconds = 2.0;
    static constexpr double kFadeSeconds = 0.3;

    Banner() = default;
    ~Banner();
    Banner(const Banner&) = delete;
    Banner& operator=(const Banner&) = delete;

    void show(const std::string& text, double now);
    bool isShowing(double now) const { return now < until_; }
    const std::string& text() const { return text_; }
    // Draws over whatever is on the frame; nothing once the time is up.
    void draw(engine::Renderer& renderer, double now);
    // Lets go of the label (before the engine is reset).
    void clear();

  private:
    std::string text_;
    double until_ = -1;
    engine::Label* label_ = nullptr;  // owned here, never in a scene
};

// The host of the desktop window. `clock` is the time the banner is shown against.
class DesktopHost : public engine::Host {
  public:
    using UrlOpener = std::function<bool(const std::string& url)>;

    DesktopHost(Links links, Banner& banner, std::function<double()> clock, UrlOpener opener = {});

    void openUrl(const std::string& url) override;
    void openMoreGames() override;
    void saveImageToGallery(const std::string& fileName) override;
    void showPhotoNotice() override;
    std::string linkFor(engine::Link which) override { return links_.get(which); }

    // Where saved pictures go; picturesFolder() unless set.
    void setPicturesFolder(std::string folder) { pictures_ = std::move(folder); }

  private:
    Links links_;
    Banner& banner_;
    std::function<double()> clock_;
    UrlOpener opener_;
    std::string pictures_;
};

// The notice shown after a save.
inline constexpr const char* kPhotoNoticeText = "Photo saved in your Pictures folder";

}  // namespace app
