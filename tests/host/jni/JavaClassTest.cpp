/*
 * Built when PRANKCALL_JVM_TESTS is set, these tests run the JNI layer against a real Java VM.
 * Most calls go through a class wrapper that forms the Java signature from the C++ types, converts
 * text both ways, turns Java exceptions into C++ ones and frees its local references. A Java probe
 * class supplies methods with known results and a run counter that starts at 0 in each test. The
 * last two tests misuse JNI on purpose, to prove that the warnings the suite watches for do
 * appear.
 */
#if PRANKCALL_JVM_TESTS

#include "tests/host/jni/TestJvm.h"

#include "host/jni/JavaClass.h"
#include "host/jni/JavaException.h"
#include "host/jni/Jvm.h"
#include "host/jni/References.h"

#include <gmock/gmock.h>

#include <climits>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using host::jni::JavaClass;
using host::jni::JavaException;
using host::jni::Jvm;
using host::jni::LiveLocalRefs;
using testing::HasSubstr;

class JavaClassTest : public jni_test::JvmTest { };

// Runs `body` and returns the JavaException it throws.
template<class F> JavaException CatchJava(F&& body)
{
    // An exception of another type is not caught here and fails the test by itself.
    try {
        body();
    } catch (const JavaException& error) {
        return error;
    }
    ADD_FAILURE() << "no JavaException thrown";
    // Lets the caller's comparisons go on after the failure has been noted.
    return JavaException("", "");
}

TEST_F(JavaClassTest, CallsEveryArgumentAndResultType)
{
    const JavaClass probe = Probe();
    // Without a result type the call means void, so this line and the next reach the same method
    // and the counter reads 2.
    probe.CallStatic("run");
    probe.CallStatic<void>("run");
    EXPECT_EQ(probe.CallStatic<int32_t>("runs"), 2);

    EXPECT_FALSE(probe.CallStatic<bool>("negate", true));
    EXPECT_TRUE(probe.CallStatic<bool>("negate", false));
    EXPECT_EQ(probe.CallStatic<int32_t>("add", 2, -5), -3);
    EXPECT_EQ(probe.CallStatic<int32_t>("add", INT32_MAX, 1), INT32_MIN); // Java's int arithmetic
    EXPECT_EQ(probe.CallStatic<std::string>("echo", std::string("owned")), "owned");
    EXPECT_EQ(probe.CallStatic<std::string>("echo", "literal"), "literal");
    // The view ends in the middle of a longer literal with no terminator after it, so the text
    // must cross by length; reading on to the terminator would give "viewed text".
    EXPECT_EQ(probe.CallStatic<std::string>("echo", std::string_view("viewed text").substr(0, 6)), "viewed");
    EXPECT_EQ(probe.CallStatic<std::string>("describe", "a", 7, true), "a|7|true");
    // An empty text still takes its place before the first bar, and the sign of the int survives.
    EXPECT_EQ(probe.CallStatic<std::string>("describe", "", -1, false), "|-1|false");
}

TEST_F(JavaClassTest, NullStringsCrossBothWays)
{
    const JavaClass probe = Probe();
    EXPECT_EQ(probe.CallStatic<std::string>("nothing"), ""); // a Java null reads as ""
    // Java can tell a null from an empty text, and just a null pointer makes one. On the way back
    // the difference is lost, as the line above shows.
    EXPECT_TRUE(probe.CallStatic<bool>("isNull", static_cast<const char*>(nullptr)));
    EXPECT_FALSE(probe.CallStatic<bool>("isNull", ""));
    EXPECT_FALSE(probe.CallStatic<bool>("isNull", std::string()));
}

