// The bridge to the host around the game: the more-games page, the gallery, the photo notice,
// links.
#pragma once

#include "engine/host.h"

namespace game {

// Thin static calls into engine::host(); none reports a result and the game never waits.
class AdCall_Jni {
  public:
    // The maker's other games.
    static void MoreGame();
    // Copies "Image_Save.png" from the writable folder into the gallery; the flag is not used.
    static void SaveImageToJNI(bool saved);
    // The host's own notice about the saved photo.
    static void PhotoPopupCall();
    // Opens the address the host has configured for `which`; with none configured it is
    // logged and nothing opens.
    static void OpenLink(engine::Link which);
};

}  // namespace game
