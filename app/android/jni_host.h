// The host on Android: the game's three host calls reach the host activity's Java class
// through the Java native interface.
#pragma once

#include <jni.h>

#include <string>

#include "engine/host.h"

namespace app {

// Calls, on the host activity class `className` (slashes between package parts, as the Java
// native interface names classes, e.g. "care/tovani/host/AppActivity"):
//   static void OpenMoreGame()                          for the more-games page,
//   static Object getInstance(), then the instance's
//          void saveImageToGallery(String fileName)     for the gallery,
//   static void PhotoCall()                             for the photo notice.
// Every lookup and call is checked: a missing class or method, a null instance or a method
// that throws is logged (with the Java exception's text) and cleared, so the game goes on and
// the next call works. Web links go to `links` (the app's own browser opener), if given.
inline constexpr const char* kDefaultHostClass = "care/tovani/host/AppActivity";

class JniHost : public engine::Host {
  public:
    JniHost(JavaVM* vm, std::string className, engine::Host* links = nullptr);

    void openUrl(const std::string& url) override;
    void openMoreGames() override;
    void saveImageToGallery(const std::string& fileName) override;
    void showPhotoNotice() override;
    std::string linkFor(engine::Link which) override;

  private:
    // The main thread's environment (attached if it is not yet).
    JNIEnv* env() const;
    // Logs and clears a pending Java exception; true when there was one.
    bool failed(JNIEnv* env, const char* what) const;
    void callStaticVoid(const char* method);

    JavaVM* vm_;
    std::string className_;
    engine::Host* links_;
};

}  // namespace app