TEST_F(JavaClassTest, TextCrossesWithEveryCharacterIntact)
{
    struct Case {
        std::string text;
        std::string codePoints; // as Java counts them
    };
    // The emoji is four bytes here and a surrogate pair in Java, yet counts as one code point. The
    // text with a zero byte is built with its length, since a plain literal would end at the zero.
    const Case cases[] = {
        { "", "" },
        { "Hi", "U+0048 U+0069" },
        { "caf\xC3\xA9", "U+0063 U+0061 U+0066 U+00E9" },
        { "\xF0\x9F\x98\x80!", "U+1F600 U+0021" },
        { std::string("a\0b", 3), "U+0061 U+0000 U+0062" },
        { "\xFF", "U+FFFD" },
    };
    const JavaClass probe = Probe();
    for (const Case& c : cases) {
        EXPECT_EQ(probe.CallStatic<std::string>("codePoints", c.text), c.codePoints) << c.text;
        // The broken byte arrives as U+FFFD, so its echo is the three bytes EF BF BD and not the
        // text that was sent.
        if (c.text != "\xFF") {
            EXPECT_EQ(probe.CallStatic<std::string>("echo", c.text), c.text);
        }
    }
    // D83D is the first half of a pair and 0041 does not complete it, so it becomes U+FFFD while
    // the A is kept. The literal is split so that the A is not read as a further hex digit of
    // \xBD.
    EXPECT_EQ(probe.CallStatic<std::string>("fromUnits", "D83D 0041"),
        "\xEF\xBF\xBD"
        "A");
}

TEST_F(JavaClassTest, AJavaExceptionBecomesJavaExceptionAndIsCleared)
{
    const JavaClass probe = Probe();
    const JavaException error = CatchJava([&] { probe.CallStatic("fail", "it broke"); });
    EXPECT_EQ(error.ClassName(), "java.lang.IllegalStateException");
    EXPECT_EQ(error.Message(), "it broke");
    EXPECT_STREQ(error.what(), "java.lang.IllegalStateException: it broke");
    // A pending exception would make most further JNI calls illegal, so it must be cleared by the
    // time the C++ one arrives; the next line shows that calls work again.
    EXPECT_FALSE(Jvm::Env().ExceptionCheck());
    EXPECT_EQ(probe.CallStatic<int32_t>("add", 1, 1), 2);

    const JavaException bare = CatchJava([&] { probe.CallStatic<int32_t>("failWithoutMessage"); });
    EXPECT_EQ(bare.ClassName(), "java.lang.UnsupportedOperationException");
    // A Java exception without a message gives an empty text.
    EXPECT_EQ(bare.Message(), "");
    EXPECT_FALSE(Jvm::Env().ExceptionCheck());
}

TEST_F(JavaClassTest, AnExceptionLeftPendingBeforeACallIsReportedInstead)
{
    JNIEnv& env = Jvm::Env();
    host::jni::LocalRef<jclass> type(env, env.FindClass("java/lang/ArithmeticException"));
    ASSERT_FALSE(env.ExceptionCheck());
    // Leaves the exception pending on this thread without telling C++.
    env.ThrowNew(type.Get(), "left over");
    // The probe is made inside the body too, so the exception may surface while binding the class
    // or in the call.
    const JavaException error = CatchJava([] { Probe().CallStatic("run"); });
    EXPECT_EQ(error.ClassName(), "java.lang.ArithmeticException");
    EXPECT_EQ(error.Message(), "left over");
    EXPECT_FALSE(env.ExceptionCheck());
    // Zero runs: the call was not made once the earlier exception was found.
    EXPECT_EQ(Probe().CallStatic<int32_t>("runs"), 0);
}

TEST_F(JavaClassTest, AMissingClassFailsAsNoClassDefFoundError)
{
    for (const char* name : { "prankcall.test.Missing", "prankcall/test/Missing" }) {
        const JavaException error = CatchJava([&] { JavaClass missing(name); });
        EXPECT_EQ(error.ClassName(), "java.lang.NoClassDefFoundError");
        // The message uses the dotted form whichever form was asked for.
        EXPECT_EQ(error.Message(), "prankcall.test.Missing");
        EXPECT_FALSE(Jvm::Env().ExceptionCheck());
    }
}

