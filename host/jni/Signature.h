#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace host::jni {

// A compile-time string used to build JNI method signatures from C++ types.
template<std::size_t N> struct FixedString {
    char data[N] {};

    constexpr FixedString() = default;
    constexpr FixedString(const char (&text)[N])
    {
        for (std::size_t i = 0; i < N; ++i) {
            data[i] = text[i];
        }
    }
    static constexpr std::size_t Length() { return N - 1; }
    constexpr std::string_view View() const { return { data, N - 1 }; }
};

template<std::size_t A, std::size_t B>
constexpr FixedString<A + B - 1> operator+(const FixedString<A>& left, const FixedString<B>& right)
{
    FixedString<A + B - 1> joined;
    for (std::size_t i = 0; i + 1 < A; ++i) {
        joined.data[i] = left.data[i];
    }
    for (std::size_t i = 0; i < B; ++i) {
        joined.data[A - 1 + i] = right.data[i];
    }
    return joined;
}

namespace detail {
template<class T> inline constexpr bool unsupportedJavaType = false;
}

// The Java type a C++ type crosses as. Arguments: bool (boolean), int32_t
// (int) and strings (std::string, std::string_view, const char*); results:
// void, bool, int32_t and std::string. Any other type (int64_t, size_t, char,
// unsigned) is refused at compile time rather than narrowed.
template<class T> struct JavaType {
    static_assert(detail::unsupportedJavaType<T>,
        "JNI calls take and return only void, bool, int32_t and strings (std::string, std::string_view, const char*)");
};
template<> struct JavaType<void> {
    static constexpr FixedString name { "V" };
};
template<> struct JavaType<bool> {
    static constexpr FixedString name { "Z" };
};
template<> struct JavaType<int32_t> {
    static constexpr FixedString name { "I" };
};
template<> struct JavaType<std::string> {
    static constexpr FixedString name { "Ljava/lang/String;" };
};
template<> struct JavaType<std::string_view> : JavaType<std::string> {
};
template<> struct JavaType<const char*> : JavaType<std::string> {
};
template<> struct JavaType<char*> : JavaType<std::string> {
};

// The argument type as a call site writes it: references and const dropped,
// string literals as const char*.
template<class T> using ArgumentType = std::decay_t<T>;

template<class R, class... Args>
inline constexpr auto signature
    = (FixedString { "(" } + ... + JavaType<ArgumentType<Args>>::name) + FixedString { ")" } + JavaType<R>::name;

// The JNI signature of a static method taking Args and returning R, e.g.
// SignatureOf<std::string, std::string>() == "(Ljava/lang/String;)Ljava/lang/String;".
template<class R, class... Args> constexpr std::string_view SignatureOf()
{
    return signature<R, Args...>.View();
}

} // namespace host::jni
