// The host bridge, over the engine's host interface.
#include "game/core/ad_call_jni.h"

#include <string>

#include "engine/log.h"

namespace game {
namespace {

constexpr const char* kSavedImageFile = "Image_Save.png";

// Wording for the log only. The switch has no default, so a compiler can warn about a new Link
// value, and the return after it covers values outside the cases.
const char* linkName(engine::Link which) {
    switch (which) {
        case engine::Link::StorePage:
            return "store page";
        case engine::Link::PrivacyPolicy:
            return "privacy policy";
        case engine::Link::MoreGames:
            return "more games";
    }
    return "link";
}

}  // namespace

void AdCall_Jni::MoreGame() {
    engine::host().openMoreGames();
}

void AdCall_Jni::SaveImageToJNI(bool) {
    // The name is fixed, so the picture must already have been written under it.
    engine::host().saveImageToGallery(kSavedImageFile);
}

void AdCall_Jni::PhotoPopupCall() {
    engine::host().showPhotoNotice();
}

void AdCall_Jni::OpenLink(engine::Link which) {
    const std::string url = engine::host().linkFor(which);
    // An empty address means none is configured, and returning here keeps openUrl from being
    // called with it.
    if (url.empty()) {
        engine::log("no address configured for the %s: nothing opened", linkName(which));
        return;
    }
    engine::host().openUrl(url);
}

}  // namespace game