TEST_F(JavaClassTest, AMissingMethodFailsAsNoSuchMethodError)
{
    const JavaClass probe = Probe();
    const JavaException missing = CatchJava([&] { probe.CallStatic("noSuchMethod"); });
    EXPECT_EQ(missing.ClassName(), "java.lang.NoSuchMethodError");
    // The signature is part of the message: no arguments and no result give ()V.
    EXPECT_EQ(missing.Message(), "prankcall.test.JniProbe.noSuchMethod()V");
    EXPECT_FALSE(Jvm::Env().ExceptionCheck());

    // The name exists, the signature formed from the C++ types does not.
    const JavaException wrongType = CatchJava([&] { probe.CallStatic<int32_t>("negate", true); });
    EXPECT_EQ(wrongType.ClassName(), "java.lang.NoSuchMethodError");
    // The method takes and returns a boolean, (Z)Z. Asking for an int looks for (Z)I, and JNI
    // matches the whole signature, so a wrong result type counts as a missing method.
    EXPECT_EQ(wrongType.Message(), "prankcall.test.JniProbe.negate(Z)I");
    EXPECT_TRUE(probe.CallStatic<bool>("negate", false));
}

TEST_F(JavaClassTest, ClassesAreBoundOncePerNameInEitherForm)
{
    const JavaClass dotted("prankcall.test.JniProbe");
    const JavaClass slashed("prankcall/test/JniProbe");
    EXPECT_EQ(dotted.Name(), "prankcall.test.JniProbe");
    EXPECT_EQ(slashed.Name(), "prankcall.test.JniProbe");
    // Equal handles mean that both objects share one bound reference; two separate references to
    // the same class need not compare equal.
    EXPECT_EQ(dotted.Handle(), slashed.Handle());
}

TEST_F(JavaClassTest, TenThousandCallsKeepTheLocalReferencesFlat)
{
    const JavaClass probe = Probe();
    // Taken after the probe is made, so references from binding it do not count against the loop.
    const int64_t before = LiveLocalRefs();
    for (int i = 0; i < 10000; ++i) {
        ASSERT_EQ(probe.CallStatic<std::string>("describe", "n", i, i % 2 == 0),
            "n|" + std::to_string(i) + "|" + (i % 2 == 0 ? "true" : "false"));
        // Checked on each pass and fatal, so the first leaked text stops the test with its pass
        // number.
        ASSERT_EQ(LiveLocalRefs(), before);
    }
}

// A native thread attached to the VM has no native frame that would free its
// local references; -Xcheck:jni reports them piling up past its capacity.
TEST_F(JavaClassTest, TenThousandCallsOnANativeThreadKeepTheLocalReferencesFlat)
{
    const JavaClass bridge = Bridge();
    bool flat = true;
    std::string failure;
    std::thread worker([&] {
        // An exception that left the thread's function would end the process, so its text is
        // carried out and compared after the join.
        try {
            const int64_t before = LiveLocalRefs();
            for (int i = 0; i < 10000 && flat; ++i) {
                // Seven keys are reused in turn, so the stored values do not grow with the passes.
                // Pass 9 writes "9" to key2, then reads it back as text and as an int.
                const std::string key = "key" + std::to_string(i % 7);
                bridge.CallStatic("setRemote", key, std::to_string(i));
                flat = bridge.CallStatic<std::string>("GetRemoteConfigStringValue", key) == std::to_string(i)
                    && bridge.CallStatic<int32_t>("GetRemoteConfigIntValue", key) == i && LiveLocalRefs() == before;
                // The double records the reads; without clearing, its record would grow over the
                // whole loop.
                bridge.CallStatic("clearCalls");
            }
        } catch (const std::exception& error) {
            failure = error.what();
        }
    });
    worker.join();
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(flat);
}

