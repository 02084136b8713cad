/*
 * Finds or creates the process's Java VM, and gives threads their JNIEnv and classes their loader.
 * Attach and Embed fill one shared state under its mutex, and both end in Adopt. The VM pointer is
 * stored last, with release order, so a thread that reads it non-null with acquire order also sees
 * the class loader and method id, without taking the lock. LoadClass uses those two unchecked, so
 * a VM has to be adopted before it is called.
 */
#include "host/jni/Jvm.h"

#include "host/jni/Internal.h"
#include "host/jni/JavaException.h"
#include "host/jni/JavaString.h"
#include "host/jni/NativeMessages.h"
#include "host/jni/References.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

namespace host::jni {

namespace {

constexpr jint Version = JNI_VERSION_1_6;

struct VmState {
    std::mutex mutex; // serialises Attach and Embed
    // Declared ahead of classLoader so that it is destroyed after it: the GlobalRef destructor
    // still reads this pointer through Jvm::IsAvailable.
    std::atomic<JavaVM*> vm { nullptr };
    // Written once, before `vm` is published.
    GlobalRef classLoader;
    jmethodID loadClass = nullptr;
};

VmState& State()
{
    static VmState state;
    return state;
}

[[noreturn]] void Fail(const std::string& message)
{
    throw std::runtime_error("JVM: " + message);
}

// Class lookups go through one class loader taken on the thread that attached
// or embedded the VM: FindClass on a thread that the native side attached
// later would search only the system classes on a phone. The loader of the
// native-message entry class is the app's; without that class, the system
// class loader.
void CaptureClassLoader(JNIEnv& env, VmState& state)
{
    LocalRef<jclass> loaderClass(env, env.FindClass("java/lang/ClassLoader"));
    ThrowIfPending(env);
    state.loadClass = env.GetMethodID(loaderClass.Get(), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    ThrowIfPending(env);

    LocalRef<jobject> loader;
    std::string slashed = NativeMessagesClass;
    // FindClass wants slashes where loadClass wants dots: "prankcall.host.NativeMessages" is
    // looked up as "prankcall/host/NativeMessages".
    for (char& c : slashed) {
        if (c == '.') {
            c = '/';
        }
    }
    LocalRef<jclass> anchorClass(env, env.FindClass(slashed.c_str()));
    if (env.ExceptionCheck()) {
        // Cleared because the JNI calls that follow must not run with an exception pending.
        env.ExceptionClear();
    } else {
        LocalRef<jclass> classClass(env, env.GetObjectClass(anchorClass.Get()));
        jmethodID getClassLoader = env.GetMethodID(classClass.Get(), "getClassLoader", "()Ljava/lang/ClassLoader;");
        ThrowIfPending(env);
        loader = LocalRef<jobject>(env, env.CallObjectMethod(anchorClass.Get(), getClassLoader));
        ThrowIfPending(env);
    }
    // Reached without a loader when the entry class is missing, or when getClassLoader answered
    // null, as it may for bootstrap classes.
    if (!loader) {
        jmethodID systemLoader
            = env.GetStaticMethodID(loaderClass.Get(), "getSystemClassLoader", "()Ljava/lang/ClassLoader;");
        ThrowIfPending(env);
        loader = LocalRef<jobject>(env, env.CallStaticObjectMethod(loaderClass.Get(), systemLoader));
        ThrowIfPending(env);
    }
    if (!loader) {
        Fail("no class loader");
    }
    // The local reference ends with this function and is bound to this thread; the global one
    // serves lookups from other threads.
    state.classLoader = GlobalRef(env, loader.Get());
}

// If capturing the loader throws, the VM stays unpublished, so IsAvailable remains false and a
// later Attach or Embed starts over.
void Adopt(VmState& state, JavaVM* vm, JNIEnv& env)
{
    CaptureClassLoader(env, state);
    state.vm.store(vm, std::memory_order_release);
}

// AttachCurrentThread takes void** in the JDK's jni.h and JNIEnv** in the
// NDK's; this converts to either.
struct EnvOut {
    JNIEnv** env;
    operator JNIEnv**() const { return env; }
    operator void**() const { return reinterpret_cast<void**>(env); }
};

// Null means the thread has no usable environment; status then tells a detached thread
// (JNI_EDETACHED), which can be attached, from other failures.
JNIEnv* CurrentEnv(JavaVM& vm, jint& status)
{
    void* env = nullptr;
    status = vm.GetEnv(&env, Version);
    return status == JNI_OK ? static_cast<JNIEnv*>(env) : nullptr;
}

std::string ResolveLibjvm(const JvmOptions& options)
{
    // An explicit path is not tested for existence, so a wrong one surfaces as the dlopen error in
    // Embed instead of falling back to another VM.
    if (!options.libjvmPath.empty()) {
        return options.libjvmPath;
    }
    // With an error code, exists() returns false instead of throwing, so a path that cannot be
    // examined counts as absent and the search goes on.
    std::error_code error;
#ifdef PRANKCALL_DEFAULT_LIBJVM
    if (std::filesystem::exists(PRANKCALL_DEFAULT_LIBJVM, error)) {
        return PRANKCALL_DEFAULT_LIBJVM;
    }
#endif
    if (const char* javaHome = std::getenv("JAVA_HOME"); javaHome != nullptr && *javaHome != '\0') {
        const auto candidate = std::filesystem::path(javaHome) / "lib" / "server" / "libjvm.so";
        if (std::filesystem::exists(candidate, error)) {
            return candidate.string();
        }
    }
    Fail("libjvm.so not found: give JvmOptions::libjvmPath or set JAVA_HOME");
}

// The cast is unchecked: F must be the exact function pointer type of the named symbol.
template<class F> F Symbol(void* library, const char* name)
{
    void* symbol = dlsym(library, name);
    if (symbol == nullptr) {
        Fail(std::string("libjvm has no ") + name);
    }
    return reinterpret_cast<F>(symbol);
}

} // namespace

std::string detail::DottedName(std::string_view qualifiedName)
{
    std::string name(qualifiedName);
    for (char& c : name) {
        if (c == '/') {
            c = '.';
        }
    }
    return name;
}

LocalRef<jclass> detail::LoadClass(JNIEnv& env, const std::string& dottedName)
{
    VmState& state = State();
    LocalRef<jstring> name = ToJavaString(env, dottedName);
    LocalRef<jclass> found(
        env, static_cast<jclass>(env.CallObjectMethod(state.classLoader.Get(), state.loadClass, name.Get())));
    // A loader reports a missing class as ClassNotFoundException. It is renamed so that callers
    // see the one class name promised for missing classes, with the dotted name as message; other
    // exceptions pass through unchanged.
    try {
        ThrowIfPending(env);
    } catch (const JavaException& error) {
        if (error.ClassName() == "java.lang.ClassNotFoundException") {
            throw JavaException("java.lang.NoClassDefFoundError", dottedName);
        }
        throw;
    }
    if (!found) {
        throw JavaException("java.lang.NoClassDefFoundError", dottedName);
    }
    return found;
}

void Jvm::Attach(JavaVM* vm)
{
    if (vm == nullptr) {
        throw std::invalid_argument("Jvm::Attach: null JavaVM");
    }
    VmState& state = State();
    std::lock_guard lock(state.mutex);
    if (JavaVM* current = state.vm.load(std::memory_order_acquire)) {
        if (current != vm) {
            throw std::logic_error("Jvm::Attach: the process already uses another JavaVM");
        }
        return;
    }
    jint status = JNI_OK;
    JNIEnv* env = CurrentEnv(*vm, status);
    if (env == nullptr) {
        Fail("Attach must run on a thread attached to the VM (JNI_OnLoad's)");
    }
    Adopt(state, vm, *env);
}

// The lock is held from the first check to Adopt, so of two threads embedding at once the second
// waits and gets the first one's VM.
JavaVM& Jvm::Embed(const JvmOptions& options)
{
    VmState& state = State();
    std::lock_guard lock(state.mutex);
    if (JavaVM* current = state.vm.load(std::memory_order_acquire)) {
        return *current;
    }

    const std::string path = ResolveLibjvm(options);
    // Never closed: the VM lives as long as the process.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        Fail("cannot load " + path + ": " + (reason != nullptr ? reason : "unknown error"));
    }

