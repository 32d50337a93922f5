// The Java native interface host: every lookup and call checked, every local reference freed.
#include "app/android/jni_host.h"

#include "engine/log.h"

namespace app {

namespace {

// A local reference released when it goes out of scope.
class LocalRef {
  public:
    LocalRef(JNIEnv* env, jobject ref) : env_(env), ref_(ref) {}
    ~LocalRef() {
        // DeleteLocalRef is among the few calls the Java native interface allows while an
        // exception is pending, so a scope may end before the exception is cleared.
        if (ref_) env_->DeleteLocalRef(ref_);
    }
    // Two copies would delete one local reference twice.
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    jobject get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

  private:
    JNIEnv* env_;
    jobject ref_;
};

}  // namespace

JniHost::JniHost(JavaVM* vm, std::string className, engine::Host* links)
    : vm_(vm), className_(std::move(className)), links_(links) {}

// Asks for the calling thread's environment first and attaches the thread only when that fails.
// Null means there is no Java to call, and callers must give up.
JNIEnv* JniHost::env() const {
    JNIEnv* env = nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) return env;
    engine::log("host: no Java environment on this thread");
    return nullptr;
}

bool JniHost::failed(JNIEnv* env, const char* what) const {
    if (!env->ExceptionCheck()) return false;
    LocalRef thrown(env, env->ExceptionOccurred());
    // The exception object is already held by thrown. It has to be cleared before the lookups
    // below, which may not run while an exception is pending.
    env->ExceptionClear();
    std::string text = "(no description)";
    LocalRef throwable(env, env->FindClass("java/lang/Throwable"));
    if (throwable) {
        const jmethodID toString = env->GetMethodID(static_cast<jclass>(throwable.get()),
                                                    "toString", "()Ljava/lang/String;");
        // When a step here fails the default text stays, so the failure is logged even if the
        // exception cannot be described.
        if (toString && thrown) {
            LocalRef message(env, env->CallObjectMethod(thrown.get(), toString));
            if (!env->ExceptionCheck() && message) {
                const char* chars =
                    env->GetStringUTFChars(static_cast<jstring>(message.get()), nullptr);
                if (chars) {
                    text = chars;
                    env->ReleaseStringUTFChars(static_cast<jstring>(message.get()), chars);
                }
            }
        }
    }
    // FindClass, GetMethodID or toString may itself have thrown; without this second clear the
    // caller's next call would run with that exception pending.
    env->ExceptionClear();
    engine::log("host: %s failed in %s: %s", what, className_.c_str(), text.c_str());
    return true;
}

void JniHost::callStaticVoid(const char* method) {
    JNIEnv* e = env();
    if (!e) return;
    LocalRef type(e, e->FindClass(className_.c_str()));
    // failed stands first in the test: the other way round, a null class would end the call with
    // its exception still pending.
    if (failed(e, method) || !type) return;
    const auto cls = static_cast<jclass>(type.get());
    const jmethodID id = e->GetStaticMethodID(cls, method, "()V");
    if (failed(e, method) || !id) return;
    e->CallStaticVoidMethod(cls, id);
    failed(e, method);
}

void JniHost::openMoreGames() {
    callStaticVoid("OpenMoreGame");
}

void JniHost::showPhotoNotice() {
    callStaticVoid("PhotoCall");
}

void JniHost::saveImageToGallery(const std::string& fileName) {
    JNIEnv* e = env();
    if (!e) return;
    LocalRef type(e, e->FindClass(className_.c_str()));
    if (failed(e, "getInstance") || !type) return;
    const auto cls = static_cast<jclass>(type.get());
    const jmethodID getInstance = e->GetStaticMethodID(cls, "getInstance", "()Ljava/lang/Object;");
    if (failed(e, "getInstance") || !getInstance) return;
    LocalRef instance(e, e->CallStaticObjectMethod(cls, getInstance));
    if (failed(e, "getInstance")) return;
    // A null return raises no exception, so failed cannot see it and it needs its own test and log
    // line.
    if (!instance) {
        engine::log("host: getInstance gave no host activity; the picture is not saved");
        return;
    }
    // The method is looked up on the named class, so what getInstance returns must be of that
    // class, although its signature says only Object.
    const jmethodID save = e->GetMethodID(cls, "saveImageToGallery", "(Ljava/lang/String;)V");
    if (failed(e, "saveImageToGallery") || !save) return;
    LocalRef name(e, e->NewStringUTF(fileName.c_str()));
    if (failed(e, "saveImageToGallery") || !name) return;
    e->CallVoidMethod(instance.get(), save, name.get());
    failed(e, "saveImageToGallery");
}

void JniHost::openUrl(const std::string& url) {
    if (links_) {
        links_->openUrl(url);
        return;
    }
    engine::log("host: no browser to open %s", url.c_str());
}

std::string JniHost::linkFor(engine::Link which) {
    return links_ ? links_->linkFor(which) : std::string();
}

}  // namespace app
