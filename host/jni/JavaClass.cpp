/*
 * Binds Java classes by name and runs their static methods through JNI. A JavaClass shares a
 * cached ClassEntry, which holds the class and its method ids; CallStatic finds the id there,
 * converts the arguments to jvalues, makes the call and turns a Java exception into a C++ one.
 * Class lookups and method lookups have separate locks, and neither is held while Java code may
 * run.
 */
#include "host/jni/JavaClass.h"

#include "host/jni/Internal.h"
#include "host/jni/JavaException.h"
#include "host/jni/JavaString.h"
#include "host/jni/Jvm.h"
#include "host/jni/References.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace host::jni {

namespace detail {

// One bound class with the method ids found so far. The global reference keeps the class from
// being unloaded, which also keeps the cached ids valid. Entries are shared as const, so the mutex
// and the id map are mutable.
class ClassEntry {
public:
    ClassEntry(JNIEnv& env, std::string name, jclass type)
        : _name(std::move(name))
        , _class(env, type)
    {
    }

    const std::string& Name() const { return _name; }
    jclass Handle() const { return static_cast<jclass>(_class.Get()); }

    jmethodID StaticMethod(JNIEnv& env, std::string_view method, std::string_view signature) const
    {
        // Overloads differ in signature, so both parts form the key, as in "run()V" and "run(I)V".
        std::string key;
        key.reserve(method.size() + signature.size());
        key.append(method).append(signature);
        {
            std::lock_guard lock(_mutex);
            if (auto found = _methods.find(key); found != _methods.end()) {
                return found->second;
            }
        }
        // Looked up outside the lock: the first lookup runs the class's static
        // initialiser, which may call back into native code.
        const std::string name(method);
        // JNI wants null-terminated strings, which a string_view does not promise.
        const std::string sig(signature);
        jmethodID id = env.GetStaticMethodID(Handle(), name.c_str(), sig.c_str());
        try {
            ThrowIfPending(env);
        } catch (const JavaException& error) {
            // The error is thrown again with the full target as its message, such as
            // "a.b.C.run()V". Other exceptions, for instance from the static initialiser, pass
            // through unchanged.
            if (error.ClassName() == "java.lang.NoSuchMethodError") {
                throw JavaException(error.ClassName(), _name + "." + name + sig);
            }
            throw;
        }
        if (id == nullptr) {
            throw JavaException("java.lang.NoSuchMethodError", _name + "." + name + sig);
        }
        std::lock_guard lock(_mutex);
        // If another thread stored the same key meanwhile, emplace keeps that entry; both ids name
        // the same method.
        _methods.emplace(std::move(key), id);
        return id;
    }

private:
    std::string _name;
    GlobalRef _class;
    mutable std::mutex _mutex;
    mutable std::unordered_map<std::string, jmethodID> _methods;
};

namespace {

struct ClassCache {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<const ClassEntry>> classes;
};

// Classes and method ids are facts of the VM, which lives as long as the
// process, so the cache is never reset.
ClassCache& Cache()
{
    static ClassCache cache;
    return cache;
}

std::shared_ptr<const ClassEntry> Bind(std::string_view qualifiedName)
{
    // Normalised first, so "a/b/C" and "a.b.C" share one cache entry.
    std::string name = DottedName(qualifiedName);
    ClassCache& cache = Cache();
    {
        std::lock_guard lock(cache.mutex);
        if (auto found = cache.classes.find(name); found != cache.classes.end()) {
            return found->second;
        }
    }
    JNIEnv& env = Jvm::Env();
    ThrowIfPending(env);
    LocalRef<jclass> type = LoadClass(env, name);
    // The local reference ends with this function, so the entry holds the class through its own
    // global one.
    auto entry = std::make_shared<const ClassEntry>(env, name, type.Get());
    std::lock_guard lock(cache.mutex);
    // Another thread may have bound it meanwhile; both entries name the same class.
    return cache.classes.emplace(std::move(name), std::move(entry)).first->second;
}

} // namespace

Result CallStatic(const ClassEntry& entry, std::string_view method, std::string_view signature,
    const Argument* arguments, std::size_t count, ResultKind kind)
{
    JNIEnv& env = Jvm::Env();
    // An exception left pending by earlier code would make this call illegal.
    ThrowIfPending(env);
    const jmethodID id = entry.StaticMethod(env, method, signature);

    // The jvalues carry bare handles, so these owners must live until the call has returned.
    std::vector<LocalRef<jstring>> strings;
    std::vector<jvalue> values(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Argument& argument = arguments[i];
        switch (argument.kind) {
        case Argument::Kind::Boolean:
            values[i].z = argument.boolean ? JNI_TRUE : JNI_FALSE;
            break;
        case Argument::Kind::Int:
            values[i].i = argument.integer;
            break;
        case Argument::Kind::String:
            strings.push_back(ToJavaString(env, argument.text));
            values[i].l = strings.back().Get();
            break;
        case Argument::Kind::NullString:
            values[i].l = nullptr;
            break;
        }
    }

    const jclass type = entry.Handle();
    switch (kind) {
    case ResultKind::Void:
        env.CallStaticVoidMethodA(type, id, values.data());
        // Checked before the answer is used, in each case below too: after a Java exception the
        // returned value means nothing.
        ThrowIfPending(env);
        return std::monostate {};
    case ResultKind::Boolean: {
        const jboolean answer = env.CallStaticBooleanMethodA(type, id, values.data());
        ThrowIfPending(env);
        return answer != JNI_FALSE;
    }
    case ResultKind::Int: {
        const jint answer = env.CallStaticIntMethodA(type, id, values.data());
        ThrowIfPending(env);
        return static_cast<int32_t>(answer);
    }
    case ResultKind::String: {
        // Wrapped before the check, so the reference already has an owner if ThrowIfPending
        // throws.
        LocalRef<jstring> answer(env, static_cast<jstring>(env.CallStaticObjectMethodA(type, id, values.data())));
        ThrowIfPending(env);
        return ToStdString(env, answer.Get());
    }
    }
    // Reached only with a kind outside the enum, since each case above returns.
    throw std::logic_error("JVM: unknown result kind");
}

} // namespace detail

JavaClass::JavaClass(std::string_view qualifiedName)
    : _entry(detail::Bind(qualifiedName))
{
}

const std::string& JavaClass::Name() const
{
    return _entry->Name();
}

jclass JavaClass::Handle() const
{
    return _entry->Handle();
}

} // namespace host::jni