    using GetCreated = jint (*)(JavaVM**, jsize, jsize*);
    using Create = jint (*)(JavaVM**, void**, void*);
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jsize existing = 0;
    // The library is asked first because a VM may have been created outside this class. The buffer
    // has room for one pointer, and existing receives the number of VMs.
    if (Symbol<GetCreated>(library, "JNI_GetCreatedJavaVMs")(&vm, 1, &existing) == JNI_OK && existing > 0) {
        jint status = JNI_OK;
        env = CurrentEnv(*vm, status);
        // No ThreadScope is involved here, so nothing in this class detaches the calling thread
        // again.
        if (env == nullptr && vm->AttachCurrentThread(EnvOut { &env }, nullptr) != JNI_OK) {
            Fail("cannot attach to the process's existing VM");
        }
    } else {
        // Owns the characters that vmOptions points into. It must outlive JNI_CreateJavaVM and
        // must not change once the pointers are taken, as growth could move the strings.
        std::vector<std::string> texts;
        if (!options.classPath.empty()) {
            std::string classPath = "-Djava.class.path=";
            for (std::size_t i = 0; i < options.classPath.size(); ++i) {
                // Class path entries "a.jar" and "b.jar" give "-Djava.class.path=a.jar:b.jar".
                classPath += (i == 0 ? "" : ":") + options.classPath[i];
            }
            texts.push_back(std::move(classPath));
        }
        texts.insert(texts.end(), options.options.begin(), options.options.end());
        std::vector<JavaVMOption> vmOptions;
        vmOptions.reserve(texts.size());
        for (std::string& text : texts) {
            vmOptions.push_back(JavaVMOption { text.data(), nullptr });
        }
        JavaVMInitArgs args {};
        args.version = Version;
        args.nOptions = static_cast<jint>(vmOptions.size());
        args.options = vmOptions.data();
        // An option the VM does not know makes creation fail instead of being skipped silently.
        args.ignoreUnrecognized = JNI_FALSE;
        const jint status = Symbol<Create>(library, "JNI_CreateJavaVM")(&vm, reinterpret_cast<void**>(&env), &args);
        if (status != JNI_OK) {
            Fail("JNI_CreateJavaVM failed with code " + std::to_string(status));
        }
    }
    Adopt(state, vm, *env);
    return *vm;
}

bool Jvm::IsAvailable()
{
    return State().vm.load(std::memory_order_acquire) != nullptr;
}

JavaVM& Jvm::Vm()
{
    JavaVM* vm = State().vm.load(std::memory_order_acquire);
    if (vm == nullptr) {
        Fail("no Java VM: attach one (Jvm::Attach) or embed one (Jvm::Embed) first");
    }
    return *vm;
}

JNIEnv& Jvm::Env()
{
    JavaVM& vm = Vm();
    jint status = JNI_OK;
    if (JNIEnv* env = CurrentEnv(vm, status)) {
        return *env;
    }
    // Only a detached thread can be helped by attaching; other codes, such as an unsupported
    // version, are reported.
    if (status != JNI_EDETACHED) {
        Fail("GetEnv failed with code " + std::to_string(status));
    }
    // Stays attached until the thread exits; its destructor then detaches.
    thread_local std::optional<ThreadScope> scope;
    // Runs whenever the thread is found detached, not just the first time: a thread detached
    // elsewhere since the last call has its old scope destroyed and a new one built.
    scope.emplace();
    return scope->Env();
}

ThreadScope::ThreadScope()
{
    _vm = &Jvm::Vm();
    jint status = JNI_OK;
    _env = CurrentEnv(*_vm, status);
    if (_env != nullptr) {
        return;
    }
    if (status != JNI_EDETACHED) {
        Fail("GetEnv failed with code " + std::to_string(status));
    }
    JavaVMAttachArgs args { Version, const_cast<char*>("prankcall-native"), nullptr };
    if (_vm->AttachCurrentThread(EnvOut { &_env }, &args) != JNI_OK) {
        Fail("cannot attach the thread");
    }
    // Set only after a successful attach; a thread that was attached already returned above with
    // false, which leaves detaching to whoever attached it.
    _attached = true;
}

// Must run on the thread that constructed the scope, since DetachCurrentThread acts on the calling
// thread.
ThreadScope::~ThreadScope()
{
    if (_attached) {
        _vm->DetachCurrentThread();
    }
}

} // namespace host::jni
