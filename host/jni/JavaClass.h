#pragma once

#include "host/jni/Signature.h"

#include <jni.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace host::jni {

namespace detail {

class ClassEntry;

// One argument of a call, as the non-template part of the layer takes it. A
// null const char* crosses as a Java null string.
struct Argument {
    enum class Kind { Boolean, Int, String, NullString };
    Kind kind;
    bool boolean = false;
    int32_t integer = 0;
    std::string_view text;
};

enum class ResultKind { Void, Boolean, Int, String };
using Result = std::variant<std::monostate, bool, int32_t, std::string>;

inline Argument MakeArgument(bool value)
{
    return { Argument::Kind::Boolean, value, 0, {} };
}
inline Argument MakeArgument(int32_t value)
{
    return { Argument::Kind::Int, false, value, {} };
}
inline Argument MakeArgument(std::string_view value)
{
    return { Argument::Kind::String, false, 0, value };
}
inline Argument MakeArgument(const std::string& value)
{
    return MakeArgument(std::string_view(value));
}
inline Argument MakeArgument(const char* value)
{
    return value == nullptr ? Argument { Argument::Kind::NullString, false, 0, {} }
                            : MakeArgument(std::string_view(value));
}

template<class R> constexpr ResultKind ResultKindOf()
{
    if constexpr (std::is_void_v<R>) {
        return ResultKind::Void;
    } else if constexpr (std::is_same_v<R, bool>) {
        return ResultKind::Boolean;
    } else if constexpr (std::is_same_v<R, int32_t>) {
        return ResultKind::Int;
    } else {
        static_assert(std::is_same_v<R, std::string>, "JNI static calls return void, bool, int32_t or std::string");
        return ResultKind::String;
    }
}

Result CallStatic(const ClassEntry& entry, std::string_view method, std::string_view signature,
    const Argument* arguments, std::size_t count, ResultKind kind);

} // namespace detail

// A Java class, bound by its fully qualified name ("a.b.C" or "a/b/C"), for
// static calls by method name. The class is looked up once per process
// through the class loader captured when the VM was attached or embedded (so
// lookups work on any thread, also native threads on a phone) and kept as a
// global reference; method ids are cached per class on first use. Copies
// share the binding. Safe to use from any thread; every call runs on the
// calling thread, attaching it to the VM when needed.
class JavaClass {
public:
    // Throws JavaException ("java.lang.NoClassDefFoundError") when no such
    // class exists, and std::runtime_error when no VM is attached or embedded.
    explicit JavaClass(std::string_view qualifiedName);

    // Dot-separated name.
    const std::string& Name() const;
    // The class, as a global reference owned by the binding.
    jclass Handle() const;

    // Calls the static method `method` whose JNI signature is formed from the
    // argument types and R, e.g. CallStatic<std::string>("GetRemoteConfigStringValue",
    // std::string("key")) calls "(Ljava/lang/String;)Ljava/lang/String;".
    // A Java null string returned reads as "". A missing method throws
    // JavaException ("java.lang.NoSuchMethodError"); an exception thrown by the
    // method becomes JavaException with its class and message, and is cleared.
    template<class R = void, class... Args> R CallStatic(std::string_view method, const Args&... args) const
    {
        constexpr std::string_view sig = SignatureOf<R, Args...>();
        const detail::Argument arguments[sizeof...(Args) + 1] = { detail::MakeArgument(args)..., {} };
        detail::Result result
            = detail::CallStatic(*_entry, method, sig, arguments, sizeof...(Args), detail::ResultKindOf<R>());
        if constexpr (!std::is_void_v<R>) {
            return std::get<R>(std::move(result));
        }
    }

private:
    std::shared_ptr<const detail::ClassEntry> _entry;
};

} // namespace host::jni