TEST_F(JavaClassTest, CallsFromSeveralNativeThreadsAtOnce)
{
    constexpr int Threads = 4;
    constexpr int Calls = 500;
    std::vector<std::thread> workers;
    workers.reserve(Threads);
    // Each worker writes its own element, so the counts need no lock.
    std::vector<int> correct(Threads, 0);
    for (int t = 0; t < Threads; ++t) {
        workers.emplace_back([t, &correct] {
            // Each thread binds its own copy: the first lookups race on the caches.
            const JavaClass probe("prankcall.test.JniProbe");
            for (int i = 0; i < Calls; ++i) {
                if (probe.CallStatic<int32_t>("add", t, i) == t + i) {
                    ++correct[t];
                }
                probe.CallStatic("run");
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_THAT(correct, testing::Each(Calls));
    // 4 threads with 500 runs each: the counter must show 2000, so no increment may be lost.
    EXPECT_EQ(Probe().CallStatic<int32_t>("runs"), Threads * Calls);
}

TEST_F(JavaClassTest, ThreadScopesNestAndOnlyTheAttachingOneDetaches)
{
    std::vector<std::string> steps;
    std::thread worker([&] {
        JavaVM& vm = Jvm::Vm();
        void* env = nullptr;
        // GetEnv reports whether the current thread is attached without attaching it, so asking
        // does not disturb the result.
        const auto attached = [&] { return vm.GetEnv(&env, JNI_VERSION_1_6) == JNI_OK; };
        steps.push_back(attached() ? "attached at start" : "detached at start");
        {
            host::jni::ThreadScope outer;
            steps.push_back(outer.Attached() ? "outer attached" : "outer found it attached");
            {
                host::jni::ThreadScope inner;
                steps.push_back(inner.Attached() ? "inner attached" : "inner found it attached");
                // A thread has one JNIEnv while attached, so both scopes must hand out the same
                // one.
                EXPECT_EQ(&inner.Env(), &outer.Env());
            }
            // The inner scope found the thread attached and must leave it so; otherwise the outer
            // scope's environment would be dead for the call below.
            steps.push_back(attached() ? "attached after inner" : "detached after inner");
            EXPECT_EQ(Probe().CallStatic<int32_t>("add", 2, 3), 5);
        }
        steps.push_back(attached() ? "attached after outer" : "detached after outer");
    });
    worker.join();
    EXPECT_THAT(steps,
        testing::ElementsAre("detached at start", "outer attached", "inner found it attached", "attached after inner",
            "detached after outer"));
}

TEST_F(JavaClassTest, OneVmPerProcess)
{
    JavaVM& vm = Jvm::Vm();
    host::jni::JvmOptions other;
    // No library can be loaded from this path, so Embed can succeed only by returning the VM that
    // already runs.
    other.libjvmPath = "/nonexistent/libjvm.so";
    EXPECT_EQ(&Jvm::Embed(other), &vm);
    EXPECT_NO_THROW(Jvm::Attach(&vm));
    // An object at another address than the running VM: attaching it must be refused, and the VM
    // in use must stay the same.
    JavaVM unrelated {};
    EXPECT_THROW(Jvm::Attach(&unrelated), std::logic_error);
    EXPECT_EQ(&Jvm::Vm(), &vm);
}

// The watch itself: misuse of JNI must show up, or the checks of every other
// test would prove nothing.
TEST_F(JavaClassTest, TheWatchSeesJniWarningsAboutUncheckedExceptions)
{
    JNIEnv& env = Jvm::Env();
    const JavaClass probe = Probe();
    // Raw JNI is used here because the class wrapper checks for exceptions after a call, which
    // would leave nothing to warn about.
    const jmethodID run = env.GetStaticMethodID(probe.Handle(), "run", "()V");
    ASSERT_FALSE(env.ExceptionCheck());
    env.CallStaticVoidMethod(probe.Handle(), run);
    env.CallStaticVoidMethod(probe.Handle(), run); // no exception check in between
    ASSERT_FALSE(env.ExceptionCheck());
    EXPECT_THAT(jni_test::TakeJniWarnings(), testing::Contains(HasSubstr("WARNING in native method")));
}

TEST_F(JavaClassTest, TheWatchSeesLocalReferencesPilingUpOnANativeThread)
{
    std::thread worker([] {
        host::jni::ThreadScope scope;
        JNIEnv& env = scope.Env();
        // JNI guarantees room for 16 local references; 64 that are never freed go well past that
        // and bring the warning.
        for (int i = 0; i < 64; ++i) {
            env.NewStringUTF("leaked");
            if (env.ExceptionCheck()) {
                return;
            }
        }
        // Detaching at the scope's end frees them.
    });
    worker.join();
    EXPECT_THAT(jni_test::TakeJniWarnings(), testing::Contains(HasSubstr("JNI local refs")));
}

} // namespace

#endif
