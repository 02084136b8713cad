#include "host/jni/JavaException.h"

#include "host/jni/JavaString.h"
#include "host/jni/References.h"

#include <utility>

namespace host::jni {

namespace {

std::string Describe(const std::string& className, const std::string& message)
{
    return message.empty() ? className : className + ": " + message;
}

struct ThrowableMethods {
    jmethodID getName = nullptr; // Class.getName
    jmethodID getMessage = nullptr; // Throwable.getMessage
};

// Bootstrap classes never unload, so their method ids stay valid.
const ThrowableMethods& Methods(JNIEnv& env)
{
    static const ThrowableMethods methods = [&env] {
        ThrowableMethods found;
        // Every step is checked: -Xcheck:jni warns about an unchecked call even
        // when it threw nothing.
        const auto method = [&env](const char* className, const char* name) -> jmethodID {
            LocalRef<jclass> type(env, env.FindClass(className));
            if (env.ExceptionCheck()) {
                env.ExceptionClear();
                return nullptr;
            }
            jmethodID id = env.GetMethodID(type.Get(), name, "()Ljava/lang/String;");
            if (env.ExceptionCheck()) {
                env.ExceptionClear();
                return nullptr;
            }
            return id;
        };
        found.getName = method("java/lang/Class", "getName");
        found.getMessage = method("java/lang/Throwable", "getMessage");
        return found;
    }();
    return methods;
}

// Reads a string answer of a call made to describe an exception; a second
// exception raised while doing so is dropped in favour of `fallback`.
std::string ReadDescription(JNIEnv& env, jobject answer, std::string fallback)
{
    LocalRef<jstring> text(env, static_cast<jstring>(answer));
    if (env.ExceptionCheck()) {
        env.ExceptionClear();
        return fallback;
    }
    if (!text) {
        return fallback;
    }
    try {
        return ToStdString(env, text.Get());
    } catch (const JavaException&) {
        return fallback;
    }
}

} // namespace

JavaException::JavaException(std::string className, std::string message)
    : std::runtime_error(Describe(className, message))
    , _className(std::move(className))
    , _message(std::move(message))
{
}

void ThrowIfPending(JNIEnv& env)
{
    if (!env.ExceptionCheck()) {
        return;
    }
    LocalRef<jthrowable> thrown(env, env.ExceptionOccurred());
    env.ExceptionClear();
    const ThrowableMethods& methods = Methods(env);
    std::string className = "java.lang.Throwable";
    std::string message;
    if (thrown && methods.getName != nullptr && methods.getMessage != nullptr) {
        LocalRef<jclass> type(env, env.GetObjectClass(thrown.Get()));
        className = ReadDescription(env, env.CallObjectMethod(type.Get(), methods.getName), className);
        message = ReadDescription(env, env.CallObjectMethod(thrown.Get(), methods.getMessage), "");
    }
    throw JavaException(std::move(className), std::move(message));
}

} // namespace host::jni
