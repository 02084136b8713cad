#pragma once

namespace host::jni {

// The Java entry point of native messages:
//   package prankcall.host; class NativeMessages {
//       public static native void send(String objectName, String methodName, String argument); }
inline constexpr const char* NativeMessagesClass = "prankcall.host.NativeMessages";

// Registers the native method of NativeMessagesClass. From then on
// NativeMessages.send(object, method, argument), on any Java thread, queues
// the message with host::Engine::PostNativeMessage: it is delivered on the
// main thread at the start of the next frame to the named scene object's
// handlers; an unknown object or method is logged as a warning and dropped.
// A null argument is delivered as ""; a null object or method name, or any
// other failure, raises a java.lang.RuntimeException in the caller and posts
// nothing. Idempotent. Throws JavaException when the class is missing.
void RegisterNativeMessages();

} // namespace host::jni
