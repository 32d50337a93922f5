// The host around the game: web pages, the more-games page, the photo gallery.
#pragma once

#include <string>

namespace engine {

// The web addresses the game may open, by the role they play.
enum class Link { StorePage, PrivacyPolicy, MoreGames };

// Each call is synchronous, reports nothing and never fails the game.
class Host {
  public:
    virtual ~Host() = default;
    virtual void openUrl(const std::string& url) = 0;
    virtual void openMoreGames() = 0;
    // Copies `fileName` from the writable folder into the user's pictures.
    virtual void saveImageToGallery(const std::string& fileName) = 0;
    // Shows the host's own short notice about the saved photo.
    virtual void showPhotoNotice() = 0;
    // The configured address for a role; empty when the host has none.
    virtual std::string linkFor(Link which) {
        (void)which;
        return {};
    }
};

// The installed host; never null (a host that does nothing answers until one is set).
Host& host();
void setHost(Host* host);

}  // namespace engine
