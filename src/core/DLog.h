#pragma once

#include "src/core/Color.h"
#include "src/core/LogToConsole.h"

#include <concepts>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace prankcall {

namespace dlog_detail {

inline constexpr std::string_view NullText = "Null";

template<class T>
concept CharPointer = std::is_pointer_v<T> && std::is_same_v < std::remove_cv_t<std::remove_pointer_t<T>>,
char > ;

template<class T>
concept Nullable = !std::is_arithmetic_v<T> && requires(const T& value)
{
    static_cast<bool>(value);
    *value;
};

template<class T>
concept HasToString = requires(const T& value)
{
    {
        ToString(value)
        } -> std::convertible_to<std::string_view>;
};

template<class T>
concept Streamable = requires(std::ostream& stream, const T& value)
{
    stream << value;
};

template<class T> struct IsWeakPtr : std::false_type {
};
template<class U> struct IsWeakPtr<std::weak_ptr<U>> : std::true_type {
};

// The object's own text form; an empty pointer, handle or optional reads "Null".
template<class T> std::string TextOf(const T& object)
{
    if constexpr (std::is_null_pointer_v<T>) {
        return std::string(NullText);
    } else if constexpr (CharPointer<T>) {
        return object == nullptr ? std::string(NullText) : std::string(object);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(object));
    } else if constexpr (IsWeakPtr<T>::value) {
        return TextOf(object.lock());
    } else if constexpr (Nullable<T>) {
        return static_cast<bool>(object) ? TextOf(*object) : std::string(NullText);
    } else if constexpr (HasToString<T>) {
        return std::string(std::string_view(ToString(object)));
    } else if constexpr (Streamable<T>) {
        std::ostringstream stream;
        stream << std::boolalpha << object;
        return std::move(stream).str();
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<std::underlying_type_t<T>>(object));
    } else {
        static_assert(Streamable<T>, "DLog needs a text form for this type");
    }
}

} // namespace dlog_detail

// The app's debug log: information, warning and error lines can be switched
// off separately. A line that is switched off is not even formatted.
class DLog {
public:
    // Stands for no colour.
    static constexpr Color DEFAULT_COLOR { 0.0F, 0.0F, 0.0F, 0.0F };
    // All true until the root object sets them; a process reset makes them true again.
    static bool enableLogError;
    static bool enableLogInfo;
    static bool enableLogWarning;
    static constexpr std::string_view STR_NULL = dlog_detail::NullText;

    // Assert and exception lines always pass.
    static bool CanLog(LogKind kind);

    template<class T> static void Log(const T& object) { LogImpl(LogKind::Info, object, DEFAULT_COLOR); }

    template<class T> static void Log(const T& object, const Color& color) { LogImpl(LogKind::Info, object, color); }

    template<class T> static void LogError(const T& object) { LogImpl(LogKind::Error, object, DEFAULT_COLOR); }

    template<class T> static void LogImpl(LogKind kind, const T& object, const Color& color)
    {
        if (!CanLog(kind)) {
            return;
        }
        LogToConsole::LogImpl(kind, dlog_detail::TextOf(object), color);
    }
};

} // namespace prankcall
