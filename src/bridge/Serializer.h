/*
 * Writes C++ values as JSON, choosing the form at compile time from the static type. The concepts
 * in json_detail sort types into null-like, text, map and list, and both EstimateSize and
 * SerializeValue branch on them and recurse into elements. Serialize is the public way in: it
 * makes a short-lived Serializer, reserves the estimated size, fills builder and moves the text
 * out. JsonValue, whose kind is known only at run time, has its own non-template overloads of both
 * functions.
 */
#pragma once

#include "src/bridge/JsonValue.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace prankcall {

namespace json_detail {

// Matches only a plain std::optional without const or reference, which is what deduction from
// const T& delivers.
template<typename T> inline constexpr bool IsOptional = false;
template<typename T> inline constexpr bool IsOptional<std::optional<T>> = true;

template<typename T>
concept Absent = std::same_as<T, std::nullptr_t> || std::same_as<T, std::nullopt_t> || std::same_as<T, std::monostate>;

// Kept apart from StringLike because a pointer may be null, and converting a null pointer to
// std::string_view would read through it.
template<typename T>
concept CharPointer = std::is_pointer_v<T> && std::same_as < std::remove_cv_t<std::remove_pointer_t<T>>,
char > ;

// String literals land here as char arrays; their conversion to std::string_view stops at the
// first null character.
template<typename T>
concept StringLike = !Absent<T> && !CharPointer<T> && std::is_convertible_v<const T&, std::string_view>;

// JSON member names must be text, so first has to be StringLike. A std::map with int keys fails
// this, counts as a list of pairs, and stops at the static_assert in SerializeValue. Keys of type
// const char* fail it too.
template<typename T>
concept Entry = requires(const T& entry)
{
    entry.first;
    entry.second;
}
&&StringLike<std::remove_cvref_t<decltype(std::declval<const T&>().first)>>;

// This system's maps keep the order in which entries were added, so a map is
// any sequence of (name, value) pairs: std::vector<std::pair<...>>,
// JsonValue::Object, std::map and the like.
template<typename T>
concept MapLike = !StringLike<T> && std::ranges::input_range<const T> && Entry<std::ranges::range_value_t<const T>>;

// A string is itself a range of char, so it has to be excluded here. Excluding maps as well makes
// the two concepts disjoint, so the order in which they are tested does not matter.
template<typename T>
concept ListLike = !StringLike<T> && !MapLike<T> && std::ranges::input_range<const T>;

template<typename T>
concept HasToString = requires(const T& value)
{
    {
        value.ToString()
        } -> std::convertible_to<std::string_view>;
};

// Depends on T so that the static_assert fires only when its branch is instantiated for a type.
template<typename T> inline constexpr bool Unsupported = false;

// A close upper bound of the text's length when no string needs escapes, so
// the writer allocates once in the common case.
template<typename T> std::size_t EstimateSize(const T& value);

// Must be declared before the template body below: JsonValue lives in the outer namespace, so
// argument-dependent lookup would not find this overload, and nested values would fall to the
// template.
std::size_t EstimateSize(const JsonValue& value);

template<typename T> std::size_t EstimateSize(const T& value)
{
    if constexpr (Absent<T> || CharPointer<T> || IsOptional<T>) {
        if constexpr (IsOptional<T>) {
            return value ? EstimateSize(*value) : 4;
        } else if constexpr (CharPointer<T>) {
            return value ? std::string_view(value).size() + 2 : 4;
        } else {
            return 4;
        }
    } else if constexpr (StringLike<T>) {
        return std::string_view(value).size() + 2;
    } else if constexpr (MapLike<T>) {
        std::size_t size = 2;
        for (const auto& entry : value) {
            // The 4 stands for two quotes, a colon and a comma. One entry a with the text b gives
            // 2 + 1 + 4 + 3 = 10, against 9 characters written, since a single entry has no comma.
            size += std::string_view(entry.first).size() + 4 + EstimateSize(entry.second);
        }
        return size;
    } else if constexpr (ListLike<T>) {
        std::size_t size = 2;
        for (const auto& element : value) {
            size += EstimateSize(element) + 1;
        }
        return size;
    } else {
        // Also taken by bool, char and types with ToString(); a longer ToString() text only makes
        // builder grow.
        return 24;
    }
}

} // namespace json_detail

// Writes values as JSON text, in the exact form the native side receives:
// no blanks, maps in their iteration order, every character outside printable
// ASCII written as \u escapes of its UTF-16 units.
class Serializer {
public:
    template<typename T> static std::string Serialize(const T& value)
    {
        Serializer instance;
        // Only a reservation: escapes can outgrow it, as when the two bytes of é become six
        // characters.
        instance.builder.reserve(json_detail::EstimateSize(value));
        instance.SerializeValue(value);
        // A member is not moved implicitly on return, so without std::move the whole text would be
        // copied.
        return std::move(instance.builder);
    }

private:
    Serializer() = default;

    template<typename T> void SerializeValue(const T& value);
    void SerializeValue(const JsonValue& value);
    void SerializeString(std::string_view text);
    void SerializeInteger(std::int64_t value);
    void SerializeUnsigned(std::uint64_t value);
    void SerializeFloating(float value);
    void SerializeFloating(double value);

    std::string builder;
};

// The first matching branch wins. bool and char are integral types as well, so they are tested
// before the integer branches; otherwise true would come out as 1 and 'a' as 97. A range that also
// has ToString() is written as a list or map.
template<typename T> void Serializer::SerializeValue(const T& value)
{
    using namespace json_detail;
    if constexpr (Absent<T>) {
        builder.append("null", 4);
    } else if constexpr (IsOptional<T>) {
        if (value) {
            SerializeValue(*value);
        } else {
            builder.append("null", 4);
        }
    } else if constexpr (CharPointer<T>) {
        if (value) {
            SerializeString(value);
        } else {
            builder.append("null", 4);
        }
    } else if constexpr (StringLike<T>) {
        SerializeString(std::string_view(value));
    } else if constexpr (std::same_as<T, bool>) {
        if (value) {
            builder.append("true", 4);
        } else {
            builder.append("false", 5);
        }
    } else if constexpr (ListLike<T>) {
        builder.push_back('[');
        bool first = true;
        for (const auto& element : value) {
            if (!first) {
                builder.push_back(',');
            }
            first = false;
            SerializeValue(element);
        }
        builder.push_back(']');
    } else if constexpr (MapLike<T>) {
        builder.push_back('{');
        bool first = true;
        // Repeated names are written as often as they occur; nothing is merged.
        for (const auto& entry : value) {
            if (!first) {
                builder.push_back(',');
            }
            first = false;
            SerializeString(std::string_view(entry.first));
            builder.push_back(':');
            SerializeValue(entry.second);
        }
        builder.push_back('}');
    } else if constexpr (std::same_as<T, char>) {
        SerializeString(std::string_view(&value, 1));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        SerializeInteger(value);
    } else if constexpr (std::is_integral_v<T>) {
        // Kept apart from the signed path so that values above the int64_t maximum do not turn
        // negative.
        SerializeUnsigned(value);
    } else if constexpr (std::same_as<T, float>) {
        SerializeFloating(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        SerializeFloating(static_cast<double>(value));
    } else if constexpr (HasToString<T>) {
        // If ToString() returns a std::string by value, the temporary lives until this statement
        // ends, so the view stays valid throughout the call.
        SerializeString(std::string_view(value.ToString()));
    } else {
        static_assert(Unsupported<T>, "Serializer cannot write this type: give it a ToString() member");
    }
}

} // namespace prankcall
