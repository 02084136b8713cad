/*
 * Checks the path of a message that Java sends to a native scene object: the static Java method
 * queues it, and the next Engine::Step hands it to the handler registered on the named object. A
 * test creates the receiver, sends from Java, steps the engine and then looks at what the recorder
 * collected. The cases cover null arguments and names, unknown targets, several Java threads
 * sending at once and a repeated registration.
 */
#if PRANKCALL_JVM_TESTS

#include "tests/host/jni/TestJvm.h"

#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/engine/Log.h"
#include "host/jni/JavaClass.h"
#include "host/jni/JavaException.h"
#include "host/jni/NativeMessages.h"

#include <gmock/gmock.h>

#include <map>
#include <string>
#include <utility>

namespace {

using host::Engine;
using host::GameObject;
using host::jni::JavaClass;
using host::jni::JavaException;
using jni_test::MessageRecorder;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

class NativeMessagesTest : public jni_test::JvmTest {
protected:
    static JavaClass Entry() { return JavaClass(host::jni::NativeMessagesClass); }

    // The object carries the name that the sends below address. OnMessage is the one method
    // registered on it, so any other method name counts as unknown.
    MessageRecorder& Receiver()
    {
        return GameObject::Create("Receiver").AddComponent<MessageRecorder>(std::vector<std::string> { "OnMessage" });
    }
};

TEST_F(NativeMessagesTest, AMessageFromJavaReachesTheHandlerOnTheNextFrame)
{
    MessageRecorder& receiver = Receiver();
    Entry().CallStatic("send", "Receiver", "OnMessage", "hello");
    // A null argument is accepted, unlike a null name, and arrives as an empty string. The cast
    // gives the null the type of a Java string argument.
    Entry().CallStatic("send", "Receiver", "OnMessage", static_cast<const char*>(nullptr));
    EXPECT_THAT(receiver.received, IsEmpty()); // queued, not delivered inside the Java call

    Engine::Step();
    EXPECT_THAT(receiver.received, ElementsAre(Pair("OnMessage", "hello"), Pair("OnMessage", "")));
    // A second frame must not deliver the same messages again, so the count stays at 2.
    Engine::Step();
    EXPECT_EQ(receiver.received.size(), 2U);
}

TEST_F(NativeMessagesTest, AMessageForAnUnknownObjectIsDroppedWithAWarning)
{
    MessageRecorder& receiver = Receiver();
    Entry().CallStatic("send", "Nobody", "OnMessage", "lost");
    // Here the object exists but the method does not; each dropped message gives its own warning,
    // in sending order.
    Entry().CallStatic("send", "Receiver", "OnUnknown", "lost too");
    Engine::Step();
    EXPECT_THAT(receiver.received, IsEmpty());
    EXPECT_THAT(
        LogTexts(host::LogLevel::Warning), ElementsAre(testing::HasSubstr("Nobody"), testing::HasSubstr("OnUnknown")));
}

TEST_F(NativeMessagesTest, ANullNameRaisesARuntimeExceptionInJavaAndPostsNothing)
{
    MessageRecorder& receiver = Receiver();
    // One name is null at a time, so each of the two is shown to be checked on its own.
    for (const auto& [object, method] : { std::pair<const char*, const char*> { nullptr, "OnMessage" },
             std::pair<const char*, const char*> { "Receiver", nullptr } }) {
        try {
            Entry().CallStatic("send", object, method, "x");
            ADD_FAILURE() << "no exception";
        } catch (const JavaException& error) {
            EXPECT_EQ(error.ClassName(), "java.lang.RuntimeException");
            EXPECT_THAT(error.Message(), testing::StartsWith("NativeMessages.send: null "));
        }
    }
    Engine::Step();
    EXPECT_THAT(receiver.received, IsEmpty());
    // A refused message is never queued, so the warning for an unknown target does not appear
    // either.
    EXPECT_EQ(host::Log::Count(host::LogLevel::Warning), 0U);
}

TEST_F(NativeMessagesTest, JavaThreadsSendAtOnceAndEveryMessageArrivesInItsThreadsOrder)
{
    MessageRecorder& receiver = Receiver();
    // Four threads send 250 messages each, which makes the 1000 expected after one step.
    EXPECT_EQ(JvmTest::Probe().CallStatic<std::string>("sendFromThreads", 4, 250), "");
    Engine::Step();
    ASSERT_EQ(receiver.received.size(), 1000U);
    std::map<std::string, int> next;
    for (const auto& [method, argument] : receiver.received) {
        const auto colon = argument.find(':');
        ASSERT_NE(colon, std::string::npos);
        const std::string thread = argument.substr(0, colon);
        // An argument reads "thread:number", so "2:17" must be the eighteenth from thread 2. The
        // counter starts at 0 on a thread's first message, and a gap, repeat or swap within one
        // thread fails, while the interleaving between threads stays free.
        EXPECT_EQ(std::stoi(argument.substr(colon + 1)), next[thread]++) << argument;
    }
    EXPECT_THAT(next, ElementsAre(Pair("0", 250), Pair("1", 250), Pair("2", 250), Pair("3", 250)));
}

TEST_F(NativeMessagesTest, RegisteringAgainChangesNothing)
{
    MessageRecorder& receiver = Receiver();
    // The JVM setup has registered the entry point once already; a second registration must not
    // make a message arrive twice.
    host::jni::RegisterNativeMessages();
    Entry().CallStatic("send", "Receiver", "OnMessage", "once");
    Engine::Step();
    EXPECT_THAT(receiver.received, ElementsAre(Pair("OnMessage", "once")));
}

} // namespace

#endif
