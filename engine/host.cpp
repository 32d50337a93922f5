// The installed host.
#include "engine/host.h"

namespace engine {
namespace {

// Keeps one borrowed host pointer for the whole program; while it is null, a do-nothing host
// answers instead, so setting null is allowed.
class NullHost : public Host {
  public:
    void openUrl(const std::string&) override {}
    void openMoreGames() override {}
    void saveImageToGallery(const std::string&) override {}
    void showPhotoNotice() override {}
};

Host*& installed() {
    static Host* h = nullptr;
    return h;
}

}  // namespace

Host& host() {
    static NullHost nullHost;
    return installed() ? *installed() : nullHost;
}

void setHost(Host* h) {
    installed() = h;
}

}  // namespace engine
