#pragma once

#include <jni.h>

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace host::jni {

namespace detail {
inline std::atomic<int64_t> liveLocalRefs { 0 };
} // namespace detail

// Local references currently owned by LocalRef objects, across all threads.
// The flat-count checks of the tests read it: a call through this layer must
// leave it where it found it.
inline int64_t LiveLocalRefs()
{
    return detail::liveLocalRefs.load(std::memory_order_relaxed);
}

// An owning local reference: deleted when it goes out of scope. Local
// references belong to the thread (and JNIEnv) that made them; a LocalRef
// must not cross threads nor outlive the attachment of its thread. On a
// native thread attached to the VM there is no native frame that would free
// them, so releasing each one is what keeps the count flat.
template<class T> class LocalRef {
    static_assert(std::is_convertible_v<T, jobject>, "LocalRef holds a JNI reference type");

public:
    LocalRef() = default;
    // Takes ownership of `ref` (may be null), a local reference made through `env`.
    LocalRef(JNIEnv& env, T ref)
        : _env(&env)
        , _ref(ref)
    {
        if (_ref != nullptr) {
            detail::liveLocalRefs.fetch_add(1, std::memory_order_relaxed);
        }
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    LocalRef(LocalRef&& other) noexcept
        : _env(other._env)
        , _ref(std::exchange(other._ref, nullptr))
    {
    }
    LocalRef& operator=(LocalRef&& other) noexcept
    {
        if (this != &other) {
            Reset();
            _env = other._env;
            _ref = std::exchange(other._ref, nullptr);
        }
        return *this;
    }
    ~LocalRef() { Reset(); }

    T Get() const { return _ref; }
    explicit operator bool() const { return _ref != nullptr; }

    void Reset()
    {
        if (_ref != nullptr) {
            _env->DeleteLocalRef(_ref);
            _ref = nullptr;
            detail::liveLocalRefs.fetch_sub(1, std::memory_order_relaxed);
        }
    }

private:
    JNIEnv* _env = nullptr;
    T _ref = nullptr;
};

// An owning global reference, valid on every thread. Released through the
// current thread's JNIEnv when that thread is attached; at process exit, on a
// thread the VM no longer knows, it is left to the VM.
class GlobalRef {
public:
    GlobalRef() = default;
    // Makes a new global reference to `ref` (which stays owned by the caller).
    GlobalRef(JNIEnv& env, jobject ref);
    GlobalRef(const GlobalRef&) = delete;
    GlobalRef& operator=(const GlobalRef&) = delete;
    GlobalRef(GlobalRef&& other) noexcept
        : _ref(std::exchange(other._ref, nullptr))
    {
    }
    GlobalRef& operator=(GlobalRef&& other) noexcept;
    ~GlobalRef();

    jobject Get() const { return _ref; }
    explicit operator bool() const { return _ref != nullptr; }

private:
    jobject _ref = nullptr;
};

} // namespace host::jni
