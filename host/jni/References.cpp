/*
 * Creates, moves and releases global references, treating a null input as an empty GlobalRef and a
 * null result for a real object as failure.
 */
#include "host/jni/References.h"

#include "host/jni/Jvm.h"

#include <stdexcept>

namespace host::jni {

GlobalRef::GlobalRef(JNIEnv& env, jobject ref)
    : _ref(ref == nullptr ? nullptr : env.NewGlobalRef(ref))
{
    if (ref != nullptr && _ref == nullptr) {
        throw std::runtime_error("JVM: out of global references");
    }
}

GlobalRef& GlobalRef::operator=(GlobalRef&& other) noexcept
{
    if (this != &other) {
        // Takes over the old reference and deletes it at the end of this block, after _ref already
        // holds the new one.
        GlobalRef released(std::move(*this));
        _ref = std::exchange(other._ref, nullptr);
    }
    return *this;
}

GlobalRef::~GlobalRef()
{
    if (_ref == nullptr || !Jvm::IsAvailable()) {
        return;
    }
    // No attaching here: a destructor may run on a thread that is exiting.
    void* env = nullptr;
    if (Jvm::Vm().GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) {
        static_cast<JNIEnv*>(env)->DeleteGlobalRef(_ref);
    }
}

} // namespace host::jni
