#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace host::jni {

struct JvmOptions {
    // Path of libjvm.so. Empty: the build's PRANKCALL_DEFAULT_LIBJVM when that
    // file exists, otherwise $JAVA_HOME/lib/server/libjvm.so.
    std::string libjvmPath;
    // Jars and class folders, joined into -Djava.class.path.
    std::vector<std::string> classPath;
    // Further VM options as given to the java launcher, e.g. "-Xcheck:jni".
    std::vector<std::string> options;
};

// The one Java VM of the process. On a phone the library is handed the VM
// when it is loaded (call Attach from JNI_OnLoad); on a desktop the process
// embeds one (Embed). The VM is never destroyed.
class Jvm {
public:
    // Adopts the VM the library was loaded into. Attaching the same VM again
    // does nothing; a different VM throws std::logic_error. Call it on the
    // loading thread: the class loader used for every later class lookup is
    // taken from there. The phone library's JNI_OnLoad(vm) calls Attach(vm),
    // then RegisterNativeMessages(), and returns JNI_VERSION_1_6.
    static void Attach(JavaVM* vm);

    // Creates the process's VM from libjvm (dlopen, then JNI_CreateJavaVM) and
    // attaches the calling thread to it. Only one VM per process: once a VM
    // exists (embedded, attached or created by someone else), Embed returns it
    // and ignores the options. Throws std::runtime_error when libjvm cannot be
    // loaded or the VM refuses the options.
    static JavaVM& Embed(const JvmOptions& options);

    static bool IsAvailable();
    // Throws std::runtime_error when no VM is attached or embedded.
    static JavaVM& Vm();

    // The calling thread's JNIEnv. A thread not yet attached is attached here
    // and stays attached until it exits (then it is detached). Throws
    // std::runtime_error when there is no VM or the thread cannot attach.
    static JNIEnv& Env();
};

// Attaches the calling thread for the scope's lifetime. A scope remembers
// whether it attached the thread, so scopes nest: only the one that attached
// detaches. Local references made inside must be gone before it ends.
class ThreadScope {
public:
    ThreadScope();
    ~ThreadScope();
    ThreadScope(const ThreadScope&) = delete;
    ThreadScope& operator=(const ThreadScope&) = delete;

    JNIEnv& Env() const { return *_env; }
    bool Attached() const { return _attached; }

private:
    JavaVM* _vm = nullptr;
    JNIEnv* _env = nullptr;
    bool _attached = false;
};

} // namespace host::jni
