#pragma once

#include <jni.h>

#include <stdexcept>
#include <string>

namespace host::jni {

// A Java exception turned into a C++ one at the JNI boundary. The Java
// exception itself is cleared when this is thrown, so nothing stays pending.
// A class or method that cannot be found is reported the same way, with
// "java.lang.NoClassDefFoundError" or "java.lang.NoSuchMethodError" as the
// class name. what() reads "<class name>: <message>".
class JavaException : public std::runtime_error {
public:
    JavaException(std::string className, std::string message);

    // Fully qualified, dot-separated ("java.lang.IllegalStateException").
    const std::string& ClassName() const { return _className; }
    // The Java exception's message; empty when it had none.
    const std::string& Message() const { return _message; }

private:
    std::string _className;
    std::string _message;
};

// Throws JavaException for the exception pending on `env`, if any, after
// clearing it.
void ThrowIfPending(JNIEnv& env);

} // namespace host::jni
