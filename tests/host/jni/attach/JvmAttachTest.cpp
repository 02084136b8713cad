// On a phone the VM belongs to the runtime that loads the library and is
// handed over on the loading thread (JNI_OnLoad calls Jvm::Attach). Here the
// test creates the VM itself, without the host, and hands it over the same
// way.

#include "tests/host/jni/OutputWatch.h"
#include "tests/support/HostTest.h"

#include "host/engine/Component.h"
#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/jni/JavaClass.h"
#include "host/jni/JavaException.h"
#include "host/jni/Jvm.h"
#include "host/jni/NativeMessages.h"
#include "host/jni/References.h"

#include <dlfcn.h>
#include <gmock/gmock.h>

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#ifndef PRANKCALL_JAVA_CLASSPATH
#error "PRANKCALL_JAVA_CLASSPATH must name the Java test jars"
#endif
#ifndef PRANKCALL_DEFAULT_LIBJVM
#error "PRANKCALL_DEFAULT_LIBJVM must name the JDK's libjvm"
#endif

namespace {

using host::jni::JavaClass;
using host::jni::Jvm;
using testing::ElementsAre;
using testing::IsEmpty;

// What the phone's runtime does before it loads the library: its own VM,
// with the calling thread attached.
JavaVM& LoaderVm()
{
    // The static initializer runs once and later calls return the same VM. If it throws, the
    // static stays unset and the next call tries again.
    static JavaVM* const vm = [] {
        // Comes first because the watch forks, and creating the VM starts further threads.
        jni_test::ProcessWatch() = std::make_unique<jni_test::OutputWatch>(
            std::vector<std::string> { "WARNING in native method", "FATAL ERROR in native method", "JNI local refs" });
        // The library handle is never closed, as the VM's code must stay loaded while the process
        // runs.
        void* library = dlopen(PRANKCALL_DEFAULT_LIBJVM, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            throw std::runtime_error(dlerror());
        }
        using Create = jint (*)(JavaVM**, void**, void*);
        // The function is looked up by name at run time, so the test itself needs no link to
        // libjvm.
        const auto create = reinterpret_cast<Create>(dlsym(library, "JNI_CreateJavaVM"));
        if (create == nullptr) {
            throw std::runtime_error("libjvm has no JNI_CreateJavaVM");
        }
        // The options below hold bare pointers into these strings, so the array has to stay alive
        // and unchanged until the create call returns.
        std::string texts[] = { std::string("-Djava.class.path=") + PRANKCALL_JAVA_CLASSPATH, "-Xcheck:jni", "-Xmx64m",
            "-XX:+UseSerialGC", "-XX:-UsePerfData" };
        std::vector<JavaVMOption> options;
        for (std::string& text : texts) {
            options.push_back(JavaVMOption { text.data(), nullptr });
        }
        JavaVMInitArgs args {};
        args.version = JNI_VERSION_1_6;
        args.nOptions = static_cast<jint>(options.size());
        args.options = options.data();
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        // On success the calling thread is attached as the VM's main thread, which is the state
        // the hand-over needs. The env pointer is not needed afterwards.
        if (create(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            throw std::runtime_error("JNI_CreateJavaVM failed");
        }
        return created;
    }();
    return *vm;
}

// Keeps the arguments of one message in arrival order; the handler captures this, so it relies on
// the component staying alive while messages are delivered.
class Receiver : public host::Component {
public:
    std::vector<std::string> received;

protected:
    void Awake() override
    {
        RegisterMessage("OnShowInterAds", [this](const std::string& argument) { received.push_back(argument); });
    }
};

class JvmAttachTest : public testing_support::HostTest {
protected:
    void TearDown() override
    {
        // The pointer is set by LoaderVm, which the test calls first. Taking the matches here ties
        // any JNI warning to the test that caused it.
        EXPECT_THAT(jni_test::ProcessWatch()->TakeMatches(), IsEmpty());
        HostTest::TearDown();
    }
};

// One test: the hand-over happens once per process.
TEST_F(JvmAttachTest, AVmHandedOverOnItsLoadingThreadServesCallsMessagesAndOtherThreads)
{
    JavaVM& vm = LoaderVm();
    ASSERT_FALSE(Jvm::IsAvailable()) << "the host has not been given the VM yet";

    std::string early;
    // The new thread is unknown to the VM, so Attach must refuse. The exception is caught inside
    // the thread, since one that left it would end the process, and its text is checked after the
    // join.
    std::thread([&] {
        try {
            Jvm::Attach(&vm);
        } catch (const std::runtime_error& error) {
            early = error.what();
        }
    }).join();
    EXPECT_THAT(early, testing::HasSubstr("attached to the VM")) << "a thread the VM does not know cannot hand it over";
    // The refused attempt must leave nothing behind, or the proper hand-over below would not start
    // from an empty state.
    ASSERT_FALSE(Jvm::IsAvailable());

    Jvm::Attach(&vm);
    // Handing over the same VM again is accepted and changes nothing.
    Jvm::Attach(&vm);
    ASSERT_TRUE(Jvm::IsAvailable());
    EXPECT_EQ(&Jvm::Vm(), &vm);
    // The empty options do not matter here, because Embed returns the VM already attached instead
    // of creating another.
    EXPECT_EQ(&Jvm::Embed({}), &vm) << "embedding finds the VM in place";
    host::jni::RegisterNativeMessages();
    // The baseline for the last check: all calls between the two counts, including the one that
    // throws, must release their local references.
    const int64_t refsAtStart = host::jni::LiveLocalRefs();

    const JavaClass bridge("com.zelvo.sdk.AndroidBridge");
    bridge.CallStatic("reset");
    // The value is stored as the text "2" and read back as the integer 2.
    bridge.CallStatic("setRemote", "mrec_type", "2");
    EXPECT_EQ(bridge.CallStatic<int32_t>("GetRemoteConfigIntValue", "mrec_type"), 2);

    // The object and method names must match those the Java side sends to; a mismatch would leave
    // the list empty.
    auto& receiver = host::GameObject::Create("ZelvoSdkHelper").AddComponent<Receiver>();
    // The integer 9999 goes into Java and comes back as the text "9999". It is queued during the
    // call, so the list stays empty until the engine steps.
    bridge.CallStatic("ShowInterAds", 9999);
    EXPECT_THAT(receiver.received, IsEmpty());
    host::Engine::Step();
    EXPECT_THAT(receiver.received, ElementsAre("9999"));

    // A native thread binds an app class for the first time: found through
    // the class loader taken on the loading thread.
    std::string answer;
    std::string failure;
    // This thread has not been attached by the test, so the call has to work from a thread new to
    // the VM. Joining before the checks makes both strings safe to read.
    std::thread([&] {
        try {
            // One string, one int and one boolean cross over, and the answer "t|1|true" shows each
            // arrived with its value and in its place.
            answer = JavaClass("prankcall.test.JniProbe").CallStatic<std::string>("describe", "t", 1, true);
        } catch (const std::exception& error) {
            failure = error.what();
        }
    }).join();
    EXPECT_EQ(failure, "");
    EXPECT_EQ(answer, "t|1|true");

    // Makes the next WarmUp call throw with this message, to show that a Java exception comes out
    // as a C++ one with its class and text.
    bridge.CallStatic("setThrow", "WarmUp", "refused");
    try {
        bridge.CallStatic("WarmUp");
        ADD_FAILURE() << "no exception";
    } catch (const host::jni::JavaException& error) {
        EXPECT_EQ(error.ClassName(), "java.lang.IllegalStateException");
        EXPECT_EQ(error.Message(), "refused");
    }
    // Turning the exception into a C++ one must also clear it in the VM, since most JNI calls are
    // not allowed while one is pending.
    EXPECT_FALSE(Jvm::Env().ExceptionCheck());
    EXPECT_EQ(host::jni::LiveLocalRefs(), refsAtStart);
}

} // namespace
