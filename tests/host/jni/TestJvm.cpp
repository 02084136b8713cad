/*
 * Starts the shared JVM once and wraps each JVM test in checks for JNI misuse. SetUp clears old
 * warnings and Java-side state and notes the live local references; TearDown compares against that
 * state. The warnings come from the output watch, which has to exist before the JVM does.
 */
#include "tests/host/jni/TestJvm.h"

#include "tests/host/jni/OutputWatch.h"

#include "host/jni/Jvm.h"
#include "host/jni/NativeMessages.h"
#include "host/jni/References.h"

#include <gmock/gmock.h>

#include <memory>

#ifndef PRANKCALL_JAVA_CLASSPATH
#error "PRANKCALL_JAVA_CLASSPATH must name the Java test jars"
#endif

namespace jni_test {

namespace {

} // namespace

void EnsureJvm()
{
    if (host::jni::Jvm::IsAvailable()) {
        return;
    }
    // The watch forks, so it must start before Embed brings up the JVM's own threads. It then also
    // sees all that the JVM prints.
    ProcessWatch() = std::make_unique<OutputWatch>(
        std::vector<std::string> { "WARNING in native method", "FATAL ERROR in native method", "JNI local refs" });
    host::jni::JvmOptions options;
    options.classPath = { PRANKCALL_JAVA_CLASSPATH };
    options.options = { "-Xcheck:jni", "-Xmx64m", "-XX:+UseSerialGC", "-XX:-UsePerfData" };
    host::jni::Jvm::Embed(options);
    host::jni::RegisterNativeMessages();
}

std::vector<std::string> TakeJniWarnings()
{
    auto& watch = ProcessWatch();
    return watch ? watch->TakeMatches() : std::vector<std::string> {};
}

void JvmTest::SetUp()
{
    HostTest::SetUp();
    EnsureJvm();
    // Drops lines printed before this test, so they are not charged to it.
    TakeJniWarnings();
    Bridge().CallStatic("reset");
    Probe().CallStatic("resetRuns");
    // Counted after the resets, so that their calls are not part of the difference.
    _refsAtStart = host::jni::LiveLocalRefs();
}

void JvmTest::TearDown()
{
    EXPECT_THAT(TakeJniWarnings(), ::testing::IsEmpty());
    EXPECT_FALSE(host::jni::Jvm::Env().ExceptionCheck()) << "a Java exception is still pending";
    EXPECT_EQ(host::jni::LiveLocalRefs(), _refsAtStart);
    HostTest::TearDown();
}

host::jni::JavaClass JvmTest::Bridge()
{
    return host::jni::JavaClass("com.zelvo.sdk.AndroidBridge");
}

host::jni::JavaClass JvmTest::Probe()
{
    return host::jni::JavaClass("prankcall.test.JniProbe");
}

} // namespace jni_test
