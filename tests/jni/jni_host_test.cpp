// The Java native interface host against a real Java VM: each call reaches the host class
// with its arguments, and a missing class or method, a null instance or a throwing method is
// logged and cleared so that the next call still works.
#include "app/android/jni_host.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

#include "engine/log.h"

namespace app {
namespace {

// Null until the environment's SetUp has run, so it may be used from within tests but not from
// static initialisers.
JavaVM* g_vm = nullptr;

// One Java VM for the whole test program: a process can start only one.
class JavaVmEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        // The options hold plain pointers to this text, so the string must live until
        // JNI_CreateJavaVM has returned.
        std::string classPath = "-Djava.class.path=" TOVANI_JAVA_CLASSES;
        // -Xrs reduces the VM's own use of operating system signals. nOptions below must match the
        // number of entries here.
        JavaVMOption options[] = {{classPath.data(), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        // An option the VM does not know makes its creation fail instead of being skipped.
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
    }
};

// The initialiser registers the environment before main() runs. GoogleTest takes ownership of the
// object, so it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const kVm =
    ::testing::AddGlobalTestEnvironment(new JavaVmEnvironment);

// Catches engine log lines in log_ and reads back what the Java host class recorded. The
// constructor also empties that record, since the VM and its classes outlive a single test. The
// destructor restores the former sink, because the installed one refers to this object.
class JniHostTest : public ::testing::Test {
  protected:
    JniHostTest() {
        previous_ = engine::setLogSink([this](std::string_view line) { log_.emplace_back(line); });
        takeCalls();
    }
    ~JniHostTest() override { engine::setLogSink(previous_); }

    // A JNIEnv belongs to one thread, so it is asked for each time and not stored.
    JNIEnv* env() {
        JNIEnv* e = nullptr;
        g_vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
        return e;
    }
    // What the recording host heard since the last look.
    std::string takeCalls() {
        JNIEnv* e = env();
        jclass cls = e->FindClass("care/tovani/host/AppActivity");
        if (!cls) return "(no class)";
        jmethodID take = e->GetStaticMethodID(cls, "takeCalls", "()Ljava/lang/String;");
        auto text = static_cast<jstring>(e->CallStaticObjectMethod(cls, take));
        const char* chars = e->GetStringUTFChars(text, nullptr);
        // Copied before the release, after which chars is no longer valid.
        std::string calls = chars;
        e->ReleaseStringUTFChars(text, chars);
        // The tests are not called from Java, so no return to Java would free these local
        // references.
        e->DeleteLocalRef(text);
        e->DeleteLocalRef(cls);
        return calls;
    }
    // Counts matching lines, not matches: a line holding the text twice adds 1.
    int logged(const std::string& part) const {
        int n = 0;
        for (const std::string& line : log_) n += line.find(part) != std::string::npos;
        return n;
    }

    engine::LogSink previous_;
    std::vector<std::string> log_;
};

TEST_F(JniHostTest, EachCallReachesTheHostClassWithItsArguments) {
    JniHost host(g_vm, kDefaultHostClass);
    host.openMoreGames();
    EXPECT_EQ(takeCalls(), "OpenMoreGame;");
    host.saveImageToGallery("Image_Save.png");
    // Saving first fetches the host object and then calls it, hence two entries where the other
    // calls leave one.
    EXPECT_EQ(takeCalls(), "getInstance;saveImageToGallery(Image_Save.png);");
    host.showPhotoNotice();
    EXPECT_EQ(takeCalls(), "PhotoCall;");
    EXPECT_TRUE(log_.empty());
    EXPECT_FALSE(env()->ExceptionCheck());
}

struct FailureCase {
    const char* name;
    const char* hostClass;
    void (*call)(JniHost&);
    const char* logPart;
};

void moreGames(JniHost& h) {
    h.openMoreGames();
}
void save(JniHost& h) {
    h.saveImageToGallery("Image_Save.png");
}
void notice(JniHost& h) {
    h.showPhotoNotice();
}

// Lookup failures are recognised by the name of the Java error, throwing methods by their message.
// A null instance raises no Java exception, so its row expects a message in words.
const FailureCase kFailures[] = {
    {"MissingClass", "care/tovani/host/NoSuchActivity", &moreGames, "NoClassDefFoundError"},
    {"MissingMethod", "care/tovani/host/PartialActivity", &notice, "NoSuchMethodError"},
    {"MissingInstanceMethod", "care/tovani/host/PartialActivity", &save, "NoSuchMethodError"},
    {"NullInstance", "care/tovani/host/NullInstanceActivity", &save, "getInstance gave no host"},
    {"ThrowingStatic", "care/tovani/host/ThrowingActivity", &moreGames, "no store on this device"},
    {"ThrowingInstance", "care/tovani/host/ThrowingActivity", &save, "no permission"},
    {"ThrowingNotice", "care/tovani/host/ThrowingActivity", &notice, "no window for the notice"},
};

class JniHostFailureTest : public JniHostTest, public ::testing::WithParamInterface<FailureCase> {};

// The failure is logged once and cleared: the game goes on, and the next call works.
TEST_P(JniHostFailureTest, IsLoggedOnceAndTheNextCallStillWorks) {
    const FailureCase& c = GetParam();
    JniHost broken(g_vm, c.hostClass);
    c.call(broken);
    // Checked before takeCalls(), which makes JNI calls of its own; most of those are not allowed
    // while an exception is pending.
    EXPECT_FALSE(env()->ExceptionCheck()) << "an exception was left pending";
    EXPECT_EQ(logged(c.logPart), 1) << (log_.empty() ? "(nothing logged)" : log_.front());
    EXPECT_EQ(log_.size(), 1u);
    // Drops whatever the failing host recorded, such as a getInstance call, so that the last check
    // sees the working host alone.
    takeCalls();
    JniHost working(g_vm, kDefaultHostClass);
    working.openMoreGames();
    working.saveImageToGallery("Image_Save.png");
    EXPECT_EQ(takeCalls(), "OpenMoreGame;getInstance;saveImageToGallery(Image_Save.png);");
}

// Uses the name field as the test suffix, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Host, JniHostFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app
