#pragma once

#include "tests/support/HostTest.h"

#include "host/engine/Component.h"
#include "host/jni/JavaClass.h"

#include <jni.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace jni_test {

// The process's one JVM, embedded on first use with -Xcheck:jni and the Java
// jars on its class path, with the native-message entry point registered.
// Its output and the test runner's run through an OutputWatch from then on,
// looking for the lines -Xcheck:jni prints about misuse.
void EnsureJvm();

// JNI warning lines printed since the last call.
std::vector<std::string> TakeJniWarnings();

// Records the named messages delivered to its scene object, in order.
class MessageRecorder : public host::Component {
public:
    explicit MessageRecorder(std::vector<std::string> methods)
        : _methods(std::move(methods))
    {
    }

    std::vector<std::pair<std::string, std::string>> received;

protected:
    void Awake() override
    {
        for (const std::string& method : _methods) {
            RegisterMessage(
                method, [this, method](const std::string& argument) { received.emplace_back(method, argument); });
        }
    }

private:
    std::vector<std::string> _methods;
};

// Base of every test that uses the JVM. Each test must end with no JNI
// warning printed, no Java exception pending and as many live local
// references as it started with.
class JvmTest : public testing_support::HostTest {
protected:
    static void SetUpTestSuite() { EnsureJvm(); }
    void SetUp() override;
    void TearDown() override;

    static host::jni::JavaClass Bridge();
    static host::jni::JavaClass Probe();

private:
    int64_t _refsAtStart = 0;
};

} // namespace jni_test
