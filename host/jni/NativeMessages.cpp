#include "host/jni/NativeMessages.h"

#include "host/engine/Engine.h"
#include "host/jni/JavaClass.h"
#include "host/jni/JavaException.h"
#include "host/jni/JavaString.h"
#include "host/jni/Jvm.h"
#include "host/jni/References.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace host::jni {

namespace {

// An exception already pending (the VM's own, such as an OutOfMemoryError
// while making this one) is left in place: it is the more precise report.
void RaiseRuntimeException(JNIEnv& env, const std::string& message) noexcept
{
    if (env.ExceptionCheck()) {
        return;
    }
    LocalRef<jclass> type(env, env.FindClass("java/lang/RuntimeException"));
    if (env.ExceptionCheck()) {
        return;
    }
    const jmethodID constructor = env.GetMethodID(type.Get(), "<init>", "(Ljava/lang/String;)V");
    if (env.ExceptionCheck()) {
        return;
    }
    // Made from UTF-16 rather than through ThrowNew's modified UTF-8, which a
    // C++ message need not be.
    const std::u16string units = Utf8ToUtf16(message);
    LocalRef<jstring> text(
        env, env.NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size())));
    if (env.ExceptionCheck()) {
        return;
    }
    LocalRef<jthrowable> error(env, static_cast<jthrowable>(env.NewObject(type.Get(), constructor, text.Get())));
    if (env.ExceptionCheck()) {
        return;
    }
    env.Throw(error.Get());
}

std::string RequiredName(JNIEnv& env, jstring text, const char* what)
{
    if (text == nullptr) {
        throw std::invalid_argument(std::string("NativeMessages.send: null ") + what);
    }
    return ToStdString(env, text);
}

// No C++ exception may unwind into the VM: every failure becomes a Java one.
void JNICALL Send(JNIEnv* env, jclass, jstring objectName, jstring methodName, jstring argument) noexcept
{
    try {
        std::string object = RequiredName(*env, objectName, "object name");
        std::string method = RequiredName(*env, methodName, "method name");
        Engine::PostNativeMessage(std::move(object), std::move(method), ToStdString(*env, argument));
    } catch (const std::exception& error) {
        RaiseRuntimeException(*env, error.what());
    } catch (...) {
        RaiseRuntimeException(*env, "NativeMessages.send: unknown native failure");
    }
}

} // namespace

void RegisterNativeMessages()
{
    const JavaClass entry(NativeMessagesClass);
    static constexpr auto signature = jni::signature<void, std::string, std::string, std::string>;
    JNINativeMethod method { const_cast<char*>("send"), const_cast<char*>(signature.data),
        reinterpret_cast<void*>(&Send) };
    JNIEnv& env = Jvm::Env();
    ThrowIfPending(env);
    env.RegisterNatives(entry.Handle(), &method, 1);
    ThrowIfPending(env);
}

} // namespace host::jni
